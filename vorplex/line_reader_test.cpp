#include "vorplex/line_reader.h"

#include <gtest/gtest.h>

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
    if (r == LineReader::Result::kError) {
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
  for (const auto& c : cases) EXPECT_EQ(c.lines, linesOf(c.text)) << c.text;
}

TEST(LineReader, HoldsLinesUpToTheLimitExactly) {
  const std::string fits(65535, 'x');
  const std::string tooLong =
      "!line 2 is too long: a line may hold at most 65536 bytes with its "
      "line end";
  EXPECT_EQ((Lines{"a", fits}), linesOf("a\n" + fits + "\n"));
  EXPECT_EQ((Lines{"a", fits}), linesOf("a\n" + fits));
  EXPECT_EQ((Lines{"a", fits.substr(1)}),
            linesOf("a\n" + fits.substr(1) + "\r\n"));
  EXPECT_EQ((Lines{"a", tooLong}), linesOf("a\n" + fits + "x\n"));
  EXPECT_EQ((Lines{"a", tooLong}), linesOf("a\n" + fits + "x"));
  EXPECT_EQ((Lines{"a", tooLong}), linesOf("a\n" + fits + "\r\n"));
}

}  // namespace
}  // namespace vorplex
