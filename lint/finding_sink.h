// Where the checker hands its findings, one at a time, as it reads: the
// command line prints them, the playground and the library gather them.
#ifndef VORPLEX_LINT_FINDING_SINK_H_
#define VORPLEX_LINT_FINDING_SINK_H_

#include <cstdint>
#include <limits>
#include <vector>

#include "lint/diagnostic.h"

namespace vplint {

class FindingSink {
 public:
  virtual ~FindingSink() = default;

  // One finding. The checker hands them over in file order (line, then
  // column).
  virtual void add(Diagnostic d) = 0;

  // How many more findings of `id` this sink shows; those past it it only
  // counts, so the checker may pass them over unbuilt or unkept and tell
  // their number to unshown() instead. Unlimited by default.
  virtual int64_t room(RuleId /*id*/) const {
    return std::numeric_limits<int64_t>::max();
  }
  // `count` findings of `id` that were not handed over for want of room.
  virtual void unshown(RuleId /*id*/, int64_t /*count*/) {}
};

// Gathers every finding, in the order handed over.
class FindingList final : public FindingSink {
 public:
  void add(Diagnostic d) override { findings.push_back(std::move(d)); }
  std::vector<Diagnostic> findings;
};

}  // namespace vplint

#endif  // VORPLEX_LINT_FINDING_SINK_H_
