#include "vorplex/elements.h"

namespace vorplex {

void ElementList::add(Kind kind, const int64_t* values, size_t n) {
  const bool narrow = fitsWords(values, n);
  int32_t* w = records_.reserve(1 + 2 * n);
  int32_t* start = w;
  *w++ = narrow ? kind : kind | kWide;
  for (size_t i = 0; i < n; ++i) {
    if (narrow) {
      *w++ = static_cast<int32_t>(values[i]);
    } else {
      const auto u = static_cast<uint64_t>(values[i]);
      *w++ = static_cast<int32_t>(u & 0xFFFFFFFFu);
      *w++ = static_cast<int32_t>(u >> 32);
    }
  }
  records_.commit(static_cast<size_t>(w - start));
  ++count_;
}

void ElementList::addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color,
                            bool filled) {
  const int64_t v[] = {cx, cy, r, color.R, color.G, color.B};
  add(filled ? kFilledCircle : kCircle, v, 6);
}

void ElementList::addSquare(int64_t x, int64_t y, int64_t size, Rgb color,
                            bool filled) {
  const int64_t v[] = {x, y, size, color.R, color.G, color.B};
  add(filled ? kFilledSquare : kSquare, v, 6);
}

size_t ElementList::size() const { return count_; }

std::string curveLine(Point start, Point end, int64_t strength, int64_t r,
                      int64_t g, int64_t b) {
  std::string element;
  appendCurve(element, start, end, strength, Rgb{r, g, b});
  return element;
}

}  // namespace vorplex
