// Unicode white space (the White_Space property) over UTF-8 bytes, and the
// trimming and splitting that both programs build on. Bytes that are not
// valid UTF-8 are never white space. Results are views into the input.
#ifndef VORPLEX_COMMON_WHITESPACE_H_
#define VORPLEX_COMMON_WHITESPACE_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace vp {

// The length in bytes of the white-space character that starts at `pos`
// in `text`, or 0 when none starts there.
size_t whiteSpaceAt(std::string_view text, size_t pos);

// The length of the white-space character that ends exactly at `end`
// (the bytes before it), or 0 when none does.
size_t whiteSpaceBefore(std::string_view text, size_t end);

// `text` without white space at either end.
//   trim("\t a b \xC2\xA0") is "a b"
std::string_view trim(std::string_view text);

// Cuts `text` at every run of white space; gives no empty field. Fills
// `fields` (cleared first) so that a caller can reuse its storage.
//   " a  b " gives {"a", "b"}; "" gives {}
void splitFields(std::string_view text, std::vector<std::string_view>* fields);

// Cuts `text` at every occurrence of `separator` (not empty), from the
// left and without overlap, keeping empty pieces. Fills `pieces` (cleared
// first).   splitAt("a,,b", ",") gives {"a", "", "b"}; "" gives {""}
void splitAt(std::string_view text, std::string_view separator,
             std::vector<std::string_view>* pieces);

}  // namespace vp

#endif  // VORPLEX_COMMON_WHITESPACE_H_
