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

// A file set aside comes back under its name, over a partial file there or
// where none is; a noted folder goes with all it holds; a symbolic link
// inside (where there are any) is removed, not what it points to.
TEST(PartialFiles, PutsFilesSetAsideBackAndRemovesFolders) {
  const fs::path dir = vptest::makeTempDir("vpsetaside");
  const auto path = [&](const std::string& name) {
    return (dir / name).string();
  };
  const auto read = [](const std::string& name) {
    std::ifstream in(name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const bool partialThere : {true, false}) {
    const std::string shown = partialThere ? "over a partial file" : "alone";
    std::ofstream(path("old.jpg")) << "old";
    fs::rename(path("old.jpg"), path("aside.jpg"));
    noteSetAsideFile(path("aside.jpg"), path("old.jpg"));
    if (partialThere) {
      std::ofstream(path("old.jpg")) << "partial";
      notePartialFile(path("old.jpg"));
    }
    fs::create_directories(path("run/empty"));
    std::ofstream(path("run/magick-1")) << "scratch";
    std::ofstream(path("kept.svg")) << "kept";
#ifndef _WIN32
    fs::create_symlink(path("kept.svg"), path("run/magick-2"));
#endif
    notePartialFolder(path("run"));
    removePartialFiles();
    EXPECT_EQ("old", read(path("old.jpg"))) << shown;
    EXPECT_FALSE(fs::exists(path("aside.jpg"))) << shown;
    EXPECT_FALSE(fs::exists(path("run"))) << shown;
    EXPECT_EQ("kept", read(path("kept.svg"))) << shown;
    // The notes stay, as after any removal: the next round's removal finds
    // them done already.
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vp
