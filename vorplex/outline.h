// Outline assembly: the drawing's segments grouped by colour; a group
// whose ring walk finds four points becomes one filled polygon, every
// other segment a gently bowed curve.
#ifndef VORPLEX_VORPLEX_OUTLINE_H_
#define VORPLEX_VORPLEX_OUTLINE_H_

#include <cstdint>
#include <string>

#include "vorplex/drawing.h"

namespace vorplex {

// The curve element of one segment: a quadratic path whose control point
// is the chord's midpoint (truncated toward zero) lifted by `strength`.
//   curveLine({10,100}, {21,50}, 5, 0,0,0) has d="M 10 100 Q 15 70 21 50"
std::string curveLine(Point start, Point end, int64_t strength, int64_t r,
                      int64_t g, int64_t b);

// Appends the polygons and curves of `drawing->coloredLines` to
// `drawing->paths`. Groups come in the order in which their colour first
// occurs, so the same drawing always gives the same elements. Never fails.
void assembleOutlines(Drawing* drawing);

// Appends to `out` the elements that assembleOutlines() would add, each
// followed by a line feed as ElementList::writeTo() writes them, without
// storing them. `out` is a std::string or a vp::OutputFile.
template <typename Out>
void writeOutlines(const Drawing& drawing, Out& out);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_OUTLINE_H_
