/*
 * Tests the per-rule limit of Fold, rules turned off by name, the wording of the folded line, and
 * a PlaceOrder feeding a Fold whose room is small. Findings are compared as "rule@line:column"
 * strings so that a failure prints readably.
 */
#include "lint/fold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/place_order.h"

namespace vplint {
namespace {

// The column defaults to 1, so most strings from shown() end in ":1".
Diagnostic at(RuleId id, int64_t line, int64_t column = 1) {
  return makeDiagnostic(id, line, column, 0, "m");
}

// "rule@line:column" for each finding, for comparisons that print well.
std::vector<std::string> shown(const std::vector<Diagnostic>& findings) {
  std::vector<std::string> out;
  for (const Diagnostic& d : findings)
    out.push_back(std::string(rule(d.rule).name) + "@" +
                  std::to_string(d.line) + ":" + std::to_string(d.column));
  return out;
}

TEST(Fold, ShowsTheFirstOfEachRuleAndCountsTheRest) {
  const struct {
    int64_t max;
    size_t shown;  // of the 7 field-count findings
    int64_t folded;
  } cases[] = {{5, 5, 2}, {1, 1, 6}, {7, 7, 0}, {0, 7, 0}, {100, 7, 0}};
  for (const auto& c : cases) {
    FindingList list;
    Fold fold(&list, c.max, RuleSet());
    for (int64_t line = 1; line <= 7; ++line)
      fold.add(at(RuleId::kFieldCount, line));
    fold.add(at(RuleId::kAfterExit, 8));
    ASSERT_EQ(c.shown + 1, list.findings.size()) << c.max;
    EXPECT_EQ(RuleId::kAfterExit, list.findings.back().rule) << c.max;
    // count() adds folded findings to shown ones, so the totals do not depend on the limit.
    EXPECT_EQ(7, fold.count(Severity::kWarning)) << c.max;
    EXPECT_EQ(1, fold.count(Severity::kNote)) << c.max;
    const std::vector<Fold::Folded> folded = fold.folded();
    if (c.folded == 0) {
      EXPECT_TRUE(folded.empty()) << c.max;
    } else {
      ASSERT_EQ(1u, folded.size()) << c.max;
      EXPECT_EQ(RuleId::kFieldCount, folded[0].rule);
      EXPECT_EQ(c.folded, folded[0].count) << c.max;
    }
  }
}

TEST(Fold, RulesTurnedOffAreNeitherShownNorCounted) {
  RuleSet rules;
  std::string err;
  // The empty name between the two commas is skipped, so both rules turn off and the call
  // succeeds.
  ASSERT_TRUE(applyRuleList("field-count,,after-exit", false, &rules, &err));
  FindingList list;
  Fold fold(&list, 5, rules);
  fold.add(at(RuleId::kFieldCount, 1));
  fold.add(at(RuleId::kReadAsZero, 2));
  // unshown() for a rule turned off is ignored, so no note is counted.
  fold.unshown(RuleId::kAfterExit, 4);
  EXPECT_EQ((std::vector<std::string>{"read-as-zero@2:1"}),
            shown(list.findings));
  EXPECT_EQ(0, fold.room(RuleId::kFieldCount));
  EXPECT_EQ(1, fold.count(Severity::kWarning));
  EXPECT_EQ(0, fold.count(Severity::kNote));
  EXPECT_TRUE(fold.folded().empty());
}

TEST(ApplyRuleList, NamesTheFirstUnknownRule) {
  const struct {
    const char* list;
    bool ok;
    const char* err;
  } cases[] = {
      {"", true, ""},
      {"header", true, ""},
      {"header,nope,alsonot", false, "no rule is named `nope`"},
      {"header ", false, "no rule is named `header `"},
      {"HEADER", false, "no rule is named `HEADER`"},
  };
  for (const auto& c : cases) {
    RuleSet rules;
    std::string err;
    EXPECT_EQ(c.ok, applyRuleList(c.list, false, &rules, &err)) << c.list;
    EXPECT_EQ(c.err, err) << c.list;
  }
}

TEST(FoldMessage, GroupsDigitsAndCountsOneAlone) {
  const struct {
    int64_t n;
    const char* want;
  } cases[] = {
      {1, "\xE2\x80\xA6 and 1 more `path-command` finding"},
      {999, "\xE2\x80\xA6 and 999 more `path-command` findings"},
      {3678, "\xE2\x80\xA6 and 3,678 more `path-command` findings"},
      {1000000, "\xE2\x80\xA6 and 1,000,000 more `path-command` findings"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, foldMessage(RuleId::kPathCommand, c.n)) << c.n;
}

// Findings made out of order come out sorted; of a rule whose room is
// small, only the first ones by place are kept, whatever order they came
// in, and the others are told as unshown.
TEST(PlaceOrder, SortsAndKeepsOnlyWhatTheSinkHasRoomFor) {
  FindingList list;
  Fold fold(&list, 3, RuleSet());
  {
    PlaceOrder order(&fold);
    // These arrive at column 9, then column 2, and must come out in the order 2, then 9.
    order.add(at(RuleId::kReadAsZero, 1, 9));
    order.add(at(RuleId::kReadAsZero, 1, 2));
    order.settled(2);
    // The notes on colour groups, known at the end, in no order.
    for (int64_t line = 9000; line >= 3; --line)
      order.add(at(RuleId::kPolygonEdges, line));
    order.add(at(RuleId::kAfterExit, 9001));
    order.finish();
  }
  EXPECT_EQ((std::vector<std::string>{
                "read-as-zero@1:2", "read-as-zero@1:9", "polygon-edges@3:1",
                "polygon-edges@4:1", "polygon-edges@5:1", "after-exit@9001:1"}),
            shown(list.findings));
  ASSERT_EQ(1u, fold.folded().size());
  // 8,998 made, 3 shown, so 8,995 folded.
  EXPECT_EQ(9000 - 3 + 1 - 3, fold.folded()[0].count);
  // The one after-exit note is taken off, leaving every polygon-edges finding counted, whether
  // shown or folded.
  EXPECT_EQ(9000 - 3 + 1, fold.count(Severity::kNote) - 1);
}

}  // namespace
}  // namespace vplint
