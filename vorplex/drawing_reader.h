// Reads a drawing file into a Drawing: the header check, then each body
// line as a directive, a shape or a segment, up to "VPEXIT" or the end.
#ifndef VORPLEX_VORPLEX_DRAWING_READER_H_
#define VORPLEX_VORPLEX_DRAWING_READER_H_

#include <string>
#include <string_view>

#include "vorplex/drawing.h"
#include "vorplex/line_reader.h"
#include "vorplex/reading_events.h"

namespace vorplex {

// The caption of a "VPTXT" line: the bytes strictly between its first and
// its last apostrophe; empty with fewer than two apostrophes.
//   extractText("VPTXT.Top 'It's here'") is "It's here"
std::string_view extractText(std::string_view line);

// How a read of a drawing ended.
enum class ReadResult {
  kDone,        // every line up to "VPEXIT" or the end was taken in
  kEmpty,       // the file holds not a single byte
  kBadHeader,   // the first line is neither header
  kLineTooLong,  // a line is over the reader's limit: `*err` names it
  kReadFailed,   // the system failed to read: its reason is in `*err`
};

// Reads every line of `lines` into `*drawing` (reset first), telling
// `observer`, when given, what it does with each (VerboseLog prints the
// --verbose lines). Anything but kDone means the run must end; only
// kLineTooLong ("line 4 is too long: ...") and kReadFailed fill `*err`. Flaws inside body lines are passed over, never errors. Without an
// observer nothing is printed and nothing is done beyond the reading.
ReadResult readDrawing(LineReader& lines, ReadingObserver* observer,
                       Drawing* drawing, std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_DRAWING_READER_H_
