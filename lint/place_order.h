// Puts findings that an observer makes out of file order (a note on a line
// long read, known only at the end) back in order before a FindingSink,
// holding no more of them than it must: what is settled goes on at once,
// and of a rule it keeps only as many as the sink still has room for.
#ifndef VORPLEX_LINT_PLACE_ORDER_H_
#define VORPLEX_LINT_PLACE_ORDER_H_

#include <cstdint>
#include <vector>

#include "lint/finding_sink.h"

namespace vplint {

class PlaceOrder final : public FindingSink {
 public:
  explicit PlaceOrder(FindingSink* out) : out_(out) {}

  // Held until settled() or finish() lets it go.
  void add(Diagnostic d) override;
  int64_t room(RuleId id) const override { return out_->room(id); }
  void unshown(RuleId id, int64_t count) override { out_->unshown(id, count); }

  // No finding still to come lies before `line`: the ones held before it
  // go on, sorted.
  void settled(int64_t line);
  // Everything held goes on, sorted.
  void finish();

 private:
  // Of each rule, keeps only the findings the sink has room for, the
  // first ones by place; the rest it tells as unshown.
  void trim();
  void release(int64_t beforeLine);

  FindingSink* out_;
  std::vector<Diagnostic> held_;
  size_t trimAt_ = 4096;  // held_'s size that makes trim() run
};

}  // namespace vplint

#endif  // VORPLEX_LINT_PLACE_ORDER_H_
