#include "common/output_name.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(OutputName, TakesTheBaseNameAndTheNewExtension) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"plan.vorplex", "plan.svg"},
      {"plans/house.vorplex", "house.svg"},
      {"plans\\house.vorplex", "house.svg"},
      {"/abs/dir/house.vorplex", "house.svg"},
      {"a.b.vorplex", "a.b.svg"},
      {"plan", "plan.svg"},
      {".vorplex", ".svg"},
      {"dir/.vorplex", ".svg"},
      {"dir.d/plan", "plan.svg"},      // a dot before a separator: none
      {"plans/", "plans.svg"},         // trailing separators ignored
      {"plans.d//", "plans.d.svg"},    // ... and no extension behind them
      {"C:plan.vorplex", "plan.svg"},  // drive letter dropped
      {"C:\\work\\plan.vorplex", "plan.svg"},
      {"\\\\server\\share\\x\\plan.vorplex", "plan.svg"},
      {"\\\\server\\share", ".svg"},  // only a volume: empty base name
      {"//server/share/plan.vorplex", "plan.svg"},
      {"", ".svg"},
      {"my plan.vorplex", "my plan.svg"},
      {"archive.tar.svg", "archive.tar.svg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.name, outputName(c.path, ".svg")) << c.path;
}

TEST(OutputNames, SvgAndJpgBesideEachOther) {
  const OutputNames names = outputNames("plans\\house.vorplex");
  EXPECT_EQ("house.svg", names.svgName);
  EXPECT_EQ("house.jpg", names.jpgName);
}

}  // namespace
}  // namespace vp
