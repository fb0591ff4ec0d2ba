#include "common/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vp {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh directory, the current one while it lasts.
class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = vptest::makeTempDir("vpreplace");
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void put(const fs::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  static std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path old_, dir_;
};

// A file with a second name is written in place, so that both names see
// the new content; one without is replaced, and a link elsewhere breaks.
TEST_F(ReplaceFileTest, WritesAFileWithOtherLinksInPlace) {
  std::string err;
  put("pic.vorplex", "old");
  fs::create_directory("backup");
  fs::create_hard_link("pic.vorplex", "backup/pic.vorplex");
  ASSERT_TRUE(writeFileAtomically("pic.vorplex", "new", 0644, &err)) << err;
  EXPECT_EQ("new", slurp("backup/pic.vorplex"));
#ifndef _WIN32  // the mingw library counts one link whatever there are
  EXPECT_EQ(2u, fs::hard_link_count("pic.vorplex"));
#endif

  put("scratch.jpg", "jpeg");
  put("plan.jpg", "old");
  fs::create_hard_link("plan.jpg", "backup/plan.jpg");
  ASSERT_TRUE(moveFileOver("scratch.jpg", "plan.jpg", 0666, &err)) << err;
  EXPECT_EQ("jpeg", slurp("backup/plan.jpg"));
  EXPECT_FALSE(fs::exists("scratch.jpg"));
}

// The scratch file itself goes under the name: renamed, not copied.
TEST_F(ReplaceFileTest, MoveFileOverRenamesTheFile) {
  std::string err;
  put("scratch.jpg", "jpeg");
  put("plan.jpg", "old");
#ifndef _WIN32
  struct stat before {};
  ASSERT_EQ(0, ::stat("scratch.jpg", &before));
#endif
  ASSERT_TRUE(moveFileOver("scratch.jpg", "plan.jpg", 0666, &err)) << err;
  EXPECT_EQ("jpeg", slurp("plan.jpg"));
  EXPECT_FALSE(fs::exists("scratch.jpg"));
#ifndef _WIN32
  struct stat after {};
  ASSERT_EQ(0, ::stat("plan.jpg", &after));
  EXPECT_EQ(before.st_ino, after.st_ino);
#endif
}

#ifndef _WIN32
// A JPG name that links to another file system: the bytes are copied there.
TEST_F(ReplaceFileTest, MoveFileOverCopiesAcrossFileSystems) {
  const fs::path other = "/dev/shm";
  struct stat here {
  }, there{};
  if (::stat(".", &here) != 0 || ::stat(other.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at " << other;
  const fs::path elsewhere =
      other / ("vpreplace-" + std::to_string(::getpid()) + ".jpg");
  put(elsewhere, "old");
  fs::create_symlink(elsewhere, "plan.jpg");
  put("scratch.jpg", "jpeg");
  std::string err;
  EXPECT_TRUE(moveFileOver("scratch.jpg", "plan.jpg", 0666, &err)) << err;
  EXPECT_EQ("jpeg", slurp(elsewhere));
  EXPECT_TRUE(fs::is_symlink("plan.jpg"));
  fs::remove(elsewhere);
}

// Owner and bits stay; a file the user may not write is refused as a
// truncating open refuses it (root may write it).
TEST_F(ReplaceFileTest, KeepsTheBitsAndRefusesWhatTheUserMayNotWrite) {
  std::string err;
  put("pic.vorplex", "old");
  ASSERT_EQ(0, ::chmod("pic.vorplex", 0640));
  ASSERT_TRUE(writeFileAtomically("pic.vorplex", "new", 0644, &err)) << err;
  struct stat info {};
  ASSERT_EQ(0, ::stat("pic.vorplex", &info));
  EXPECT_EQ(0640u, info.st_mode & 07777);
  EXPECT_EQ(::geteuid(), info.st_uid);

  ASSERT_EQ(0, ::chmod("pic.vorplex", 0444));
  const bool replaced = writeFileAtomically("pic.vorplex", "newer", 0644, &err);
  if (::geteuid() == 0) {
    EXPECT_TRUE(replaced) << err;
  } else {
    EXPECT_FALSE(replaced);
    EXPECT_EQ("open pic.vorplex: Permission denied", err);
    EXPECT_EQ("new", slurp("pic.vorplex"));
    EXPECT_EQ(1, std::distance(fs::directory_iterator("."), {}));
  }
}
#endif

}  // namespace
}  // namespace vp
