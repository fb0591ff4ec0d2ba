#include "vorplex/elements.h"

#include <cstring>
#include <string_view>

#include "common/decimal.h"

namespace vorplex {
namespace {

// Room for the longest element with its line end: at most 11 numbers of up
// to 20 bytes each, and under 100 bytes of markup.
constexpr size_t kMaxElement = 512;
static_assert(kMaxElement <= vp::OutputFile::kMaxRoom);

// Writes into room of kMaxElement bytes, so that each element reaches the
// output in one piece.
struct Cursor {
  char* p;
  void put(std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  }
  void number(int64_t value) { p = vp::formatDecimal(p, value); }
};

void putRgb(Cursor& c, Rgb color) {
  c.put("rgb(");
  c.number(color.R);
  c.put(",");
  c.number(color.G);
  c.put(",");
  c.number(color.B);
  c.put(")");
}

// fill="..." stroke="rgb(..)" stroke-width="2"/>
void putFillStroke(Cursor& c, Rgb color, bool filled) {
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

void putShape(Cursor& c, const Shape& s) {
  if (s.circle) {
    c.put("<circle cx=\"");
    c.number(s.x);
    c.put("\" cy=\"");
    c.number(s.y);
    c.put("\" r=\"");
    c.number(s.size);
  } else {
    c.put("<rect x=\"");
    c.number(s.x);
    c.put("\" y=\"");
    c.number(s.y);
    c.put("\" width=\"");
    c.number(s.size);
    c.put("\" height=\"");
    c.number(s.size);
  }
  putFillStroke(c, s.color, s.filled);
}

void putPolygon(Cursor& c, const Point (&corners)[4], Rgb color) {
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

void putCurve(Cursor& c, Point start, Point end, int64_t strength,
              const RgbText& color) {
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
  c.put(std::string_view(color.bytes, color.size));
  c.put("\" fill=\"none\" stroke-width=\"2\"/>");
}

// The line end, then the element handed to the output.
void finish(vp::OutputFile* out, const char* begin, Cursor& c) {
  c.put("\n");
  out->commit(static_cast<size_t>(c.p - begin));
}

}  // namespace

void writeShape(const Shape& shape, vp::OutputFile* out) {
  char* begin = out->room(kMaxElement);
  Cursor c{begin};
  putShape(c, shape);
  finish(out, begin, c);
}

void writePolygon(const Point (&corners)[4], Rgb color, vp::OutputFile* out) {
  char* begin = out->room(kMaxElement);
  Cursor c{begin};
  putPolygon(c, corners, color);
  finish(out, begin, c);
}

void writeCurve(Point start, Point end, int64_t strength, const RgbText& color,
                vp::OutputFile* out) {
  char* begin = out->room(kMaxElement);
  Cursor c{begin};
  putCurve(c, start, end, strength, color);
  finish(out, begin, c);
}

std::string curveLine(Point start, Point end, int64_t strength, int64_t r,
                      int64_t g, int64_t b) {
  char text[kMaxElement];
  Cursor c{text};
  putCurve(c, start, end, strength, rgbText(Rgb{r, g, b}));
  return std::string(text, static_cast<size_t>(c.p - text));
}

RgbText rgbText(Rgb color) {
  RgbText text;
  Cursor c{text.bytes};
  putRgb(c, color);
  text.size = static_cast<size_t>(c.p - text.bytes);
  return text;
}

int64_t midpoint(int64_t a, int64_t b) {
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

}  // namespace vorplex
