#include "vorplex/outline.h"

#include "vorplex/color_groups.h"

namespace vorplex {
namespace {

bool samePoint(Point a, Point b) { return a.X == b.X && a.Y == b.Y; }

// Walks a group (its segments in file order) from the first segment's
// start through joined segments: at most three more are taken, each scan
// starting again at the group's first segment. True with the four points
// when the walk reaches four.
bool walkRing(const ColorGroups::Group& group, Point (&chain)[4]) {
  size_t used[4] = {0};  // positions in the group taken so far
  size_t usedCount = 1;
  chain[0] = group[0].start;
  Point current = chain[0];
  size_t found = 1;
  while (found < 4) {
    bool madeProgress = false;
    for (size_t i = 1; i < group.size(); ++i) {
      bool taken = false;
      for (size_t u = 0; u < usedCount; ++u) taken |= used[u] == i;
      if (taken) continue;
      const Segment line = group[i];
      Point next;
      if (samePoint(line.start, current)) {
        next = line.end;
      } else if (samePoint(line.end, current)) {
        next = line.start;
      } else {
        continue;
      }
      chain[found++] = next;
      used[usedCount++] = i;
      current = next;
      madeProgress = true;
      break;
    }
    if (!madeProgress) return false;
  }
  return true;
}

}  // namespace

void traceOutlines(const Drawing& d, OutlineSink* sink) {
  traceOutlines(d, ColorGroups(d.coloredLines), sink);
}

void traceOutlines(const Drawing& d, const ColorGroups& groups,
                   OutlineSink* sink) {
  const bool polygonsAllowed = !d.isV2 || d.fillMode;
  for (const ColorGroups::Group& group : groups) {
    sink->group(group);
    Point chain[4];
    if (group.size() >= 4 && walkRing(group, chain) && polygonsAllowed) {
      sink->polygon(chain, group.color());
      continue;
    }
    for (size_t i = 0; i < group.size(); ++i) {
      const Segment line = group[i];
      sink->curve(line.start, line.end, d.curveStrength, group.color());
    }
  }
}

}  // namespace vorplex
