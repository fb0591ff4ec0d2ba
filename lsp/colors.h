// The colours a drawing gives its shapes and segments, where their text
// stands, for the editor's swatches and picker.
#ifndef VORPLEX_LSP_COLORS_H_
#define VORPLEX_LSP_COLORS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vorplex/geometry.h"

namespace vplsp {

struct ColorPlace {
  int64_t line;        // from 0
  size_t from, to;     // bytes of the colour part r,g,b in the line
  vorplex::Rgb color;  // as the renderer reads it (an invalid piece as 0)
};

// Each colour suffix of three pieces on a line that draws, in file order.
//   "VPFILE VERSION 2\n1,2,3,4..255,0,0\n" gives {1, 9, 16, rgb(255,0,0)}
std::vector<ColorPlace> findColors(std::string_view text);

// The text for a colour picked in the editor (components from 0 to 1,
// rounded and kept inside): "r,g,b".
//   colorText(1, 0.5, 0) is "255,128,0"
std::string colorText(double red, double green, double blue);

}  // namespace vplsp

#endif  // VORPLEX_LSP_COLORS_H_
