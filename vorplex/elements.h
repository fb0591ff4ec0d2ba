// The SVG elements the renderer draws (circle, square, polygon, curve):
// their text, formatted straight into the output's buffer. Circles and
// squares wait in an ElementList as compact records until they are
// written, so that a drawing of millions of shapes holds no string per
// element.
#ifndef VORPLEX_VORPLEX_ELEMENTS_H_
#define VORPLEX_VORPLEX_ELEMENTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "common/files.h"
#include "vorplex/packed.h"

namespace vorplex {

struct Point {
  int64_t X;
  int64_t Y;
};

struct Rgb {
  int64_t R, G, B;
};

// A circle or square as the reader found it, flipped into SVG orientation.
struct Shape {
  bool circle;   // else a square
  bool filled;   // fill mode was on when its line was read
  int64_t x, y;  // the circle's centre, the square's top left corner
  int64_t size;  // radius or side
  Rgb color;
};

// The circles and squares of a drawing, in file order; entries are only
// ever appended.
class ElementList {
 public:
  void addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color, bool filled);
  void addSquare(int64_t x, int64_t y, int64_t size, Rgb color, bool filled);

  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }

  // Calls visit(const Shape&) for each entry, in order.
  template <typename Visit>
  void forEach(Visit&& visit) const;

 private:
  enum Kind : int32_t { kCircle, kFilledCircle, kSquare, kFilledSquare };
  static constexpr int32_t kWide = 0x100;  // values take two words each
  static constexpr size_t kValues = 6;     // x, y, size, r, g, b
  void add(Kind kind, const int64_t (&values)[kValues]);

  // Each element is its kind followed by its values, one word each, or
  // two (low, high) when one of them needs more than 32 bits.
  WordStream records_;
  size_t count_ = 0;
};

// Each writes one element's text and a line feed to `*out`:
//   <circle cx="cx" cy="cy" r="r" fill=".." stroke="rgb(..)" .../>, the
//   fill being the stroke colour when `filled`, else "none";
//   <rect x="x" y="y" width="size" height="size" .../>, fill as above;
//   <polygon points="x0,y0 x1,y1 x2,y2 x3,y3" fill="rgb(..)" .../>;
//   the curve of curveLine().
void writeShape(const Shape& shape, vp::OutputFile* out);
void writePolygon(const Point (&corners)[4], Rgb color, vp::OutputFile* out);
void writeCurve(Point start, Point end, int64_t strength, Rgb color,
                vp::OutputFile* out);

// The curve element of one segment, without a line end: a quadratic path
// whose control point is the chord's midpoint (truncated toward zero)
// lifted by `strength`.
//   curveLine({10,100}, {21,50}, 5, 0,0,0) has d="M 10 100 Q 15 70 21 50"
std::string curveLine(Point start, Point end, int64_t strength, int64_t r,
                      int64_t g, int64_t b);

// (a + b) / 2 without overflow, truncated toward zero: -3 gives -1.
int64_t midpoint(int64_t a, int64_t b);

template <typename Visit>
void ElementList::forEach(Visit&& visit) const {
  records_.forEachBlock([&visit](const int32_t* w, const int32_t* end) {
    while (w < end) {
      const int32_t tag = *w++;
      int64_t v[kValues];
      for (size_t i = 0; i < kValues; ++i) {
        if ((tag & kWide) != 0) {
          v[i] = static_cast<int64_t>(
              static_cast<uint32_t>(w[0]) |
              static_cast<uint64_t>(static_cast<uint32_t>(w[1])) << 32);
          w += 2;
        } else {
          v[i] = *w++;
        }
      }
      const int32_t kind = tag & ~kWide;
      visit(Shape{kind == kCircle || kind == kFilledCircle,
                  kind == kFilledCircle || kind == kFilledSquare, v[0], v[1],
                  v[2], Rgb{v[3], v[4], v[5]}});
    }
  });
}

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_ELEMENTS_H_
