// Reads a drawing file into a Drawing: the header check, then each body
// line as a directive, a shape or a segment, up to "VPEXIT" or the end.
#ifndef VORPLEX_VORPLEX_DRAWING_READER_H_
#define VORPLEX_VORPLEX_DRAWING_READER_H_

#include <string>
#include <string_view>

#include "vorplex/drawing.h"
#include "vorplex/line_reader.h"

namespace vorplex {

// The caption of a "VPTXT" line: the bytes strictly between its first and
// its last apostrophe; empty with fewer than two apostrophes.
//   extractText("VPTXT.Top 'It's here'") is "It's here"
std::string_view extractText(std::string_view line);

// Reads every line of `lines` into `*drawing` (reset first). With
// `verbose`, prints the progress messages on standard output. False when
// the run must end, with the whole message in `*err`: "File is empty!",
// "Invalid file header!" or "Error reading file: <reason>". Flaws inside
// body lines are passed over, never errors.
bool readDrawing(LineReader& lines, bool verbose, Drawing* drawing,
                 std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_DRAWING_READER_H_
