// What the renderer's SVG document shows, as numbers a canvas can draw
// from: the frame, the captions and their rule lines, the circles and
// squares, then the outlines, in the document's order. The page draws
// its picture from these, and asks for the SVG text only when it is
// wanted.
#ifndef VORPLEX_WEB_SCENE_H_
#define VORPLEX_WEB_SCENE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "vorplex/drawing.h"
#include "vorplex/outline.h"

namespace vpweb {

// The kinds of operation, each followed by its numbers. Y counts downwards,
// as in the SVG; colours are the file's components, not clamped.
enum class Op : int {
  kRule = 1,     // y, width: a black line of width 1 from x 0 to width
  kCaption = 2,  // x, y, font size, first byte, byte count (in `texts`)
  kCircle = 3,   // cx, cy, r, red, green, blue, filled (0 or 1)
  kSquare = 4,   // x, y, side, red, green, blue, filled
  kPolygon = 5,  // four corners (x, y each), red, green, blue
  kCurve = 6,    // start, control point, end (x, y each), red, green, blue
};

struct Scene {
  std::vector<double> ops;  // each Op's code, then its numbers
  std::string texts;        // the captions' bytes, as the file holds them
  int64_t shapes = 0;       // circles and squares
  int64_t polygons = 0;
  int64_t curves = 0;
};

// The scene of `drawing` (read completely), as writeDocument() would
// write it: the same elements with the same numbers, in the same order.
// The outlines go to `alsoTo` too, when given, as they are traced.
void buildScene(const vorplex::Drawing& drawing, Scene* scene,
                vorplex::OutlineSink* alsoTo = nullptr);

}  // namespace vpweb

#endif  // VORPLEX_WEB_SCENE_H_
