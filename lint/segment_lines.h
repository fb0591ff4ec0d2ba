// Where each segment of a drawing was read: its line, kept as runs in
// which the line rises by one with each segment, so that a drawing of one
// segment a line costs a few bytes in all rather than 8 a segment.
#ifndef VORPLEX_LINT_SEGMENT_LINES_H_
#define VORPLEX_LINT_SEGMENT_LINES_H_

#include <cstddef>
#include <cstdint>

#include "vorplex/records.h"

namespace vplint {

class SegmentLines {
 public:
  // Appends the line of the next segment; lines only ever rise.
  void push_back(int64_t line) {
    const auto i = static_cast<int64_t>(size_++);
    if (runs_.size() == 0 || runs_.back().shift != line - i)
      runs_.push_back(Run{static_cast<size_t>(i), line - i});
  }

  size_t size() const { return size_; }

  // The line of segment `i` (< size()).
  int64_t operator[](size_t i) const {
    size_t low = 0, high = runs_.size();  // the run holds i: in [low, high)
    while (high - low > 1) {
      const size_t mid = low + (high - low) / 2;
      if (runs_[mid].first <= i) {
        low = mid;
      } else {
        high = mid;
      }
    }
    return static_cast<int64_t>(i) + runs_[low].shift;
  }

 private:
  struct Run {
    size_t first;   // its first segment
    int64_t shift;  // line - segment number, throughout the run
  };
  vorplex::BlockList<Run> runs_;
  size_t size_ = 0;
};

}  // namespace vplint

#endif  // VORPLEX_LINT_SEGMENT_LINES_H_
