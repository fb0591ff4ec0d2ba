#include "lint/place_order.h"

#include <algorithm>
#include <utility>

namespace vplint {
namespace {

bool before(const Diagnostic& a, const Diagnostic& b) {
  return a.line != b.line ? a.line < b.line : a.column < b.column;
}

}  // namespace

void PlaceOrder::add(Diagnostic d) {
  if (out_->room(d.rule) <= 0) {
    out_->unshown(d.rule, 1);
    return;
  }
  held_.push_back(std::move(d));
  if (held_.size() >= trimAt_) trim();
}

void PlaceOrder::trim() {
  // Stable: findings of one place stay in the order they were made.
  std::stable_sort(held_.begin(), held_.end(), before);
  int64_t kept[kRuleCount] = {};
  int64_t dropped[kRuleCount] = {};
  size_t to = 0;
  for (size_t from = 0; from < held_.size(); ++from) {
    const size_t r = static_cast<size_t>(held_[from].rule);
    if (kept[r] >= out_->room(held_[from].rule)) {
      ++dropped[r];
      continue;
    }
    ++kept[r];
    if (to != from) held_[to] = std::move(held_[from]);
    ++to;
  }
  held_.resize(to);
  for (size_t r = 0; r < kRuleCount; ++r)
    if (dropped[r] > 0) out_->unshown(static_cast<RuleId>(r), dropped[r]);
  // Twice what stays, so that trimming costs a constant per finding.
  trimAt_ = std::max<size_t>(4096, 2 * held_.size());
}

void PlaceOrder::release(int64_t beforeLine) {
  if (held_.empty()) return;
  std::stable_sort(held_.begin(), held_.end(), before);
  size_t n = 0;
  while (n < held_.size() && held_[n].line < beforeLine) ++n;
  for (size_t i = 0; i < n; ++i) {
    // The sink's room may have run out on the way.
    if (out_->room(held_[i].rule) <= 0)
      out_->unshown(held_[i].rule, 1);
    else
      out_->add(std::move(held_[i]));
  }
  held_.erase(held_.begin(), held_.begin() + static_cast<ptrdiff_t>(n));
}

void PlaceOrder::settled(int64_t line) { release(line); }

void PlaceOrder::finish() { release(std::numeric_limits<int64_t>::max()); }

}  // namespace vplint
