// What may be typed at a place in a drawing: one of the two headers on the
// first line, a keyword of the file's VERSION at the start of a body line,
// ON or OFF behind "VPFILL".
#ifndef VORPLEX_LSP_COMPLETION_H_
#define VORPLEX_LSP_COMPLETION_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vplsp {

struct Completion {
  std::string label;   // the text put in
  std::string detail;  // its form and meaning, one line
  size_t from;         // the byte in the line where the text it replaces
                       // starts; it ends at the cursor
};

// The completions at byte `column` of line `line` (from 0), whose text is
// `lineText`; `header` is the document's first line. Nothing inside the
// values of a line, and no keyword in a file whose header is neither.
//   complete("VPFILE VERSION 2", "VPC", 3, 3) offers "VPCURVE" and
//   "VPCIRCLE", each from byte 0
std::vector<Completion> complete(std::string_view header,
                                 std::string_view lineText, int64_t line,
                                 size_t column);

}  // namespace vplsp

#endif  // VORPLEX_LSP_COMPLETION_H_
