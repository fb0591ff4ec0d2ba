// Where each segment of a drawing was read: its line, kept as runs in
// which the line rises by one with each segment, so that a drawing of one
// segment a line costs a few bytes in all rather than 8 a segment. One
// reader at a time: a read remembers where it was, for the next.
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
    if (i == 0 || line - i != lastShift_) {
      lastShift_ = line - i;
      runs_.push_back(Run{static_cast<size_t>(i), lastShift_});
    }
  }

  size_t size() const { return size_; }

  // The line of segment `i` (< size()). Reading the segments in order
  // costs a step each: the run of the last one read is tried first.
  int64_t operator[](size_t i) const {
    if (i < seen_.first || i >= seenEnd_) {
      const size_t r = holds(seenRun_ + 1, i) ? seenRun_ + 1 : find(i);
      seenRun_ = r;
      seen_ = runs_[r];
      seenEnd_ = r + 1 < runs_.size() ? runs_[r + 1].first : SIZE_MAX;
    }
    return static_cast<int64_t>(i) + seen_.shift;
  }

 private:
  struct Run {
    size_t first;   // its first segment
    int64_t shift;  // line - segment number, throughout the run
  };

  // True when run `r` exists and holds segment `i`.
  bool holds(size_t r, size_t i) const {
    return r < runs_.size() && runs_[r].first <= i &&
           (r + 1 == runs_.size() || i < runs_[r + 1].first);
  }
  // The run that holds segment `i`, by halves.
  size_t find(size_t i) const {
    size_t low = 0, high = runs_.size();  // the run holds i: in [low, high)
    while (high - low > 1) {
      const size_t mid = low + (high - low) / 2;
      if (runs_[mid].first <= i) {
        low = mid;
      } else {
        high = mid;
      }
    }
    return low;
  }

  vorplex::BlockList<Run> runs_;
  size_t size_ = 0;
  int64_t lastShift_ = 0;  // of the last run
  // The run of the segment read last, and where it ends.
  mutable size_t seenRun_ = 0;
  mutable Run seen_{0, 0};
  mutable size_t seenEnd_ = 0;
};

}  // namespace vplint

#endif  // VORPLEX_LINT_SEGMENT_LINES_H_
