// The plain records the renderer's modules share: a point, a colour and
// one coloured segment.
#ifndef VORPLEX_VORPLEX_GEOMETRY_H_
#define VORPLEX_VORPLEX_GEOMETRY_H_

#include <cstdint>

namespace vorplex {

struct Point {
  int64_t X;
  int64_t Y;
};

struct Rgb {
  int64_t R, G, B;  // not limited to 0-255
};

// One straight segment, already flipped into SVG orientation (Y down).
struct ColoredLine {
  Point Start;
  Point End;
  int64_t R, G, B;  // colour components, not limited to 0-255
};

// A circle or square as the reader found it, flipped into SVG orientation.
struct Shape {
  bool circle;   // else a square
  bool filled;   // fill mode was on when its line was read
  int64_t x, y;  // the circle's centre, the square's top left corner
  int64_t size;  // radius or side
  Rgb color;
};

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_GEOMETRY_H_
