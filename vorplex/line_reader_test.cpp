/*
 * Tests LineReader through in-memory input: where lines split and which carriage returns are
 * dropped, the exact length limit with and without a line end, how many lines it counts before
 * ending or stopping, and that a failed read is reported as such. linesOf collects what next()
 * hands out and ends its list with the error text, so each case compares a single vector.
 */
#include "vorplex/line_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorplex {
namespace {

// The lines of `text`, then "!<error>" when reading stops at an error.
std::vector<std::string> linesOf(const std::string& text) {
  LineReader reader;
  reader.openMemory(text);
  std::vector<std::string> lines;
  std::string_view line;
  std::string err;
  for (;;) {
    const LineReader::Result r = reader.next(&line, &err);
    if (r == LineReader::Result::kEnd) return lines;
    if (r == LineReader::Result::kTooLong ||
        r == LineReader::Result::kReadFailed) {
      // kTooLong and kReadFailed both end the list, so a line after the error never shows up.
      lines.push_back("!" + err);
      return lines;
    }
    lines.emplace_back(line);
  }
}

using Lines = std::vector<std::string>;

TEST(LineReader, SplitsAtLineFeedsAndDropsOneCarriageReturn) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"a\rb\n", {"a\rb"}},
      {"a\r", {"a"}},
      {"\n\n", {"", ""}},
  };
  // The text is printed on failure to tell the cases apart.
  for (const auto& c : cases) EXPECT_EQ(c.lines, linesOf(c.text)) << c.text;
}

TEST(LineReader, HoldsLinesUpToTheLimitExactly) {
  // 65,535 bytes plus the line feed is exactly kMaxLine, the largest line allowed.
  const std::string fits(65535, 'x');
  const std::string tooLong =
      "!line 2 is too long: a line may hold at most 65536 bytes with its "
      "line end";
  EXPECT_EQ((Lines{"a", fits}), linesOf("a\n" + fits + "\n"));
  EXPECT_EQ((Lines{"a", fits}), linesOf("a\n" + fits));
  // 65,534 bytes with CR LF also make 65,536, so the carriage return counts toward the limit.
  EXPECT_EQ((Lines{"a", fits.substr(1)}),
            linesOf("a\n" + fits.substr(1) + "\r\n"));
  EXPECT_EQ((Lines{"a", tooLong}), linesOf("a\n" + fits + "x\n"));
  EXPECT_EQ((Lines{"a", tooLong}), linesOf("a\n" + fits + "x"));
  // 65,535 bytes, a carriage return and a line feed make 65,537: one byte over.
  EXPECT_EQ((Lines{"a", tooLong}), linesOf("a\n" + fits + "\r\n"));
}

TEST(LineReader, CountsTheLinesItHandedOut) {
  // kMaxLine bytes with no line end: too long even as a last line, whose limit is 65,535.
  const std::string tooLong(LineReader::kMaxLine, 'x');
  const struct {
    std::string text;
    LineReader::Result last;
    int64_t count;
  } cases[] = {
      {"", LineReader::Result::kEnd, 0},
      {"a\nb", LineReader::Result::kEnd, 2},
      {"a\n\n\n", LineReader::Result::kEnd, 3},
      {tooLong, LineReader::Result::kTooLong, 0},
      {"a\nb\n" + tooLong + "\nc\n", LineReader::Result::kTooLong, 2},
  };
  for (const auto& c : cases) {
    LineReader reader;
    reader.openMemory(c.text);
    std::string_view line;
    std::string err;
    LineReader::Result r;
    // Drains the reader; only the result that ends the loop and the count are checked.
    while ((r = reader.next(&line, &err)) == LineReader::Result::kLine) {
    }
    EXPECT_EQ(c.last, r) << c.text.substr(0, 20);
    EXPECT_EQ(c.count, reader.lineNumber()) << c.text.substr(0, 20);
  }
}

TEST(LineReader, TellsAFailedReadFromALineTooLong) {
#ifdef _WIN32
  GTEST_SKIP() << "a directory does not open on Windows";
#endif
  // A directory opens for reading on POSIX systems; every read fails.
  const std::string dir = ::testing::TempDir() + "line_reader_dir";
  // A directory that already exists from an earlier run is kept as it is.
  std::filesystem::create_directories(dir);
  LineReader reader;
  std::string err;
  ASSERT_TRUE(reader.open(dir, &err)) << err;
  std::string_view line;
  EXPECT_EQ(LineReader::Result::kReadFailed, reader.next(&line, &err));
  // The read error names the operation and the path, followed by the system's reason.
  EXPECT_EQ("read " + dir + ": Is a directory", err);
  // Nothing was handed out before the failure, so the count stays 0.
  EXPECT_EQ(0, reader.lineNumber());
}

}  // namespace
}  // namespace vorplex
