#include "common/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/input_file.h"
#include "common/output_file.h"
#include "tests/in_temp_dir.h"
#include "tests/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vp {
namespace {

namespace fs = std::filesystem;
using vptest::kNoSuchFile;

class AtomicWriteTest : public vptest::InTempDir {};

TEST_F(AtomicWriteTest, WriteFileAtomicallyReplacesOrLeavesTheOldFile) {
  std::string err;
#ifndef _WIN32
  ::umask(022);
#endif
  ASSERT_TRUE(writeFileAtomically("out.vorplex", "old", 0666, &err)) << err;
  ASSERT_TRUE(writeFileAtomically("out.vorplex", "new\n", 0666, &err)) << err;
  EXPECT_EQ("new\n", slurp("out.vorplex"));
  EXPECT_EQ(1, entries());
#ifdef _WIN32
  // Windows keeps only whether the owner may write.
  EXPECT_NE(fs::perms::none,
            fs::status("out.vorplex").permissions() & fs::perms::owner_write);
  ASSERT_TRUE(writeFileAtomically("ro.vorplex", "x", 0444, &err)) << err;
  EXPECT_EQ(fs::perms::none,
            fs::status("ro.vorplex").permissions() & fs::perms::owner_write);
  fs::permissions("ro.vorplex", fs::perms::owner_write, fs::perm_options::add);
  fs::remove("ro.vorplex");
#else
  EXPECT_EQ(static_cast<fs::perms>(0644),
            fs::status("out.vorplex").permissions() & fs::perms::mask);
#endif
  // A directory in the way: the error names it and nothing else is left.
  fs::create_directory("taken.vorplex");
  EXPECT_FALSE(writeFileAtomically("taken.vorplex", "x", 0644, &err));
  EXPECT_NE(std::string::npos, err.find("taken.vorplex")) << err;
  EXPECT_EQ(2, entries());
#ifndef _WIN32
  if (::geteuid() != 0) {  // root writes into read-only directories anyway
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writeFileAtomically("out.vorplex", "lost", 0644, &err));
    EXPECT_EQ("new\n", slurp("out.vorplex"));
  }
#endif
}

#ifndef _WIN32  // Windows counts whole paths (MAX_PATH), not single names
TEST_F(AtomicWriteTest, WriteFileAtomicallyTakesNamesOfTheLongestLength) {
  // 255 bytes, the most a name may hold; the temporary name must fit too,
  // also when cutting it short meets a character of several bytes.
  for (const std::string& name :
       {std::string(247, 'a') + ".vorplex",
        std::string(239, 'a') + "\xE2\x98\xBA\xE2\x98\xBA.vorplex"}) {
    std::string err;
    EXPECT_TRUE(writeFileAtomically(name, "x", 0644, &err)) << err;
    EXPECT_EQ("x", slurp(name));
    EXPECT_EQ(1, std::distance(fs::directory_iterator("."), {}));
    fs::remove(name);
  }
}
#endif

TEST_F(AtomicWriteTest, RemoveFileNamesThePath) {
  std::string err;
  EXPECT_FALSE(removeFile("gone.svg", &err));
  EXPECT_EQ("remove gone.svg: " + kNoSuchFile, err);
}

// Names beyond ASCII reach the system as the same characters, so the
// standard library (wide calls of its own) sees the same file.
TEST_F(AtomicWriteTest, NamesAreUtf8) {
  const std::string name = "pl\xC3\xA4n \xE2\x82\xAC.svg";  // "plän €.svg"
  FileBytes data;
  std::string err;
  ASSERT_TRUE(writeFileAtomically(name, "x", 0666, &err)) << err;
  EXPECT_TRUE(fs::exists(fs::u8path(name)));
  EXPECT_TRUE(readWholeFile(name, &data, &err)) << err;
  EXPECT_EQ("x", data.view());
  OutputFile file;
  ASSERT_TRUE(file.create(name, 0666, &err)) << err;
  file.append("y");
  ASSERT_TRUE(file.finish(&err)) << err;
  EXPECT_EQ("y", slurp(fs::u8path(name)));
  EXPECT_TRUE(removeFile(name, &err)) << err;
  EXPECT_EQ(0, entries());
}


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
