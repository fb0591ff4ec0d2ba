/*
 * Rebuilds, in a plain second way, the SVG outline elements that a drawing's segments should give,
 * so the fuzzers can compare them with the renderer's. Segments are grouped by exact colour, in
 * order of first occurrence. A group of at least four is walked point by point until four points
 * are found or no step is left; four points give one polygon when the drawing is not V2 or fill
 * mode is on. Any other group writes each segment as its own quadratic curve.
 */
#include "fuzz/outline_reference.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace vpfuzz {
namespace {

using vorplex::ColoredLine;
using vorplex::Point;

std::string rgb(const ColoredLine& l) {
  return "rgb(" + std::to_string(l.R) + "," + std::to_string(l.G) + "," +
         std::to_string(l.B) + ")";
}

// The sum in 128 bits, so that nothing overflows; C++ division truncates
// toward zero.
int64_t half(int64_t a, int64_t b) {
  // Truncates toward zero: half(-3, 0) is -1, not -2.
  return static_cast<int64_t>((static_cast<__int128>(a) + b) / 2);
}

std::string curve(const ColoredLine& l, int64_t strength) {
  // The control point sits `strength` above the midpoint's Y, subtracted as unsigned so it wraps
  // rather than overflows: Start.Y 10, End.Y 20, strength 5 gives 10.
  const int64_t lifted =
      static_cast<int64_t>(static_cast<uint64_t>(half(l.Start.Y, l.End.Y)) -
                           static_cast<uint64_t>(strength));
  return "<path d=\"M " + std::to_string(l.Start.X) + " " +
         std::to_string(l.Start.Y) + " Q " +
         std::to_string(half(l.Start.X, l.End.X)) + " " +
         std::to_string(lifted) + " " + std::to_string(l.End.X) + " " +
         std::to_string(l.End.Y) + "\" stroke=\"" + rgb(l) +
         "\" fill=\"none\" stroke-width=\"2\"/>\n";
}

bool same(Point a, Point b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

std::string referenceOutlines(const vorplex::Drawing& drawing) {
  std::map<std::tuple<int64_t, int64_t, int64_t>, size_t> groupOf;
  std::vector<std::vector<ColoredLine>> groups;
  for (const ColoredLine& l : drawing.coloredLines) {
    // try_emplace inserts only for a new colour, using the next group's index, so `added` says
    // when to open a group.
    const auto [it, added] =
        groupOf.try_emplace(std::tuple(l.R, l.G, l.B), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(l);
  }
  std::string out;
  for (const std::vector<ColoredLine>& group : groups) {
    std::vector<Point> chain;
    if (group.size() >= 4) {
      std::vector<bool> used(group.size(), false);
      // The first segment is marked used without its end being followed; the walk goes on from its
      // start, each step taking the first unused segment that touches the current point.
      used[0] = true;
      Point current = group[0].Start;
      chain.push_back(current);
      bool madeProgress = true;
      while (chain.size() < 4 && madeProgress) {
        madeProgress = false;
        for (size_t i = 0; i < group.size() && !madeProgress; ++i) {
          if (used[i]) continue;
          if (same(group[i].Start, current)) {
            current = group[i].End;
          } else if (same(group[i].End, current)) {
            current = group[i].Start;
          } else {
            continue;
          }
          used[i] = true;
          chain.push_back(current);
          madeProgress = true;
        }
      }
    }
    // A group of fewer than four segments, or a walk that stalls before four points, falls through
    // to the curves below.
    if (chain.size() == 4 && (!drawing.isV2 || drawing.fillMode)) {
      std::string points;
      for (const Point& p : chain)
        points += std::to_string(p.X) + "," + std::to_string(p.Y) + " ";
      points.pop_back();
      out += "<polygon points=\"" + points + "\" fill=\"" + rgb(group[0]) +
             "\" stroke=\"black\" stroke-width=\"1\"/>\n";
      continue;
    }
    for (const ColoredLine& l : group) out += curve(l, drawing.curveStrength);
  }
  return out;
}

}  // namespace vpfuzz
