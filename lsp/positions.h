// Places inside a line as a client counts them: in UTF-8 bytes, UTF-16
// code units (the protocol's default) or code points, and back to the
// byte columns the checker gives.
#ifndef VORPLEX_LSP_POSITIONS_H_
#define VORPLEX_LSP_POSITIONS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vplsp {

enum class Encoding { kUtf8, kUtf16, kUtf32 };

// "utf-8", "utf-16" or "utf-32", as the protocol names them.
std::string_view encodingName(Encoding encoding);

// The encoding the server uses, given the client's offer (its
// `general.positionEncodings`, most wanted first): the first one it knows,
// UTF-16 when none is known or nothing is offered.
//   negotiateEncoding({"utf-32", "utf-8"}) is kUtf32
Encoding negotiateEncoding(const std::vector<std::string>& offered);

// How many units of `encoding` the first `bytes` bytes of `line` make.
// A byte that starts no valid UTF-8 character counts as one character
// (U+FFFD to the client); `bytes` past the end counts to the end.
//   unitsBefore("a\xF0\x9F\x8E\xA8b", 5, kUtf16) is 3
int64_t unitsBefore(std::string_view line, size_t bytes, Encoding encoding);

// The byte offset in `line` of the place `units` units into it: the end of
// the line for a place beyond it, and the start of a character for a place
// inside it (half a surrogate pair). Never more than line.size().
//   byteAt("a\xF0\x9F\x8E\xA8b", 3, kUtf16) is 5
size_t byteAt(std::string_view line, int64_t units, Encoding encoding);

}  // namespace vplsp

#endif  // VORPLEX_LSP_POSITIONS_H_
