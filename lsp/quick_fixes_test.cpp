/*
 * Exercises quickFixes by applying each offered fix to its line on its own and comparing the
 * joined "title => fixed line [rule]; " text with the expected string of each case, where an empty
 * string means no fix is offered.
 */
#include "lsp/quick_fixes.h"

#include <gtest/gtest.h>

#include <string>

namespace vplsp {
namespace {

// Each fix applied on its own to `line`: "title => fixed line; ...".
std::string applied(std::string_view header, std::string_view line) {
  std::string out;
  // Each fix replaces bytes [from, to) of a fresh copy of the line, so fixes are never combined:
  // "1.5,2.5,3,4" gives two entries, each with only one value fixed.
  for (const QuickFix& f : quickFixes(header, line)) {
    std::string fixed(line);
    fixed.replace(f.from, f.to - f.from, f.text);
    out += f.title + " => " + fixed + " [" + f.rule + "]; ";
  }
  return out;
}

TEST(QuickFixes, ApplyTheCheckersAdvice) {
  const std::string v2 = "VPFILE VERSION 2";
  const std::string v1 = "VORPLEX FILE FORMAT V1";
  // Each expected entry ends in "; ", in the order quickFixes returns the fixes. The last case
  // keeps the misspelt keyword of the first case but puts it behind a "VERSION 3" header, and
  // expects nothing.
  const struct {
    std::string header, line, fixes;
  } cases[] = {
      {v2, "VPSQAURE 1,2,3",
       "Change to `VPSQUARE` => VPSQUARE 1,2,3 [unknown-keyword]; "},
      {v2, "  vpcircle 1,2,3..4,5,6",
       "Change to `VPCIRCLE` =>   VPCIRCLE 1,2,3..4,5,6 [unknown-keyword]; "},
      {v2, "VPFONTSIZE 16px",
       "Remove the unit: `16` => VPFONTSIZE 16 [unit-suffix]; "},
      {v2, "10,20px,30,40",
       "Remove the unit: `20` => 10,20,30,40 [read-as-zero]; "},
      {v2, "VPCIRCLE 1,2,50%..1,2,3",
       "Remove the unit: `50` => VPCIRCLE 1,2,50..1,2,3 [read-as-zero]; "},
      {v2, "150.5,2,3,4..9,9,9",
       "Drop the fraction: `150` => 150,2,3,4..9,9,9 [read-as-zero]; "},
      {v2, "1.5,2.5,3,4",
       "Drop the fraction: `1` => 1,2.5,3,4 [read-as-zero]; "
       "Drop the fraction: `2` => 1.5,2,3,4 [read-as-zero]; "},
      {v2, "10;20;30;40..1,2,3",
       "Separate the values with commas => 10,20,30,40..1,2,3 "
       "[field-count]; "},
      {v2, "VPCIRCLE 1;2;3",
       "Separate the values with commas => VPCIRCLE 1,2,3 [field-count]; "},
      {v1, "VPCURVE 7px", "Remove the unit: `7` => VPCURVE 7 [unit-suffix]; "},
      // No fix that leaves the finding: a line with too few values even
      // with commas, a value with no digits to keep, a sound line.
      {v2, "10;20;30", ""},
      {v2, "10,px,30,40", ""},
      {v2, "10,20,30,40", ""},
      {v2, "VPFONTSIZE 0x10", ""},
      {"VPFILE VERSION 3", "VPSQAURE 1,2,3", ""},
  };
  // The line is streamed into a failure so the failing case can be told apart.
  for (const auto& c : cases)
    EXPECT_EQ(c.fixes, applied(c.header, c.line)) << c.line;
}

}  // namespace
}  // namespace vplsp
