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
      {"plan.vorplex",
       {3, 12, Severity::kWarning, "m", "read-as-zero"},
       "plan.vorplex:3:12: warning: m [read-as-zero]"},
      {"dir/a b.svg",
       {1, 1, Severity::kError, "x: y", "xml-error"},
       "dir/a b.svg:1:1: error: x: y [xml-error]"},
      {"n",
       {10000000000, 65537, Severity::kNote, "", "after-exit"},
       "n:10000000000:65537: note:  [after-exit]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, formatDiagnostic(c.file, c.d)) << c.want;
}

}  // namespace
}  // namespace vplint
