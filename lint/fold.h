// The brief report: of each rule, the first few findings of a file are
// shown and the rest folded into one line ("… and 3,678 more
// `path-command` findings"); rules can be turned off. The command line,
// the playground and the language server fold the same way through this.
#ifndef VORPLEX_LINT_FOLD_H_
#define VORPLEX_LINT_FOLD_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lint/finding_sink.h"

namespace vplint {

// Findings of one rule shown in a file before the rest are folded: enough
// to show the pattern of a mistake, few enough that one rule repeated over
// thousands of lines cannot hide the others (compilers stop at an error
// limit for the same reason).
inline constexpr int64_t kDefaultMaxFindings = 5;

// Which rules are checked: all of them unless told otherwise.
struct RuleSet {
  bool on[kRuleCount];
  RuleSet();
};

// Reads a comma-separated list of rule names into `*rules` (each one
// turned on, with `on`, or off). False, with `*err` naming the first
// unknown name, when a name is no rule's.
//   applyRuleList("field-count,after-exit", false, &rules, &err)
bool applyRuleList(std::string_view list, bool on, RuleSet* rules,
                   std::string* err);

class Fold final : public FindingSink {
 public:
  // Shows at most `maxPerRule` findings of each rule (0: all of them) of the
  // rules in `rules` to `*out`.
  Fold(FindingSink* out, int64_t maxPerRule, const RuleSet& rules);

  void add(Diagnostic d) override;
  int64_t room(RuleId id) const override;
  void unshown(RuleId id, int64_t count) override;

  // A rule's findings beyond those shown.
  struct Folded {
    RuleId rule;
    int64_t count;
  };
  // The folded rules, in table order.
  std::vector<Folded> folded() const;
  // How many findings of `severity` the file has, shown or folded (turned
  // off rules aside).
  int64_t count(Severity severity) const;

 private:
  FindingSink* out_;
  int64_t max_;
  RuleSet rules_;
  int64_t shown_[kRuleCount] = {};
  int64_t folded_[kRuleCount] = {};
};

// "… and 3,678 more `path-command` findings" (without a line end).
std::string foldMessage(RuleId id, int64_t count);

// 3678 as "3,678".
std::string groupedNumber(int64_t n);

}  // namespace vplint

#endif  // VORPLEX_LINT_FOLD_H_
