#include "lint/segment_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vplint {
namespace {

// Lines one after another, with gaps of every size, repeated runs and
// lone segments, more of them than a block of runs holds.
TEST(SegmentLines, GivesBackTheLineOfEverySegment) {
  const struct {
    const char* name;
    int64_t (*gap)(int64_t i);  // lines from segment i - 1 to i
  } cases[] = {
      {"one a line", [](int64_t) -> int64_t { return 1; }},
      {"a comment between each", [](int64_t) -> int64_t { return 2; }},
      {"now and then a gap",
       [](int64_t i) -> int64_t { return i % 1000 == 0 ? 1 + i % 7 : 1; }},
      {"gaps of every size",
       [](int64_t i) -> int64_t { return 1 + i * 7919 % 13; }},
      {"past 32 bits",
       [](int64_t i) -> int64_t { return i == 5 ? int64_t{1} << 40 : 1; }},
  };
  for (const auto& c : cases) {
    SegmentLines lines;
    std::vector<int64_t> expected;
    int64_t line = 3;
    for (int64_t i = 0; i < 300000; ++i) {
      if (i > 0) line += c.gap(i);
      lines.push_back(line);
      expected.push_back(line);
    }
    ASSERT_EQ(expected.size(), lines.size()) << c.name;
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(expected[i], lines[i]) << c.name << ", segment " << i;
    // Out of order too: backwards, and leaps both ways.
    for (size_t i = expected.size(); i-- > 0;)
      ASSERT_EQ(expected[i], lines[i]) << c.name << ", back at " << i;
    for (size_t k = 0; k < 1000; ++k) {
      const size_t i = k * 7919 % expected.size();
      ASSERT_EQ(expected[i], lines[i]) << c.name << ", leap to " << i;
    }
  }
}

}  // namespace
}  // namespace vplint
