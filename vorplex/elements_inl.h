// Templates of elements.h: the element texts, formatted straight into the
// caller's buffer.
#ifndef VORPLEX_VORPLEX_ELEMENTS_INL_H_
#define VORPLEX_VORPLEX_ELEMENTS_INL_H_

#include <charconv>
#include <cstring>
#include <string_view>

#include "common/decimal.h"

namespace vorplex {
namespace elements_internal {

// Room for the longest element with its line end: at most 11 numbers of up
// to 20 bytes each, and under 100 bytes of markup.
constexpr size_t kMaxElement = 512;

// Writes into a buffer of kMaxElement bytes, so that each element reaches
// the caller's container in one append.
struct Cursor {
  // The next free byte. Callers reserve kMaxElement bytes before the first put, and each put or
  // number only moves this forward.
  char* p;
  void put(std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  }
  // Coordinates and colours nearly always have one to four digits: those
  // are written from a table of digit pairs, the rest by std::to_chars.
  void number(int64_t value) {
    // Negative values and values of five or more digits go to std::to_chars. Twenty bytes cover
    // any int64, the longest being "-9223372036854775808".
    if (value < 0 || value >= 10000) {
      p = std::to_chars(p, p + 20, value).ptr;
      return;
    }
    // The value is now known to lie in 0..9999, so the unsigned cast loses nothing.
    const auto v = static_cast<unsigned>(value);
    if (v < 10) {
      *p++ = static_cast<char>('0' + v);
    } else if (v < 100) {
      // kDigitPairs holds "00" to "99" back to back, so value v starts at offset 2*v: 42 reads the
      // two bytes at offset 84, "42".
      std::memcpy(p, kDigitPairs + 2 * v, 2);
      p += 2;
    } else if (v < 1000) {
      *p = static_cast<char>('0' + v / 100);
      std::memcpy(p + 1, kDigitPairs + 2 * (v % 100), 2);
      p += 3;
    } else {
      // Two pairs: 4096 gives "40" then "96".
      std::memcpy(p, kDigitPairs + 2 * (v / 100), 2);
      std::memcpy(p + 2, kDigitPairs + 2 * (v % 100), 2);
      p += 4;
    }
  }

  // 100 two-digit pairs, which is 200 characters, plus the terminating NUL of the literal.
  static constexpr char kDigitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343"
      "53637383940414243444546474849505152535455565758596061626364656667686970"
      "7172737475767778798081828384858687888990919293949596979899";
};

// The colour values are written as given, with no clamping, so -9 or 300 appear as they are.
inline void putRgb(Cursor& c, Rgb color) {
  c.put("rgb(");
  c.number(color.R);
  c.put(",");
  c.number(color.G);
  c.put(",");
  c.number(color.B);
  c.put(")");
}

// fill="..." stroke="rgb(..)" stroke-width="2"/>
inline void putFillStroke(Cursor& c, Rgb color, bool filled) {
  // This closes the quote of the number the caller wrote last, so putCircle and putSquare end
  // right after their final number.
  c.put("\" fill=\"");
  if (filled) {
    putRgb(c, color);
  } else {
    c.put("none");
  }
  c.put("\" stroke=\"");
  putRgb(c, color);
  c.put("\" stroke-width=\"2\"/>");
}

inline void putCircle(Cursor& c, int64_t cx, int64_t cy, int64_t r, Rgb color,
                      bool filled) {
  c.put("<circle cx=\"");
  c.number(cx);
  c.put("\" cy=\"");
  c.number(cy);
  c.put("\" r=\"");
  c.number(r);
  putFillStroke(c, color, filled);
}

// The same size fills both width and height.
inline void putSquare(Cursor& c, int64_t x, int64_t y, int64_t size, Rgb color,
                      bool filled) {
  c.put("<rect x=\"");
  c.number(x);
  c.put("\" y=\"");
  c.number(y);
  c.put("\" width=\"");
  c.number(size);
  c.put("\" height=\"");
  c.number(size);
  putFillStroke(c, color, filled);
}

// The corners are written in the given order, separated by blanks, with a fixed black stroke one
// unit wide.
inline void putPolygon(Cursor& c, const Point (&corners)[4], Rgb color) {
  c.put("<polygon points=\"");
  for (int i = 0; i < 4; ++i) {
    if (i > 0) c.put(" ");
    c.number(corners[i].X);
    c.put(",");
    c.number(corners[i].Y);
  }
  c.put("\" fill=\"");
  putRgb(c, color);
  c.put("\" stroke=\"black\" stroke-width=\"1\"/>");
}

// The control point is the midpoint of start and end, moved up by subtracting `strength` from its
// y through wrapSub. The test with kMin shows that this subtraction wraps around.
inline void putCurve(Cursor& c, Point start, Point end, int64_t strength,
                     Rgb color) {
  c.put("<path d=\"M ");
  c.number(start.X);
  c.put(" ");
  c.number(start.Y);
  c.put(" Q ");
  c.number(midpoint(start.X, end.X));
  c.put(" ");
  c.number(vp::wrapSub(midpoint(start.Y, end.Y), strength));
  c.put(" ");
  c.number(end.X);
  c.put(" ");
  c.number(end.Y);
  c.put("\" stroke=\"");
  putRgb(c, color);
  c.put("\" fill=\"none\" stroke-width=\"2\"/>");
}

}  // namespace elements_internal

// Unlike the ElementWriter methods, the append functions add no line end, and the element reaches
// `out` in a single append.
template <typename Out>
void appendCircle(Out& out, int64_t cx, int64_t cy, int64_t r, Rgb color,
                  bool filled) {
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putCircle(c, cx, cy, r, color, filled);
  out.append(text, static_cast<size_t>(c.p - text));
}

template <typename Out>
void appendSquare(Out& out, int64_t x, int64_t y, int64_t size, Rgb color,
                  bool filled) {
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putSquare(c, x, y, size, color, filled);
  out.append(text, static_cast<size_t>(c.p - text));
}

template <typename Out>
void appendPolygon(Out& out, const Point (&corners)[4], Rgb color) {
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putPolygon(c, corners, color);
  out.append(text, static_cast<size_t>(c.p - text));
}

template <typename Out>
void appendCurve(Out& out, Point start, Point end, int64_t strength,
                 Rgb color) {
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putCurve(c, start, end, strength, color);
  out.append(text, static_cast<size_t>(c.p - text));
}

template <typename Out>
void ElementWriter<Out>::addCircle(int64_t cx, int64_t cy, int64_t r, Rgb color,
                                   bool filled) {
  // Each ElementWriter method formats into a stack buffer, adds "\n" and hands the whole element
  // to `out_` in one append.
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putCircle(c, cx, cy, r, color, filled);
  c.put("\n");
  out_.append(text, static_cast<size_t>(c.p - text));
}

template <typename Out>
void ElementWriter<Out>::addSquare(int64_t x, int64_t y, int64_t size,
                                   Rgb color, bool filled) {
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putSquare(c, x, y, size, color, filled);
  c.put("\n");
  out_.append(text, static_cast<size_t>(c.p - text));
}

template <typename Out>
void ElementWriter<Out>::addPolygon(const Point (&corners)[4], Rgb color) {
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putPolygon(c, corners, color);
  c.put("\n");
  out_.append(text, static_cast<size_t>(c.p - text));
}

template <typename Out>
void ElementWriter<Out>::addCurve(Point start, Point end, int64_t strength,
                                  Rgb color) {
  char text[elements_internal::kMaxElement];
  elements_internal::Cursor c{text};
  putCurve(c, start, end, strength, color);
  c.put("\n");
  out_.append(text, static_cast<size_t>(c.p - text));
}

inline int64_t midpoint(int64_t a, int64_t b) {
  // a + b may not fit in 64 bits: halve first, then settle the remainders
  // (each -1, 0 or 1, with the sign of its operand).
  const int64_t q = a / 2 + b / 2;
  // In C++ a remainder takes the sign of its dividend, so r lies in -2..2.
  const int64_t r = a % 2 + b % 2;
  // Both operands were odd with the same sign, so together the halves lost one whole unit: kMax
  // and 1 give kMax/2 + 1.
  if (r == 2) return q + 1;
  if (r == -2) return q - 1;
  // When r is 1, the true sum is 2q+1, so truncating toward zero gives q when q is 0 or more and
  // q+1 below that. For 3 and -4, q = 1 - 2 = -1, and -0.5 truncates to 0.
  if (r == 1) return q < 0 ? q + 1 : q;
  // When r is -1, the true sum is 2q-1: -3 and 0 give q = -1, which is already truncated toward
  // zero.
  if (r == -1) return q > 0 ? q - 1 : q;
  return q;
}

template <typename Out>
void ElementList::writeTo(Out& out) const {
  ElementWriter<Out> writer(out);
  // Each record is a tag followed by six values: x, y, size, R, G, B. Each value takes one int32
  // word, or two when the tag carries kWide.
  records_.forEachBlock([&writer](const int32_t* w, const int32_t* end) {
    while (w < end) {
      const int32_t tag = *w++;
      const bool wide = (tag & kWide) != 0;
      int64_t v[6];
      constexpr size_t n = 6;
      for (size_t i = 0; i < n; ++i) {
        if (wide) {
          // The low word comes first, and both words are widened as unsigned so that the low
          // word's sign bit does not spread into the high half.
          v[i] = static_cast<int64_t>(
              static_cast<uint32_t>(w[0]) |
              static_cast<uint64_t>(static_cast<uint32_t>(w[1])) << 32);
          w += 2;
        } else {
          v[i] = *w++;
        }
      }
      // The kWide bit is masked off before the kind is chosen. The filled and unfilled kinds share
      // one writer call, and comparing the kind gives the filled flag.
      switch (static_cast<Kind>(tag & ~kWide)) {
        case kCircle:
        case kFilledCircle:
          writer.addCircle(v[0], v[1], v[2], Rgb{v[3], v[4], v[5]},
                           (tag & ~kWide) == kFilledCircle);
          break;
        case kSquare:
        case kFilledSquare:
          writer.addSquare(v[0], v[1], v[2], Rgb{v[3], v[4], v[5]},
                           (tag & ~kWide) == kFilledSquare);
          break;
      }
    }
  });
}

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_ELEMENTS_INL_H_
