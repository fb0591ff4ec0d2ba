#include "common/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/in_temp_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vp {
namespace {

namespace fs = std::filesystem;
using vptest::kIsADirectory;
using vptest::kNoSuchFile;

class InputFileTest : public vptest::InTempDir {};

TEST_F(InputFileTest, ReadWholeFileReportsOpenAndReadFailures) {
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

#ifndef _WIN32  // the descriptor swapped by hand, as a shell would
TEST_F(InputFileTest, ReadStandardInputReadsToTheEndOrSaysWhy) {
  const std::string bytes = std::string(200000, 's') + "\0\r\n";
  std::ofstream("in.txt", std::ios::binary) << bytes;
  const int saved = ::dup(0);
  ASSERT_LE(0, saved);
  const struct {
    const char* path;  // what standard input is
    bool reads;
    std::string result;  // the bytes, or the error
  } cases[] = {
      {"in.txt", true, bytes},
      {"/dev/null", true, ""},
      {".", false, "read standard input: " + kIsADirectory},
  };
  for (const auto& c : cases) {
    const int fd = ::open(c.path, O_RDONLY);
    ASSERT_LE(0, fd) << c.path;
    ASSERT_EQ(0, ::dup2(fd, 0));
    ::close(fd);
    FileBytes data;
    std::string err;
    const bool read = readStandardInput(&data, &err);
    EXPECT_EQ(c.reads, read) << c.path;
    EXPECT_TRUE((read ? std::string(data.view()) : err) == c.result) << c.path;
  }
  ASSERT_EQ(0, ::dup2(saved, 0));
  ::close(saved);
}
#endif

}  // namespace
}  // namespace vp
