/*
 * Checks formatDiagnostic against literal lines. The rule picks the severity word, the file name
 * and message pass through unchanged, and line and column numbers beyond 32 bits print in full.
 */
#include "lint/diagnostic.h"

#include <gtest/gtest.h>

namespace vplint {
namespace {

TEST(FormatDiagnostic, WritesTheCompilersForm) {
  const struct {
    const char* file;
    Diagnostic d;
    const char* want;
  } cases[] = {
      {"plan.vorplex", makeDiagnostic(RuleId::kReadAsZero, 3, 12, 14, "m"),
       "plan.vorplex:3:12: warning: m [read-as-zero]"},
      {"dir/a b.svg", makeDiagnostic(RuleId::kXmlError, 1, 1, 0, "x: y"),
       "dir/a b.svg:1:1: error: x: y [xml-error]"},
      {"n", makeDiagnostic(RuleId::kAfterExit, 10000000000, 65537, 0, ""),
       "n:10000000000:65537: note:  [after-exit]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, formatDiagnostic(c.file, c.d)) << c.want;
}

}  // namespace
}  // namespace vplint
