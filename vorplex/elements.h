// The SVG elements the renderer draws (circle, square, polygon, curve);
// circles and squares are kept as compact records and formatted only when
// written out, so that a drawing of millions of shapes holds no string per
// element.
#ifndef VORPLEX_VORPLEX_ELEMENTS_H_
#define VORPLEX_VORPLEX_ELEMENTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "vorplex/packed.h"

namespace vorplex {

struct Point {
  int64_t X;
  int64_t Y;
};

struct Rgb {
  int64_t R, G, B;
};

// An ordered list of elements; entries are only ever appended.
class ElementList {
 public:
  // <circle cx="cx" cy="cy" r="r" fill=".." stroke="rgb(..)" .../>, the
  // fill being the stroke colour when `filled`, else "none".
  void addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color, bool filled);
  // <rect x="x" y="y" width="size" height="size" .../>, fill as above.
  void addSquare(int64_t x, int64_t y, int64_t size, Rgb color, bool filled);

  bool empty() const { return count_ == 0; }
  size_t size() const;

  // Appends every element, each followed by a line feed, to `out`: any
  // container with append(const char*, size_t).
  template <typename Out>
  void writeTo(Out& out) const;

 private:
  enum Kind : int32_t {
    kCircle,
    kFilledCircle,
    kSquare,
    kFilledSquare,
  };
  static constexpr int32_t kWide = 0x100;  // values take two words each
  void add(Kind kind, const int64_t* values, size_t n);

  // Each element is its kind followed by its values, one word each, or
  // two (low, high) when one of them needs more than 32 bits.
  WordStream records_;
  size_t count_ = 0;
};

// Writes elements straight to `out` (any container with append(const
// char*, size_t)) as ElementList::writeTo() would write them, each followed
// by a line feed; keeps nothing.
template <typename Out>
class ElementWriter {
 public:
  explicit ElementWriter(Out& out) : out_(out) {}

  void addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color, bool filled);
  void addSquare(int64_t x, int64_t y, int64_t size, Rgb color, bool filled);
  void addPolygon(const Point (&corners)[4], Rgb color);
  void addCurve(Point start, Point end, int64_t strength, Rgb color);

 private:
  Out& out_;
};

// The element texts, appended to `out` without a line end. The curve's
// control point is the exact midpoint of the chord, truncated toward zero,
// lifted by `strength`.
template <typename Out>
void appendCircle(Out& out, int64_t cx, int64_t cy, int64_t r, Rgb color,
                  bool filled);
template <typename Out>
void appendSquare(Out& out, int64_t x, int64_t y, int64_t size, Rgb color,
                  bool filled);
template <typename Out>
void appendPolygon(Out& out, const Point (&corners)[4], Rgb color);
template <typename Out>
void appendCurve(Out& out, Point start, Point end, int64_t strength, Rgb color);

// The curve element of one segment: a quadratic path whose control point
// is the chord's midpoint (truncated toward zero) lifted by `strength`.
//   curveLine({10,100}, {21,50}, 5, 0,0,0) has d="M 10 100 Q 15 70 21 50"
std::string curveLine(Point start, Point end, int64_t strength, int64_t r,
                      int64_t g, int64_t b);

// (a + b) / 2 without overflow, truncated toward zero: -3 gives -1.
int64_t midpoint(int64_t a, int64_t b);

}  // namespace vorplex

#include "vorplex/elements_inl.h"

#endif  // VORPLEX_VORPLEX_ELEMENTS_H_
