// The SVG document of a Drawing: the canvas, the white background, the
// captions with their rule lines, then every element, one per line.
#ifndef VORPLEX_VORPLEX_SVG_WRITER_H_
#define VORPLEX_VORPLEX_SVG_WRITER_H_

#include <string>
#include <string_view>

#include "common/output_file.h"
#include "vorplex/drawing.h"
#include "vorplex/outline.h"

namespace vorplex {

// Appends the whole document to `*out`: the frame and captions, the stored
// circles and squares, then the outlines traced from the segments. Each
// outline is also handed to `*alsoTo`, when given, as it is written (an
// OutlineCounter counts them).
void writeDocument(const Drawing& drawing, vp::OutputFile* out,
                   OutlineSink* alsoTo = nullptr);

// How writing the SVG file ended.
enum class SvgResult {
  kDone,          // the whole document is on disk, the file closed
  kCreateFailed,  // `svgName` could not be created: nothing was written
  kWriteFailed,   // a write or the close failed: the file is removed again
};

// Creates (or empties) `svgName` with permission bits 0666 as narrowed by
// the umask and writes the document into it, every byte handed to the
// operating system and the file closed. Anything but kDone fills `*err`
// with the system's reason ("open p.svg: Permission denied").
SvgResult writeSvgFile(const Drawing& drawing, const std::string& svgName,
                       std::string* err);

// Appends `text` as XML character data: "&", "<" and ">" escaped, bytes
// that are not UTF-8 and characters XML does not allow (C0 controls but
// tab, LF and CR; U+FFFE, U+FFFF) replaced by U+FFFD: one per character,
// and one per maximal subpart of bytes that are not UTF-8 (the longest
// start of a well-formed sequence, else a single byte).
//   "\xEF\xBF'" gives one U+FFFD and "'"; "\xED\xA0\x80" gives three
void appendEscapedText(std::string_view text, std::string* out);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_SVG_WRITER_H_
