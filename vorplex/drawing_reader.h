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

// The drawing format's words, which the checker and the playground read
// from here: the two headers, the end marker and the body keywords.
inline constexpr std::string_view kHeaderV2 = "VPFILE VERSION 2";
inline constexpr std::string_view kHeaderV1 = "VORPLEX FILE FORMAT V1";
inline constexpr std::string_view kEndMarker = "VPEXIT";  // alone on its line

struct Keyword {
  std::string_view text;  // at the start of the trimmed line
  LineKind kind;
  bool v2Only;  // in version 1 such a line is a segment line
};
// In the order the reader tries them; no keyword is a prefix of another.
inline constexpr Keyword kKeywords[] = {
    {"VPRESDEFINEX", LineKind::kWidth, false},
    {"VPRESDEFINEY", LineKind::kHeight, false},
    {"VPMARGIN", LineKind::kMargin, false},
    {"VPFONTSIZE", LineKind::kFontSize, false},
    {"VPCURVE", LineKind::kCurve, false},
    {"VPTXT.Top", LineKind::kTopText, false},
    {"VPTXT.Bottom", LineKind::kBottomText, false},
    {"VPFILL", LineKind::kFill, true},
    {"VPCIRCLE", LineKind::kCircle, true},
    {"VPSQUARE", LineKind::kSquare, true},
};

// The renderer's fatal messages for a read that does not end in kDone
// (kLineTooLong's and kReadFailed's is followed by the reader's reason).
inline constexpr char kEmptyFileMessage[] = "File is empty!";
inline constexpr char kBadHeaderMessage[] = "Invalid file header!";
inline constexpr char kReadFailedMessage[] = "Error reading file: ";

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
// kLineTooLong ("line 4 is too long: ...") and kReadFailed fill `*err`.
// Flaws inside body lines are passed over, never errors. Without an
// observer nothing is printed and nothing is done beyond the reading.
ReadResult readDrawing(LineReader& lines, ReadingObserver* observer,
                       Drawing* drawing, std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_DRAWING_READER_H_
