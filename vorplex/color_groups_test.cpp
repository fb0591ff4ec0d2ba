#include "vorplex/color_groups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vorplex {
namespace {

constexpr int64_t kBig = int64_t{1} << 40;  // beyond the store's 32 bits

std::string text(const Segment& s) {
  return std::to_string(s.start.X) + "," + std::to_string(s.start.Y) + " " +
         std::to_string(s.end.X) + "," + std::to_string(s.end.Y);
}

std::string text(const Rgb& c) {
  return std::to_string(c.R) + "," + std::to_string(c.G) + "," +
         std::to_string(c.B);
}

// Every group as "colour: segment; segment; ...", one per line.
std::string groupsText(const ColorGroups& groups) {
  std::string out;
  for (const ColorGroups::Group& group : groups) {
    out += text(group.color()) + ":";
    for (size_t i = 0; i < group.size(); ++i)
      out += (i == 0 ? " " : "; ") + text(group[i]);
    out += "\n";
  }
  return out;
}

// The same by a plain map from colour to segments.
std::string expectedText(const std::vector<ColoredLine>& lines) {
  std::map<std::tuple<int64_t, int64_t, int64_t>, size_t> groupOf;
  std::vector<std::string> groups;
  for (const ColoredLine& l : lines) {
    const auto [it, added] =
        groupOf.try_emplace(std::tuple(l.R, l.G, l.B), groups.size());
    if (added) groups.push_back(text(Rgb{l.R, l.G, l.B}) + ":");
    std::string& group = groups[it->second];
    group += (group.back() == ':' ? " " : "; ") + text(Segment{l.Start, l.End});
  }
  std::string out;
  for (const std::string& g : groups) out += g + "\n";
  return out;
}

ColoredLine seg(int64_t x, int64_t y, int64_t r, int64_t g, int64_t b) {
  return ColoredLine{{x, y}, {x + 1, y + 2}, r, g, b};
}

TEST(ColorGroups, GroupsInTheOrderTheirColoursFirstCome) {
  const struct {
    const char* name;
    std::vector<ColoredLine> lines;
    std::string groups;
  } cases[] = {
      {"no segments", {}, ""},
      {"interleaved",
       {seg(1, 1, 9, 0, 0), seg(2, 2, 0, 0, 9), seg(3, 3, 9, 0, 0),
        seg(4, 4, 5, 5, 5), seg(5, 5, 0, 0, 9)},
       "9,0,0: 1,1 2,3; 3,3 4,5\n0,0,9: 2,2 3,4; 5,5 6,7\n5,5,5: 4,4 5,6\n"},
      // Past a byte is another colour than any of bytes it could pass for.
      {"wide beside bytes",
       {seg(1, 1, 0, 1, 0), seg(2, 2, 256, 0, 0), seg(3, 3, 0, 0, 1),
        seg(4, 4, 256, 0, 0), seg(5, 5, -1, 0, 0), seg(6, 6, 0, 1, 0),
        seg(7, 7, 65536, 0, 0)},
       "0,1,0: 1,1 2,3; 6,6 7,8\n256,0,0: 2,2 3,4; 4,4 5,6\n"
       "0,0,1: 3,3 4,5\n-1,0,0: 5,5 6,7\n65536,0,0: 7,7 8,9\n"},
      // The store keeps these segments in full, the copy by reference.
      {"corners beyond 32 and 16 bits",
       {seg(kBig, 1, 7, 7, 7), seg(40000, -32768, 7, 7, 7),
        seg(32766, -32767, 7, 7, 7), seg(-kBig, 2, 256, 0, 0)},
       "7,7,7: 1099511627776,1 1099511627777,3; 40000,-32768 40001,-32766; "
       "32766,-32767 32767,-32765\n"
       "256,0,0: -1099511627776,2 -1099511627775,4\n"},
  };
  for (const auto& c : cases) {
    ColoredLines lines;
    lines = c.lines;
    const ColorGroups groups(lines, 1);
    EXPECT_EQ(c.groups, groupsText(groups)) << c.name;
  }
}

// Many segments, more than a block of the store holds, in colours of
// every kind: few and repeated, spread over the whole of the 2^24, wide,
// and with corners the store and the copy keep in full.
TEST(ColorGroups, AgreesWithAMapOverManySegments) {
  std::vector<ColoredLine> lines;
  uint64_t s = 7;
  for (int i = 0; i < 300000; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    const auto pick = static_cast<int64_t>(s >> 33);
    int64_t r = pick & 3, g = 0, b = 1;  // a few colours, in runs and not
    switch (i % 5) {
      case 1:  // anywhere among the 2^24
        r = pick & 255, g = pick >> 8 & 255, b = pick >> 16 & 255;
        break;
      case 2:  // wide, a few hundred of them
        r = 300 + (pick & 255), g = -(pick >> 8 & 1);
        break;
      case 3:  // wide, in runs, or each its own
        if (i > 150000) {
          r = 1000, g = i / 3;
        } else if (!lines.empty() && lines.back().R > 255) {
          r = lines.back().R, g = lines.back().G, b = lines.back().B;
        }
        break;
      default:
        if (i % 7 == 0) r = lines.empty() ? 0 : lines.back().R;
        break;
    }
    const int64_t x = i % 97 == 0 ? kBig + i : i % 89 == 0 ? 40000 : i % 4000;
    lines.push_back(ColoredLine{{x, i % 3000}, {i % 1000, -x}, r, g, b});
  }
  ColoredLines store;
  store = lines;
  const ColorGroups groups(store);
  EXPECT_EQ(expectedText(lines), groupsText(groups));
}

// Kept positions lead from each group's segment back to its line: every
// line once, in file order within a group, of the group's colour.
TEST(ColorGroups, KeptPositionsLeadBackToEachLine) {
  std::vector<ColoredLine> lines;
  for (int i = 0; i < 5000; ++i)
    lines.push_back(i % 11 == 0 ? seg(kBig + i, i, 300 + i % 3, 0, 0)
                                : seg(i, -i, i % 7, 0, i % 2));
  ColoredLines store;
  store = lines;
  const ColorGroups groups(store, ColorGroups::KeepPositions::kYes);
  std::vector<int> met(lines.size(), 0);
  for (const ColorGroups::Group& group : groups) {
    for (size_t i = 0; i < group.size(); ++i) {
      const size_t at = group.position(i);
      ASSERT_LT(at, lines.size());
      ++met[at];
      const ColoredLine& l = lines[at];
      EXPECT_EQ(text(Segment{l.Start, l.End}), text(group[i])) << at;
      EXPECT_EQ(text(Rgb{l.R, l.G, l.B}), text(group.color())) << at;
      if (i > 0) EXPECT_LT(group.position(i - 1), at) << at;
    }
  }
  EXPECT_EQ(std::vector<int>(lines.size(), 1), met);
}

// A hash of wide colours that is aimed at (its seed known) gives up on a
// probe past its bound and tries another seed: the groups stay the same.
TEST(ColorGroups, WideColoursAimedAtTheSeedTakeAnother) {
  constexpr uint64_t kSeed = 42;
  constexpr size_t kColors = 100;
  // Two segments of each colour: a table of 512 slots, at most half full.
  std::vector<ColoredLine> aimed, plain;
  for (int64_t b = 1000; aimed.size() < 2 * kColors; ++b)
    if ((wideColorHash(Rgb{-1, 2, b}, kSeed) & 511) == 0)
      for (int64_t y : {1, 2}) aimed.push_back(seg(b % 997, y, -1, 2, b));
  for (int64_t b = 1000; plain.size() < 2 * kColors; ++b)
    for (int64_t y : {1, 2}) plain.push_back(seg(b % 997, y, -1, 2, b));
  // Interleaved, so that the first segments come in no sorted order.
  for (std::vector<ColoredLine>* v : {&aimed, &plain})
    std::swap((*v)[1], (*v)[2 * kColors - 2]);

  const struct {
    const char* name;
    const std::vector<ColoredLine>& lines;
    size_t seeds;
  } cases[] = {{"aimed", aimed, 2}, {"not aimed", plain, 1}};
  for (const auto& c : cases) {
    ColoredLines store;
    store = c.lines;
    const ColorGroups groups(store, kSeed);
    EXPECT_EQ(c.seeds, groups.wideColorSeeds()) << c.name;
    EXPECT_FALSE(groups.sortedWideColors()) << c.name;
    EXPECT_EQ(expectedText(c.lines), groupsText(groups)) << c.name;
  }
}

}  // namespace
}  // namespace vorplex
