// What one line of a drawing does, as the renderer reads it: the kind of
// line, the values it stores, what it draws (Y already flipped, as in the
// SVG) in which colour and fill, or why it draws nothing. The hover text.
#ifndef VORPLEX_LSP_LINE_INFO_H_
#define VORPLEX_LSP_LINE_INFO_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vplsp {

// Markdown for line `line` (from 1) of the drawing `text`, read with every
// line before it; empty past the last line. Only the lines up to `line`
// are read.
//   describeLine("VPFILE VERSION 2\n10,20,30,40\n", 2) begins
//   "**Segment** from (10, 460) to (30, 440)"
std::string describeLine(std::string_view text, int64_t line);

}  // namespace vplsp

#endif  // VORPLEX_LSP_LINE_INFO_H_
