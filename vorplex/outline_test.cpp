#include "vorplex/outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorplex/elements.h"

namespace vorplex {
namespace {

Point A{100, 100}, B{200, 100}, C{200, 200}, D{100, 200}, E{300, 300};

ColoredLine seg(Point s, Point e, int64_t r = 0, int64_t g = 0,
                int64_t b = 255) {
  return ColoredLine{s, e, r, g, b};
}

// The traced outlines as the elements of the document.
class TextSink : public OutlineSink {
 public:
  explicit TextSink(vp::OutputFile* out) : out_(out) {}
  void polygon(const Point (&corners)[4], Rgb color) override {
    writePolygon(corners, color, out_);
  }
  void curve(Point start, Point end, int64_t strength, Rgb color) override {
    writeCurve(start, end, strength, rgbText(color), out_);
  }

 private:
  vp::OutputFile* out_;
};

std::string assembled(std::vector<ColoredLine> lines, bool isV2 = false,
                      bool fillMode = true, int64_t strength = 5) {
  Drawing d;
  d.isV2 = isV2;
  d.fillMode = fillMode;
  d.curveStrength = strength;
  d.coloredLines = std::move(lines);
  std::string text, err;
  vp::OutputFile out(&text);
  TextSink sink(&out);
  traceOutlines(d, &sink);
  EXPECT_TRUE(out.finish(&err)) << err;
  return text;
}

std::string polygon(const char* points, const char* fill) {
  return std::string("<polygon points=\"") + points + "\" fill=\"" + fill +
         "\" stroke=\"black\" stroke-width=\"1\"/>\n";
}

std::string curves(const std::vector<ColoredLine>& lines, int64_t s = 5) {
  std::string out;
  for (const ColoredLine& l : lines)
    out += curveLine(l.Start, l.End, s, l.R, l.G, l.B) + "\n";
  return out;
}

TEST(TraceOutlines, RingWalk) {
  const std::vector<ColoredLine> ring = {seg(A, B), seg(B, C), seg(C, D),
                                         seg(D, A)};
  const std::string ringPolygon =
      polygon("100,100 100,200 200,200 200,100", "rgb(0,0,255)");
  const std::vector<ColoredLine> open = {seg(A, B), seg(B, C), seg(C, D),
                                         seg(D, E)};
  const std::vector<ColoredLine> fan = {seg(A, B), seg(A, C), seg(C, D),
                                        seg(D, E)};
  std::vector<ColoredLine> five = ring;
  five.push_back(seg(E, {400, 400}));
  const std::vector<ColoredLine> triangle = {seg(A, B), seg(B, C), seg(C, A)};
  // Corners beyond 32 bits take the store's wide records.
  const Point P{0, 0}, Q{int64_t{1} << 40, -(int64_t{1} << 40)}, R{1, 1},
      S{2, 2};
  const std::vector<ColoredLine> wide = {seg(P, Q), seg(Q, R), seg(R, S),
                                         seg(S, P)};
  // Past 16 bits, and at the edge of them: the copy in group order keeps
  // where such a segment is rather than its corners.
  const Point M{40000, -32768}, N{32767, -32767};
  const std::vector<ColoredLine> mid = {seg(P, M), seg(M, N), seg(N, S),
                                        seg(S, P)};
  const struct {
    const char* name;
    std::vector<ColoredLine> lines;
    bool isV2, fillMode;
    std::string svg;
  } cases[] = {
      {"ring, version 1, A D C B", ring, false, false, ringPolygon},
      {"ring, version 2, fill on", ring, true, true, ringPolygon},
      {"ring, version 2, fill off", ring, true, false, curves(ring)},
      {"open path", open, false, true, curves(open)},
      {"A-B then A-C, C-D, D-E", fan, false, true,
       polygon("100,100 200,200 100,200 300,300", "rgb(0,0,255)")},
      {"fifth segment dropped", five, false, true, ringPolygon},
      {"triangle", triangle, false, true, curves(triangle)},
      {"wide corners", wide, false, true,
       polygon("0,0 2,2 1,1 1099511627776,-1099511627776", "rgb(0,0,255)")},
      {"wide corners, fill off", wide, true, false, curves(wide)},
      {"corners past 16 bits", mid, false, true,
       polygon("0,0 2,2 32767,-32767 40000,-32768", "rgb(0,0,255)")},
      {"corners past 16 bits, fill off", mid, true, false, curves(mid)},
      {"nothing", {}, false, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.svg, assembled(c.lines, c.isV2, c.fillMode)) << c.name;
}

TEST(TraceOutlines, GroupsByColourInOrderOfFirstOccurrence) {
  // Interleaved colours: the blue ring still closes; red's curves come
  // after it because blue occurs first; the negative and large components
  // form a key of their own.
  const std::vector<ColoredLine> lines = {
      seg(A, B), seg({1, 1}, {2, 2}, 255, 0, 0),
      seg(B, C), seg({0, 0}, {1, 1}, -5, 0, 300),
      seg(C, D), seg({3, 3}, {4, 4}, 255, 0, 0),
      seg(D, A)};
  EXPECT_EQ(polygon("100,100 100,200 200,200 200,100", "rgb(0,0,255)") +
                curves({lines[1], lines[5]}) + curves({lines[3]}),
            assembled(lines));

  const std::vector<ColoredLine> oddRing = {
      seg(A, B, -5, 0, 300), seg(B, C, -5, 0, 300), seg(C, D, -5, 0, 300),
      seg(D, A, -5, 0, 300)};
  EXPECT_EQ(polygon("100,100 100,200 200,200 200,100", "rgb(-5,0,300)"),
            assembled(oddRing));

  // Components past a byte never pass for a colour of bytes: 256,0,0 is
  // not 0,1,0, nor 0,0,1 with 65536.
  const std::vector<ColoredLine> near = {
      seg(A, B, 0, 1, 0),     seg(B, C, 256, 0, 0), seg(C, D, 0, 1, 0),
      seg(D, A, 65536, 0, 0), seg(A, C, 0, 0, 1),   seg(C, A, 256, 0, 0)};
  EXPECT_EQ(curves({near[0], near[2]}) + curves({near[1], near[5]}) +
                curves({near[3]}) + curves({near[4]}),
            assembled(near));
}

TEST(TraceOutlines, PointsFlippedWithDifferentHeightsDoNotJoin) {
  // The ring's last segment ended at A in the file, but was flipped with
  // another canvas height: nothing leads back to A, so no polygon.
  const std::vector<ColoredLine> lines = {seg(A, B), seg(B, C), seg(C, D),
                                          seg(D, {100, 220})};
  EXPECT_EQ(curves(lines), assembled(lines));
}

TEST(TraceOutlines, CurvesUseTheDrawingsStrength) {
  const std::vector<ColoredLine> lines = {seg({0, 0}, {10, 10})};
  EXPECT_EQ(curves(lines, -7), assembled(lines, true, true, -7));
}

// A sink hears of each group before its elements; with positions kept, it
// can lead every element back to the segment it came from.
TEST(TraceOutlines, TellsEachGroupBeforeItsElements) {
  class GroupSink : public OutlineSink {
   public:
    void group(const ColorGroups::Group& g) override {
      const Rgb c = g.color();
      text += "group " + std::to_string(c.R) + "," + std::to_string(c.G) + "," +
              std::to_string(c.B) + ":";
      for (size_t i = 0; i < g.size(); ++i)
        text += " " + std::to_string(g.position(i));
      text += "\n";
    }
    void polygon(const Point (&)[4], Rgb) override { text += "polygon\n"; }
    void curve(Point, Point, int64_t, Rgb) override { text += "curve\n"; }
    std::string text;
  };
  Drawing d;
  d.coloredLines = std::vector<ColoredLine>{seg(A, B), seg(E, A, 9, 9, 9),
                                            seg(B, C), seg(C, D), seg(D, A)};
  const ColorGroups groups(d.coloredLines, ColorGroups::KeepPositions::kYes);
  GroupSink sink;
  traceOutlines(d, groups, &sink);
  EXPECT_EQ(
      "group 0,0,255: 0 2 3 4\npolygon\n"
      "group 9,9,9: 1\ncurve\n",
      sink.text);
}

}  // namespace
}  // namespace vorplex
