// The text of the SVG elements the renderer draws (circle, square,
// polygon, curve), formatted straight into the output's buffer.
#ifndef VORPLEX_VORPLEX_ELEMENTS_H_
#define VORPLEX_VORPLEX_ELEMENTS_H_

#include <cstdint>
#include <string>

#include "common/output_file.h"
#include "vorplex/geometry.h"

namespace vorplex {

// "rgb(R,G,B)" of one colour, formatted once for the many curves that
// share it.
struct RgbText {
  char bytes[72];  // "rgb(" and three numbers of up to 20 bytes, unended
  size_t size;
};
RgbText rgbText(Rgb color);

// Each writes one element's text and a line feed to `*out`:
//   <circle cx="cx" cy="cy" r="r" fill=".." stroke="rgb(..)" .../>, the
//   fill being the stroke colour when `filled`, else "none";
//   <rect x="x" y="y" width="size" height="size" .../>, fill as above;
//   <polygon points="x0,y0 x1,y1 x2,y2 x3,y3" fill="rgb(..)" .../>;
//   the curve of curveLine().
void writeShape(const Shape& shape, vp::OutputFile* out);
void writePolygon(const Point (&corners)[4], Rgb color, vp::OutputFile* out);
void writeCurve(Point start, Point end, int64_t strength, const RgbText& color,
                vp::OutputFile* out);

// The curve element of one segment, without a line end: a quadratic path
// whose control point is the chord's midpoint (truncated toward zero)
// lifted by `strength`.
//   curveLine({10,100}, {21,50}, 5, 0,0,0) has d="M 10 100 Q 15 70 21 50"
std::string curveLine(Point start, Point end, int64_t strength, int64_t r,
                      int64_t g, int64_t b);

// (a + b) / 2 without overflow, truncated toward zero: -3 gives -1.
int64_t midpoint(int64_t a, int64_t b);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_ELEMENTS_H_
