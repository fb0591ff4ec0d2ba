#include "common/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vp {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh directory, the current one while it lasts.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    std::string pattern =
        (fs::temp_directory_path() / "vpfiles.XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path old_, dir_;
};

TEST_F(FilesTest, ReadWholeFileReportsOpenAndReadFailures) {
  FileBytes data;
  std::string err;
  EXPECT_FALSE(readWholeFile("missing.svg", &data, &err));
  EXPECT_EQ("open missing.svg: No such file or directory", err);
  fs::create_directory("dir");
  EXPECT_FALSE(readWholeFile("dir", &data, &err));
  EXPECT_EQ("read dir: Is a directory", err);
  std::ofstream("x.svg", std::ios::binary) << std::string("a\0b", 3);
  EXPECT_TRUE(readWholeFile("x.svg", &data, &err));
  EXPECT_EQ(std::string("a\0b", 3), data.view());
  std::ofstream("big.svg", std::ios::binary) << std::string(200000, 'b');
  EXPECT_TRUE(readWholeFile("big.svg", &data, &err));
  EXPECT_EQ(std::string(200000, 'b'), data.view());
}

TEST_F(FilesTest, WriteFileAtomicallyReplacesOrLeavesTheOldFile) {
  std::string err;
  ::umask(022);
  ASSERT_TRUE(writeFileAtomically("out.vorplex", "new", 0666, &err)) << err;
  EXPECT_EQ("new", slurp("out.vorplex"));
  EXPECT_EQ(static_cast<fs::perms>(0644),
            fs::status("out.vorplex").permissions() & fs::perms::mask);
  // A directory in the way: the error names it and nothing else is left.
  fs::create_directory("taken.vorplex");
  EXPECT_FALSE(writeFileAtomically("taken.vorplex", "x", 0644, &err));
  EXPECT_NE(std::string::npos, err.find("taken.vorplex")) << err;
  EXPECT_EQ(3, std::distance(fs::directory_iterator("."), {}) + 1);
  if (::geteuid() != 0) {  // root writes into read-only directories anyway
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writeFileAtomically("out.vorplex", "lost", 0644, &err));
    EXPECT_EQ("new", slurp("out.vorplex"));
  }
}

TEST_F(FilesTest, WriteFileAtomicallyTakesNamesOfTheLongestLength) {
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

TEST_F(FilesTest, OutputFileReportsTheFirstFailedWrite) {
  std::string err;
  OutputFile full;
  ASSERT_TRUE(full.create("/dev/full", 0666, &err)) << err;
  full.append(std::string(300 * 1024, 'x'));
  full.append("tail");
  EXPECT_FALSE(full.finish(&err));
  EXPECT_EQ("write /dev/full: No space left on device", err);

  OutputFile file;
  ASSERT_TRUE(file.create("a.svg", 0666, &err));
  file.append("abc");
  file.push_back('\n');
  ASSERT_TRUE(file.finish(&err)) << err;
  EXPECT_EQ("abc\n", slurp("a.svg"));

  OutputFile blocked;
  fs::create_directory("d.svg");
  EXPECT_FALSE(blocked.create("d.svg", 0666, &err));
  EXPECT_EQ("open d.svg: Is a directory", err);
}

TEST_F(FilesTest, RemoveFileNamesThePath) {
  std::string err;
  EXPECT_FALSE(removeFile("gone.svg", &err));
  EXPECT_EQ("remove gone.svg: No such file or directory", err);
}

}  // namespace
}  // namespace vp
