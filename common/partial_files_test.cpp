#include "common/partial_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/temp_dir.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

// Removing takes exactly the files noted and not forgotten since; a name
// noted twice stays noted until it is forgotten twice.
TEST(PartialFiles, RemovesWhatIsNotedAndNotForgotten) {
  const fs::path dir = vptest::makeTempDir("vppartial");
  const auto path = [&](const char* name) { return (dir / name).string(); };
  for (const char* name : {"a.svg", "b.svg", "c.svg", "kept.svg"})
    std::ofstream(path(name)) << name;
  notePartialFile(path("a.svg"));
  notePartialFile(path("b.svg"));
  notePartialFile(path("c.svg"));
  notePartialFile(path("c.svg"));
  forgetPartialFile(path("b.svg"));
  forgetPartialFile(path("c.svg"));
  forgetPartialFile(path("never.svg"));  // not noted: nothing happens
  removePartialFiles();
  EXPECT_FALSE(fs::exists(path("a.svg")));
  EXPECT_TRUE(fs::exists(path("b.svg")));
  EXPECT_FALSE(fs::exists(path("c.svg")));
  EXPECT_TRUE(fs::exists(path("kept.svg")));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vp
