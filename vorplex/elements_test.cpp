/*
 * Tests for the element text of curves, polygons and ElementList entries, and for midpoint,
 * comparing exact strings. The cases aim at the int64 extremes, values beyond 32 bits, negative
 * colours and numbers of every digit count. The written helper renders an ElementList the way a
 * document gets it, each entry through writeShape into a string-backed OutputFile that must finish
 * without error.
 */
#include "vorplex/elements.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "vorplex/records.h"

namespace vorplex {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Every entry of `list` as the document holds it.
std::string written(const ElementList& list) {
  std::string text, err;
  vp::OutputFile out(&text);
  list.forEach([&out](const Shape& shape) { writeShape(shape, &out); });
  EXPECT_TRUE(out.finish(&err)) << err;
  return text;
}

// Here midpoint(10,21) gives 15 and midpoint(100,50) gives 75; subtracting strength 5 gives 70.
TEST(CurveLine, BowsThroughTheTruncatedMidpoint) {
  EXPECT_EQ(
      "<path d=\"M 10 100 Q 15 70 21 50\" stroke=\"rgb(1,2,3)\" "
      "fill=\"none\" stroke-width=\"2\"/>",
      curveLine({10, 100}, {21, 50}, 5, 1, 2, 3));
  const struct {
    Point start, end;
    int64_t strength;
    const char* d;
  } cases[] = {
      {{-3, 0}, {0, 0}, 0, "M -3 0 Q -1 0 0 0"},
      {{0, -3}, {0, 0}, -2, "M 0 -3 Q 0 1 0 0"},
      {{kMax, kMax},
       {kMax, kMax},
       0,
       "M 9223372036854775807 9223372036854775807 Q 9223372036854775807 "
       "9223372036854775807 9223372036854775807 9223372036854775807"},
      {{kMin, kMin},
       {kMin + 1, kMin},
       1,  // my - strength wraps around
       "M -9223372036854775808 -9223372036854775808 Q -9223372036854775807 "
       "9223372036854775807 -9223372036854775807 -9223372036854775808"},
  };
  for (const auto& c : cases) {
    const std::string path = curveLine(c.start, c.end, c.strength, 0, 0, 0);
    EXPECT_EQ(std::string("<path d=\"") + c.d +
                  "\" stroke=\"rgb(0,0,0)\" fill=\"none\" stroke-width=\"2\"/>",
              path);
  }
}

// Both extremes are included to show that the sum never overflows, and that kMax with kMin gives
// 0.
TEST(Midpoint, IsExactAndTruncatesTowardZero) {
  const struct {
    int64_t a, b, mid;
  } cases[] = {
      {-3, 0, -1},          {31, 0, 15},
      {-1, 0, 0},           {1, 0, 0},
      {-1, -1, -1},         {3, -4, 0},
      {kMax, kMax, kMax},   {kMin, kMin, kMin},
      {kMax, kMin, 0},      {kMax, 1, kMax / 2 + 1},
      {kMin, -1, kMin / 2}, {kMin + 1, kMin, kMin + 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.mid, midpoint(c.a, c.b)) << c.a << " " << c.b;
}

TEST(WritePolygon, WritesTheCornersInOrder) {
  // 2^40 does not fit in 32 bits and prints as 1099511627776.
  const int64_t big = int64_t{1} << 40;
  const Point corners[4] = {{0, 0}, {big, -big}, {1, 1}, {kMin, kMax}};
  std::string text, err;
  vp::OutputFile out(&text);
  writePolygon(corners, Rgb{7, 8, -9}, &out);
  ASSERT_TRUE(out.finish(&err)) << err;
  EXPECT_EQ(
      "<polygon points=\"0,0 1099511627776,-1099511627776 1,1 "
      "-9223372036854775808,9223372036854775807\" fill=\"rgb(7,8,-9)\" "
      "stroke=\"black\" stroke-width=\"1\"/>\n",
      text);
}

TEST(ElementList, KeepsValuesBeyond32BitsExactly) {
  ElementList list;
  const int64_t big = int64_t{1} << 40;
  // The first circle sits on the int32 limits and the last square needs more than 32 bits; all
  // three entries are still counted by size().
  list.addCircle(-2147483648, 2147483647, big, Rgb{-1, 256, 0}, false);
  list.addSquare(1, 2, 3, Rgb{4, 5, 6}, true);
  list.addSquare(big, -big, 1, Rgb{7, 8, 9}, false);
  const std::string out = written(list);
  EXPECT_EQ(
      "<circle cx=\"-2147483648\" cy=\"2147483647\" r=\"1099511627776\" "
      "fill=\"none\" stroke=\"rgb(-1,256,0)\" stroke-width=\"2\"/>\n"
      "<rect x=\"1\" y=\"2\" width=\"3\" height=\"3\" fill=\"rgb(4,5,6)\" "
      "stroke=\"rgb(4,5,6)\" stroke-width=\"2\"/>\n"
      "<rect x=\"1099511627776\" y=\"-1099511627776\" width=\"1\" "
      "height=\"1\" fill=\"none\" stroke=\"rgb(7,8,9)\" "
      "stroke-width=\"2\"/>\n",
      out);
  EXPECT_EQ(3u, list.size());
}

TEST(ElementList, WritesNumbersOfEveryLength) {
  // Values on each side of every digit-count boundary, plus negatives, are all compared against
  // std::to_string.
  const int64_t values[] = {0,     7,      9,   10,    42,    99,
                            100,   505,    999, 1000,  4096,  9999,
                            10000, 123456, -1,  -9999, -10000};
  for (const int64_t v : values) {
    ElementList list;
    list.addSquare(v, v, v, Rgb{v, v, v}, true);
    const std::string out = written(list);
    const std::string n = std::to_string(v);
    const std::string rgb = "rgb(" + n + "," + n + "," + n + ")";
    EXPECT_EQ("<rect x=\"" + n + "\" y=\"" + n + "\" width=\"" + n +
                  "\" height=\"" + n + "\" fill=\"" + rgb + "\" stroke=\"" +
                  rgb + "\" stroke-width=\"2\"/>\n",
              out);
  }
}

}  // namespace
}  // namespace vorplex
