#include "vorplex/records.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vorplex {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kWordMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kWordMax = std::numeric_limits<int32_t>::max();

std::string text(const ColoredLine& l) {
  return std::to_string(l.Start.X) + "," + std::to_string(l.Start.Y) + " " +
         std::to_string(l.End.X) + "," + std::to_string(l.End.Y) + " " +
         std::to_string(l.R) + "," + std::to_string(l.G) + "," +
         std::to_string(l.B);
}

std::string text(const Shape& s) {
  return std::string(s.circle ? "circle " : "square ") +
         (s.filled ? "filled " : "") + std::to_string(s.x) + "," +
         std::to_string(s.y) + " " + std::to_string(s.size) + " " +
         std::to_string(s.color.R) + "," + std::to_string(s.color.G) + "," +
         std::to_string(s.color.B);
}

TEST(FitsWords, LeavesTheEscapeWordFree) {
  const struct {
    int64_t value;
    bool fits;
  } cases[] = {
      {0, true},         {kWordMax, true},      {kWordMin + 1, true},
      {kWordMin, false}, {kWordMax + 1, false}, {kMin, false},
      {kMax, false},
  };
  for (const auto& c : cases) {
    const int64_t values[] = {1, c.value, 2};
    EXPECT_EQ(c.fits, fitsWords(values, 3)) << c.value;
  }
}

// Segments of every kind of value, more of them than fill a block, so that
// blocks end and begin between narrow and wide records alike.
TEST(ColoredLines, GivesBackEverySegmentExactly) {
  const int64_t samples[] = {
      0, -1, 7, kWordMax, kWordMin, kWordMin + 1, kMax, kMin, int64_t{1} << 40};
  std::vector<ColoredLine> lines;
  for (int i = 0; i < 200000; ++i) {
    const int64_t a = samples[i % 9], b = samples[i / 9 % 9];
    // Mostly narrow, now and then a coordinate beyond 32 bits or a colour
    // component beyond a byte among them.
    const bool wide = i % 97 == 0;
    const int64_t green = i % 89 == 0 ? 256 : i % 83 == 0 ? -1 : 255;
    lines.push_back(ColoredLine{{i, wide ? a : i % 1000},
                                {wide ? b : -i, 3},
                                i % 256,
                                wide ? kMin : green,
                                i % 7});
  }
  ColoredLines store;
  store = lines;
  ASSERT_EQ(lines.size(), store.size());
  for (size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(text(lines[i]), text(store[i])) << "segment " << i;
  size_t i = 0;
  for (const ColoredLine& l : store) ASSERT_EQ(text(lines[i++]), text(l));
  EXPECT_EQ(lines.size(), i);
  EXPECT_TRUE(ColoredLines().empty());
}

// Colours past a byte are listed once a run: runs of one, runs of many,
// a colour back again after another, more of them than a list's block
// holds, beside byte colours and segments kept in full.
TEST(ColoredLines, GivesBackWideColoursInRunsAndAlone) {
  std::vector<ColoredLine> lines;
  for (int i = 0; i < 300000; ++i) {
    const int64_t run = i < 100000 ? i : i / 7;  // alone, then runs of 7
    const int64_t red = i % 11 == 0 ? 5 : 1000 + run % 2;  // now a byte
    const int64_t x = i % 13 == 0 ? kMax : i;               // or in full
    lines.push_back(ColoredLine{{x, 1}, {2, -i}, red, kMin + run, i % 5});
  }
  ColoredLines store;
  store = lines;
  ASSERT_EQ(lines.size(), store.size());
  for (size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(text(lines[i]), text(store[i])) << "segment " << i;
}

TEST(ElementList, GivesBackEveryShapeInOrder) {
  ElementList list;
  std::vector<std::string> expected;
  for (int i = 0; i < 300000; ++i) {
    const int64_t big = i % 50 == 0 ? kMin + i : i;  // now and then wide
    const Rgb color{i % 256, -i, big};
    if (i % 2 == 0) {
      list.addCircle(big, -i, i % 100, color, i % 3 == 0);
    } else {
      list.addSquare(i, big, kWordMax, color, i % 3 == 0);
    }
    expected.push_back(text(Shape{i % 2 == 0, i % 3 == 0, i % 2 == 0 ? big : i,
                                  i % 2 == 0 ? -i : big,
                                  i % 2 == 0 ? i % 100 : kWordMax, color}));
  }
  std::vector<std::string> got;
  list.forEach([&got](const Shape& s) { got.push_back(text(s)); });
  EXPECT_EQ(expected.size(), list.size());
  ASSERT_EQ(expected.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(expected[i], got[i]) << "shape " << i;
}

}  // namespace
}  // namespace vorplex
