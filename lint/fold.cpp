/*
 * Drops findings of rules turned off, hands each rule's first `max_` findings on to the wrapped
 * sink and counts the rest per rule. A stage upstream can ask room() how many more of a rule will
 * be shown, skip building the others, and report their number through unshown(), which adds to the
 * same folded count as add() does. folded() and count() read these per-rule tallies at the end,
 * and foldMessage() words one folded rule's line.
 */
#include "lint/fold.h"

#include <limits>
#include <utility>

namespace vplint {

RuleSet::RuleSet() {
  // Every rule is checked until applyRuleList turns some off.
  for (bool& b : on) b = true;
}

bool applyRuleList(std::string_view list, bool on, RuleSet* rules,
                   std::string* err) {
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    // With no comma left, `comma - start` is still huge, so substr takes the rest of the list; an
    // empty name, from ",," or an empty list, is passed over.
    const std::string_view name = list.substr(start, comma - start);
    if (!name.empty()) {
      const Rule* row = findRule(name);
      if (row == nullptr) {
        *err = "no rule is named `" + std::string(name) + "`";
        // Names before the unknown one have already been applied to `*rules`.
        return false;
      }
      rules->on[static_cast<size_t>(row->id)] = on;
    }
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

Fold::Fold(FindingSink* out, int64_t maxPerRule, const RuleSet& rules)
    : out_(out),
      max_(maxPerRule > 0 ? maxPerRule : std::numeric_limits<int64_t>::max()),
      rules_(rules) {}

void Fold::add(Diagnostic d) {
  const size_t r = static_cast<size_t>(d.rule);
  // Findings of a rule turned off are neither shown nor counted.
  if (!rules_.on[r]) return;
  if (shown_[r] >= max_) {
    ++folded_[r];
    return;
  }
  ++shown_[r];
  out_->add(std::move(d));
}

int64_t Fold::room(RuleId id) const {
  const size_t r = static_cast<size_t>(id);
  // A rule turned off has no room, so its findings need not be built at all.
  return rules_.on[r] ? max_ - shown_[r] : 0;
}

void Fold::unshown(RuleId id, int64_t count) {
  const size_t r = static_cast<size_t>(id);
  if (rules_.on[r]) folded_[r] += count;
}

std::vector<Fold::Folded> Fold::folded() const {
  std::vector<Folded> out;
  for (size_t r = 0; r < kRuleCount; ++r)
    if (folded_[r] > 0)
      out.push_back(Folded{static_cast<RuleId>(r), folded_[r]});
  return out;
}

int64_t Fold::count(Severity severity) const {
  int64_t n = 0;
  for (size_t r = 0; r < kRuleCount; ++r)
    if (kRules[r].severity == severity) n += shown_[r] + folded_[r];
  return n;
}

std::string groupedNumber(int64_t n) {
  const std::string digits = std::to_string(n);
  const size_t sign = digits[0] == '-' ? 1 : 0;
  std::string out = digits.substr(0, sign);
  for (size_t i = sign; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: for 3678,
    // before the 6, giving "3,678"; a leading minus sign is skipped.
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string foldMessage(RuleId id, int64_t count) {
  return "\xE2\x80\xA6 and " + groupedNumber(count) + " more `" +
         std::string(rule(id).name) + (count == 1 ? "` finding" : "` findings");
}

}  // namespace vplint
