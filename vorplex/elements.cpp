#include "vorplex/elements.h"

#include <initializer_list>

namespace vorplex {
namespace {

void push(std::vector<int64_t>& records, std::initializer_list<int64_t> v) {
  records.insert(records.end(), v);
}

}  // namespace

void ElementList::addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color,
                            bool filled) {
  push(records_, {filled ? kFilledCircle : kCircle, cx, cy, r, color.R, color.G,
                  color.B});
  ++count_;
}

void ElementList::addSquare(int64_t x, int64_t y, int64_t size, Rgb color,
                            bool filled) {
  push(records_, {filled ? kFilledSquare : kSquare, x, y, size, color.R,
                  color.G, color.B});
  ++count_;
}

void ElementList::addPolygon(const Point (&corners)[4], Rgb color) {
  push(records_, {kPolygon, corners[0].X, corners[0].Y, corners[1].X,
                  corners[1].Y, corners[2].X, corners[2].Y, corners[3].X,
                  corners[3].Y, color.R, color.G, color.B});
  ++count_;
}

void ElementList::addCurve(Point start, Point end, int64_t strength,
                           Rgb color) {
  push(records_, {kCurve, start.X, start.Y, end.X, end.Y, strength, color.R,
                  color.G, color.B});
  ++count_;
}

size_t ElementList::size() const { return count_; }

}  // namespace vorplex
