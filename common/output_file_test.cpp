#include "common/output_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/replace_file.h"
#include "tests/in_temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vp {
namespace {

namespace fs = std::filesystem;
using vptest::kIsADirectory;
using vptest::kNoSuchFile;

class OutputFileTest : public vptest::InTempDir {};

TEST_F(OutputFileTest, OutputFileReportsTheFirstFailedWrite) {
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

#ifndef _WIN32  // the descriptor swapped by hand, as a shell would
TEST_F(OutputFileTest, WriteStandardOutputWritesAllOrSaysWhy) {
  const std::string bytes = std::string(300000, 'w') + "\0\r\n";
  std::fflush(stdout);
  const int saved = ::dup(1);
  ASSERT_LE(0, saved);
  const struct {
    const char* path;  // what standard output is
    bool writes;
    std::string error;
  } cases[] = {
      {"out.txt", true, ""},
      {"/dev/full", false, "write standard output: No space left on device"},
  };
  for (const auto& c : cases) {
    const int fd = ::open(c.path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_LE(0, fd) << c.path;
    ASSERT_EQ(1, ::dup2(fd, 1));
    ::close(fd);
    std::string err;
    const bool wrote = writeStandardOutput(bytes, &err);
    ASSERT_EQ(1, ::dup2(saved, 1));
    EXPECT_EQ(c.writes, wrote) << c.path;
    EXPECT_EQ(c.error, err) << c.path;
    if (c.writes) {
      EXPECT_TRUE(slurp(c.path) == bytes) << c.path;
    }
  }
  ::close(saved);
}
#endif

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
