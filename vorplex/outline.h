// Outline assembly: the drawing's segments grouped by colour; a group
// whose ring walk finds four points becomes one filled polygon, every
// other segment a gently bowed curve. Geometry only: the text of each
// element is the writer's.
#ifndef VORPLEX_VORPLEX_OUTLINE_H_
#define VORPLEX_VORPLEX_OUTLINE_H_

#include <cstdint>

#include "vorplex/color_groups.h"
#include "vorplex/drawing.h"

namespace vorplex {

// Receives the outlines of a drawing, one call per element, in order.
class OutlineSink {
 public:
  virtual ~OutlineSink() = default;
  // Before the elements of each colour group: the group itself, so that a
  // sink can tell which lines of the drawing its elements come from.
  virtual void group(const ColorGroups::Group& /*group*/) {}
  // A closed group: the four points of its walk and its colour.
  virtual void polygon(const Point (&corners)[4], Rgb color) = 0;
  // One segment drawn as a curve bowed by `strength`.
  virtual void curve(Point start, Point end, int64_t strength, Rgb color) = 0;
};

// Counts what it is handed: the polygons and curves of a document, for a
// front that shows them.
class OutlineCounter final : public OutlineSink {
 public:
  void polygon(const Point (&)[4], Rgb) override { ++polygons; }
  void curve(Point, Point, int64_t, Rgb) override { ++curves; }
  int64_t polygons = 0;
  int64_t curves = 0;
};

// Hands `*sink` the polygons and curves of `drawing.coloredLines`, keeping
// nothing. Groups come in the order in which their colour first occurs,
// so the same drawing always gives the same elements. Never fails.
void traceOutlines(const Drawing& drawing, OutlineSink* sink);

// The same over groups the caller built from `drawing.coloredLines` (with
// ColorGroups::KeepPositions, say).
void traceOutlines(const Drawing& drawing, const ColorGroups& groups,
                   OutlineSink* sink);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_OUTLINE_H_
