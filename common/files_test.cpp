#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/input_file.h"
#include "common/output_file.h"
#include "common/replace_file.h"
#include "tests/temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include "common/win32.h"
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vp {
namespace {

namespace fs = std::filesystem;

// The system's reasons, as the error texts end.
#ifdef _WIN32
const std::string kNoSuchFile = windowsErrorText(ERROR_FILE_NOT_FOUND);
const std::string kIsADirectory = windowsErrorText(ERROR_ACCESS_DENIED);
#else
const std::string kNoSuchFile = "No such file or directory";
const std::string kIsADirectory = "Is a directory";
#endif

// Runs each test in a fresh directory, the current one while it lasts.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = vptest::makeTempDir("vpfiles");
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  static std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static long entries() {
    return static_cast<long>(std::distance(fs::directory_iterator("."), {}));
  }
  fs::path old_, dir_;
};

TEST_F(FilesTest, ReadWholeFileReportsOpenAndReadFailures) {
  FileBytes data;
  std::string err;
  EXPECT_FALSE(readWholeFile("missing.svg", &data, &err));
  EXPECT_EQ("open missing.svg: " + kNoSuchFile, err);
  fs::create_directory("dir");
  EXPECT_FALSE(readWholeFile("dir", &data, &err));
#ifdef _WIN32
  EXPECT_EQ("open dir: " + kIsADirectory, err);  // a directory cannot open
#else
  EXPECT_EQ("read dir: " + kIsADirectory, err);
#endif
  // Every byte as it is: no line end translated, no stop at a NUL or ^Z.
  const std::string bytes("a\0b\r\n\x1a\n", 7);
  std::ofstream("x.svg", std::ios::binary) << bytes;
  EXPECT_TRUE(readWholeFile("x.svg", &data, &err));
  EXPECT_EQ(bytes, data.view());
  std::ofstream("big.svg", std::ios::binary) << std::string(200000, 'b');
  EXPECT_TRUE(readWholeFile("big.svg", &data, &err));
  EXPECT_EQ(std::string(200000, 'b'), data.view());
}

TEST_F(FilesTest, WriteFileAtomicallyReplacesOrLeavesTheOldFile) {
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
#endif

TEST_F(FilesTest, OutputFileReportsTheFirstFailedWrite) {
  std::string err;
#ifndef _WIN32
  {
    // A file-size limit cuts the write off past 4 KiB (with SIGXFSZ
    // ignored, as the programs do, the write fails with EFBIG).
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
    rlimit cut = old;
    cut.rlim_cur = 4096;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &cut));
    OutputFile limited;
    const bool created = limited.create("big.svg", 0666, &err);
    limited.append(std::string(300 * 1024, 'x'));
    limited.append("tail");
    const bool finished = limited.finish(&err);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(created);
    EXPECT_FALSE(finished);
    EXPECT_EQ("write big.svg: File too large", err);
    fs::remove("big.svg");
  }
  // A FIFO or a device under the name is not even opened: opening a FIFO
  // for writing would wait for a reader.
  ASSERT_EQ(0, ::mkfifo("fifo.svg", 0666));
  ASSERT_EQ(0, ::symlink("/dev/full", "full.svg"));
  for (const char* name : {"fifo.svg", "full.svg", "/dev/null"}) {
    OutputFile device;
    EXPECT_FALSE(device.create(name, 0666, &err)) << name;
    EXPECT_EQ(std::string("open ") + name + ": Not a regular file", err);
  }
  EXPECT_TRUE(fs::is_fifo("fifo.svg"));
  fs::remove("fifo.svg");
  fs::remove("full.svg");
#endif

  // Written as given, also past the buffer, and truncated when created.
  std::ofstream("a.svg", std::ios::binary) << std::string(1000, 'o');
  OutputFile file;
  ASSERT_TRUE(file.create("a.svg", 0666, &err));
  const std::string big(300 * 1024, 'y');
  file.append("abc");
  file.push_back('\n');
  file.append(big);
  file.append("\r\n");
  ASSERT_TRUE(file.finish(&err)) << err;
  EXPECT_EQ("abc\n" + big + "\r\n", slurp("a.svg"));
  // Closed by finish(), so it can be deleted everywhere.
  EXPECT_TRUE(removeFile("a.svg", &err)) << err;

  OutputFile blocked;
  fs::create_directory("d.svg");
  EXPECT_FALSE(blocked.create("d.svg", 0666, &err));
  EXPECT_EQ("open d.svg: " + kIsADirectory, err);
}

TEST_F(FilesTest, RemoveFileNamesThePath) {
  std::string err;
  EXPECT_FALSE(removeFile("gone.svg", &err));
  EXPECT_EQ("remove gone.svg: " + kNoSuchFile, err);
}

// Names beyond ASCII reach the system as the same characters, so the
// standard library (wide calls of its own) sees the same file.
TEST_F(FilesTest, NamesAreUtf8) {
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

TEST(OutputFileInMemory, KeepsEveryByteInOrderAcrossDrains) {
  // Small appends, text formatted in place, and pieces larger than the
  // buffer, so that every way into the buffer meets a drain.
  std::string text, expected;
  OutputFile out(&text);
  const std::string big(300 * 1024, 'b');
  const std::string nearlyFull(256 * 1024 - 3, 'n');
  for (int round = 0; round < 3; ++round) {
    out.append("ab");
    expected += "ab";
    out.append(nearlyFull);
    expected += nearlyFull;
    char* room = out.room(8);  // does not fit behind the 3 bytes left
    std::memcpy(room, "in place", 8);
    out.commit(8);
    expected += "in place";
    out.append(big);
    expected += big;
    out.push_back(static_cast<char>('0' + round));
    expected += static_cast<char>('0' + round);
  }
  std::string err;
  ASSERT_TRUE(out.finish(&err)) << err;
  EXPECT_TRUE(text == expected)
      << text.size() << " bytes, expected " << expected.size();
}

}  // namespace
}  // namespace vp
