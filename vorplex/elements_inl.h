// Templates of elements.h: the element texts, formatted straight into the
// caller's buffer.
#ifndef VORPLEX_VORPLEX_ELEMENTS_INL_H_
#define VORPLEX_VORPLEX_ELEMENTS_INL_H_

#include <string_view>

#include "common/decimal.h"

namespace vorplex {
namespace elements_internal {

template <typename Out>
void put(Out& out, std::string_view text) {
  out.append(text.data(), text.size());
}

template <typename Out>
void putRgb(Out& out, Rgb c) {
  put(out, "rgb(");
  vp::appendDecimal(out, c.R);
  put(out, ",");
  vp::appendDecimal(out, c.G);
  put(out, ",");
  vp::appendDecimal(out, c.B);
  put(out, ")");
}

// fill="..." stroke="rgb(..)" stroke-width="2"/>
template <typename Out>
void putFillStroke(Out& out, Rgb color, bool filled) {
  put(out, "\" fill=\"");
  if (filled) {
    putRgb(out, color);
  } else {
    put(out, "none");
  }
  put(out, "\" stroke=\"");
  putRgb(out, color);
  put(out, "\" stroke-width=\"2\"/>");
}

}  // namespace elements_internal

template <typename Out>
void appendCircle(Out& out, int64_t cx, int64_t cy, int64_t r, Rgb color,
                  bool filled) {
  using namespace elements_internal;
  put(out, "<circle cx=\"");
  vp::appendDecimal(out, cx);
  put(out, "\" cy=\"");
  vp::appendDecimal(out, cy);
  put(out, "\" r=\"");
  vp::appendDecimal(out, r);
  putFillStroke(out, color, filled);
}

template <typename Out>
void appendSquare(Out& out, int64_t x, int64_t y, int64_t size, Rgb color,
                  bool filled) {
  using namespace elements_internal;
  put(out, "<rect x=\"");
  vp::appendDecimal(out, x);
  put(out, "\" y=\"");
  vp::appendDecimal(out, y);
  put(out, "\" width=\"");
  vp::appendDecimal(out, size);
  put(out, "\" height=\"");
  vp::appendDecimal(out, size);
  putFillStroke(out, color, filled);
}

template <typename Out>
void appendPolygon(Out& out, const Point (&corners)[4], Rgb color) {
  using namespace elements_internal;
  put(out, "<polygon points=\"");
  for (int i = 0; i < 4; ++i) {
    if (i > 0) put(out, " ");
    vp::appendDecimal(out, corners[i].X);
    put(out, ",");
    vp::appendDecimal(out, corners[i].Y);
  }
  put(out, "\" fill=\"");
  putRgb(out, color);
  put(out, "\" stroke=\"black\" stroke-width=\"1\"/>");
}

template <typename Out>
void appendCurve(Out& out, Point start, Point end, int64_t strength,
                 Rgb color) {
  using namespace elements_internal;
  put(out, "<path d=\"M ");
  vp::appendDecimal(out, start.X);
  put(out, " ");
  vp::appendDecimal(out, start.Y);
  put(out, " Q ");
  vp::appendDecimal(out, midpoint(start.X, end.X));
  put(out, " ");
  vp::appendDecimal(out, vp::wrapSub(midpoint(start.Y, end.Y), strength));
  put(out, " ");
  vp::appendDecimal(out, end.X);
  put(out, " ");
  vp::appendDecimal(out, end.Y);
  put(out, "\" stroke=\"");
  putRgb(out, color);
  put(out, "\" fill=\"none\" stroke-width=\"2\"/>");
}

inline int64_t midpoint(int64_t a, int64_t b) {
  // a + b may not fit in 64 bits: halve first, then settle the remainders
  // (each -1, 0 or 1, with the sign of its operand).
  const int64_t q = a / 2 + b / 2;
  const int64_t r = a % 2 + b % 2;
  if (r == 2) return q + 1;
  if (r == -2) return q - 1;
  if (r == 1) return q < 0 ? q + 1 : q;
  if (r == -1) return q > 0 ? q - 1 : q;
  return q;
}

template <typename Out>
void ElementList::writeTo(Out& out) const {
  records_.forEachBlock([&out](const int32_t* w, const int32_t* end) {
    while (w < end) {
      const int32_t tag = *w++;
      const bool wide = (tag & kWide) != 0;
      int64_t v[11];
      const size_t n = (tag & ~kWide) == kPolygon ? 11
                       : (tag & ~kWide) == kCurve ? 8
                                                  : 6;
      for (size_t i = 0; i < n; ++i) {
        if (wide) {
          v[i] = static_cast<int64_t>(
              static_cast<uint32_t>(w[0]) |
              static_cast<uint64_t>(static_cast<uint32_t>(w[1])) << 32);
          w += 2;
        } else {
          v[i] = *w++;
        }
      }
      switch (static_cast<Kind>(tag & ~kWide)) {
        case kCircle:
        case kFilledCircle:
          appendCircle(out, v[0], v[1], v[2], Rgb{v[3], v[4], v[5]},
                       (tag & ~kWide) == kFilledCircle);
          break;
        case kSquare:
        case kFilledSquare:
          appendSquare(out, v[0], v[1], v[2], Rgb{v[3], v[4], v[5]},
                       (tag & ~kWide) == kFilledSquare);
          break;
        case kPolygon: {
          const Point corners[4] = {
              {v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
          appendPolygon(out, corners, Rgb{v[8], v[9], v[10]});
          break;
        }
        case kCurve:
          appendCurve(out, Point{v[0], v[1]}, Point{v[2], v[3]}, v[4],
                      Rgb{v[5], v[6], v[7]});
          break;
      }
      out.append("\n", 1);
    }
  });
}

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_ELEMENTS_INL_H_
