// What the checker says a file draws, built from the readers' events
// alone: the fuzzers hold it against what the programs wrote.
#ifndef VORPLEX_LINT_PICTURE_H_
#define VORPLEX_LINT_PICTURE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vplint {

struct PictureShape {
  bool circle;      // else a square
  bool filled;      // drawn filled
  int64_t x, y;     // as the drawing line gives them (see Picture)
  int64_t size;     // radius or side
  int64_t r, g, b;  // stroke colour
};

struct PictureSegment {
  int64_t x1, y1, x2, y2;
  int64_t r, g, b;
};

// For a drawing: the renderer's values, Y already flipped (a circle's
// centre, a square's top left corner, each segment's ends). For an SVG:
// the values of the drawing lines the importer writes (Y upwards, a
// square's lower left corner).
struct Picture {
  int64_t width = 640;
  int64_t height = 480;
  bool hasTop = false;     // a top caption is given
  bool hasBottom = false;  // a bottom caption is given
  std::string top;         // the last one given, as it ends up
  std::string bottom;
  std::vector<PictureShape> shapes;      // in file order
  std::vector<PictureSegment> segments;  // in file order
};

}  // namespace vplint

#endif  // VORPLEX_LINT_PICTURE_H_
