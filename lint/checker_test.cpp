#include "lint/checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace vplint {
namespace {

// A finding as the tests compare it: place, severity and rule.
using Place = std::tuple<int64_t, int64_t, std::string, std::string>;

std::vector<Place> places(const std::vector<Diagnostic>& findings) {
  std::vector<Place> out;
  for (const Diagnostic& d : findings)
    out.emplace_back(d.line, d.column, std::string(severityName(d.severity)),
                     std::string(rule(d.rule).name));
  return out;
}

std::string shown(const std::vector<Diagnostic>& findings) {
  std::string text;
  for (const Diagnostic& d : findings) text += formatDiagnostic("f", d) + "\n";
  return text;
}

// The faults of a hand-written drawing, each on a line of its own.
TEST(CheckDrawing, FindsEachPlantedFaultOnItsLine) {
  const std::string drawing =
      "VPFILE VERSION 2\n"       // 1
      "VPCIRCLE 330, 240, 30\n"  // 2: two blanks after commas
      "150.5,20,30,40\n"         // 3: a fraction
      "VPSQAURE 10,10,5\n"       // 4: a misspelt keyword
      "VPRESDEFINEY 600\n"       // 5: after shapes
      "VPMARGIN 5\n"             // 6: one value short
      "VPFILL yes\n"             // 7: neither ON nor OFF
      "VPTXT.Top Hello\n"        // 8: no apostrophes
      "10,20,30,40..255,0\n"     // 9: two colour values
      "VPFONTSIZE 12pt\n"        // 10: a unit
      "1,2,3\n"                  // 11: three values
      "\n"                       // 12: blank: nothing said
      "VPCIRCLE\t1,2,3\n"        // 13: no blank
      "VPEXIT\n"                 // 14
      "after\n";                 // 15
  const std::vector<Diagnostic> got = checkDrawing(drawing);
  const std::vector<Place> want = {
      {2, 14, "warning", "read-as-zero"}, {2, 19, "warning", "read-as-zero"},
      {3, 1, "warning", "read-as-zero"},  {4, 1, "warning", "unknown-keyword"},
      {5, 1, "note", "before-height"},    {6, 1, "warning", "field-count"},
      {7, 8, "warning", "fill-value"},    {8, 1, "warning", "caption-quotes"},
      {9, 14, "warning", "color-suffix"}, {10, 12, "warning", "unit-suffix"},
      {11, 1, "warning", "field-count"},  {13, 1, "warning", "shape-form"},
      {15, 1, "note", "after-exit"},
  };
  EXPECT_EQ(want, places(got)) << shown(got);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ("` 240`: a blank before the digits; y reads as 0", got[0].message);
  EXPECT_EQ(
      "`VPSQAURE`: did you mean `VPSQUARE`? The line is read as a "
      "segment line and passed over",
      got[3].message);
}

TEST(CheckDrawing, SaysNothingOnACleanDrawing) {
  const char* const cases[] = {
      "VPFILE VERSION 2\nVPRESDEFINEY 600\nVPFILL ON\n"
      "VPCIRCLE 480,300,60..30,120,200\nVPSQUARE 60,80,90\n"
      "VPTXT.Top 'It''s here'\n\n"
      "100,240,260,240..40,160,40\n260,240,260,380..40,160,40\n"
      "260,380,100,380..40,160,40\n100,380,100,240..40,160,40\n"
      "1,2,3,4..0,0,255\nVPTXT.Bottom ''\nVPTXT.Bottom 'Gr\xC3\xBC\xC3\x9F"
      "e'\n"
      "VPTXT.Top 'It''s here'\nVPEXIT\n",
      "VORPLEX FILE FORMAT V1\r\nVPCURVE -3\r\n1,2,3,4\r\n",
  };
  for (const char* c : cases) {
    const std::vector<Diagnostic> got = checkDrawing(c);
    EXPECT_TRUE(got.empty()) << c << "\n" << shown(got);
  }
}

// What changes the picture while the renderer reports success: each named
// at the culprit's own column, with its plain name.
TEST(CheckDrawing, NamesWhatChangesThePicture) {
  const struct {
    std::string body;  // behind a version 2 header
    Place want;        // on line 2, or the line given
    const char* says;  // a part of the message
  } cases[] = {
      {"VPTXT.Top 'Gr\xFC\xDF"
       "e'",
       {2, 14, "warning", "caption-encoding"},
       "the byte \\xfc"},
      {"VPTXT.Top 'One'\nVPTXT.Top 'Two'",
       {3, 1, "warning", "caption-replaced"},
       "replaces the one of line 2 (`One`)"},
      {"VPRESDEFINEX 0", {2, 14, "warning", "canvas-size"}, "a width of 0"},
      {"VPRESDEFINEY -5", {2, 14, "warning", "canvas-size"}, "a height of -5"},
      {"VPCIRCLE 100,100,-40",
       {2, 18, "warning", "negative-size"},
       "a radius of -40"},
      {"VPSQUARE 1,2,0..1,2,3",
       {2, 14, "warning", "negative-size"},
       "a side of 0"},
      {"1,2,3,4..300,0,-1",
       {2, 10, "warning", "color-range"},
       "SVG draws it as rgb(255,0,0)"},
      {"VPCIRCLE 1,2,3..0,0,256",
       {2, 17, "warning", "color-range"},
       "rgb(0,0,256)"},
      {"1,2,3,4..5,6,7..8,9,9",
       {2, 15, "warning", "extra-suffix"},
       "`..8,9,9`: what follows a second `..` is not read"},
      {"VPSQUARE 1,2,3..4,5,6..", {2, 22, "warning", "extra-suffix"}, "`..`"},
      {"10,10,100,100;255,0,0",
       {2, 14, "warning", "field-count"},
       "`;` where `..` is expected before the colour"},
      {"VPCIRCLE 100;100;40",
       {2, 13, "warning", "field-count"},
       "`;` where `,` is expected"},
      {"1\t2\t3\t4",
       {2, 2, "warning", "field-count"},
       "a tab (`\\t`) where `,` is expected"},
      {"1,2,3;4,5",
       {2, 6, "warning", "read-as-zero"},
       "`;` where `,` is expected in `3;4`; x2 reads as 0"},
      {"VPMARGIN 5,5",
       {2, 11, "warning", "field-count"},
       "`,` where a blank is expected"},
      {"VPTXT.Top \"Nord\"",
       {2, 11, "warning", "caption-quotes"},
       "a double quote, not an apostrophe"},
      {"VPTXT.Bottom \xE2\x80\x9CNord\xE2\x80\x9D",
       {2, 14, "warning", "caption-quotes"},
       "a curly double quote"},
      {"VPTXT.Top \xE2\x80\x98Nord\xE2\x80\x99",
       {2, 11, "warning", "caption-quotes"},
       "a curly quote, not an apostrophe"},
      // Out of range on the reader's quick path as on its general one.
      {"1,2,3,99999999999999999999",
       {2, 7, "warning", "out-of-range"},
       "y2 reads as 9223372036854775807"},
      {"1,2,3,4..1,2,-99999999999999999999",
       {2, 14, "warning", "out-of-range"},
       "blue reads as -9223372036854775808"},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got =
        checkDrawing("VPFILE VERSION 2\n" + c.body + "\n");
    ASSERT_EQ(std::vector<Place>{c.want}, places(got)) << c.body << "\n"
                                                       << shown(got);
    EXPECT_NE(std::string::npos, got[0].message.find(c.says)) << c.body << "\n"
                                                              << shown(got);
  }
}

// A first line too long to read is the first line, not the second.
TEST(CheckDrawing, PlacesAnUnreadableFirstLineOnLineOne) {
  const std::vector<Diagnostic> got =
      checkDrawing(std::string(70000, 'x') + "\n1,2,3,4\n");
  EXPECT_EQ(std::vector<Place>({{1, 1, "error", "line-length"}}), places(got))
      << shown(got);
}

// Columns count the bytes of the line as written, before trimming.
TEST(CheckDrawing, PlacesFindingsInTheLineAsWritten) {
  const struct {
    std::string line;
    int64_t column;
  } cases[] = {
      {"VPCIRCLE 330, 240,30", 14},         {"  \tVPCIRCLE 330, 240,30", 17},
      {"\xC2\xA0VPCIRCLE 330, 240,30", 16},  // U+00A0 is two bytes
      {"VPCIRCLE 330, 240,30\r", 14},       {"1,2,3,4..1,x,3", 12},
      {"VPMARGIN 5  \t  1e3", 16},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got =
        checkDrawing("VPFILE VERSION 2\n" + c.line + "\n");
    ASSERT_EQ(1u, got.size()) << c.line << "\n" << shown(got);
    EXPECT_EQ(2, got[0].line) << c.line;
    EXPECT_EQ(c.column, got[0].column) << c.line;
  }
}

TEST(CheckDrawing, ReportsWhatStopsTheRenderer) {
  const struct {
    std::string text;
    Place want;
  } cases[] = {
      {"", {1, 1, "error", "empty-file"}},
      {"\xEF\xBB\xBFVPFILE VERSION 2\n", {1, 1, "error", "header"}},
      {"VPFILE VERSION 2 \n", {1, 1, "error", "header"}},
      {"VPFILE VERSION 2\n1,2,3,4\n" + std::string(70000, 'x') + "\n",
       {3, 1, "error", "line-length"}},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got = checkDrawing(c.text);
    EXPECT_EQ(std::vector<Place>{c.want}, places(got)) << shown(got);
  }
}

TEST(CheckDrawing, TellsOfKeywordsAstray) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"VORPLEX FILE FORMAT V1\nVPFILL ON\n",
       "`VPFILL` is a VERSION 2 keyword; in this VERSION 1 file the line is "
       "read as a segment line and passed over"},
      {"VORPLEX FILE FORMAT V1\nVPCIRCLE 1,2,3,4\n",
       "`VPCIRCLE` is a VERSION 2 keyword; in this VERSION 1 file the line is "
       "read as a segment line, which draws a segment"},
      {"VPFILE VERSION 2\nvpcircle 1,2,3\n",
       "`vpcircle`: did you mean `VPCIRCLE`? The line is read as a segment "
       "line and passed over"},
      {"VPFILE VERSION 2\n# the roof\n",
       "drawings have no comments: the line is read as a segment line and "
       "passed over"},
      {"VPFILE VERSION 2\nVPEXIT now\n",
       "`VPEXIT` ends the drawing only alone on its line; this one is read as "
       "a segment line and passed over"},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got = checkDrawing(c.text);
    ASSERT_EQ(1u, got.size()) << c.text << "\n" << shown(got);
    EXPECT_EQ(c.message, got[0].message) << c.text;
    EXPECT_EQ(2, got[0].line) << c.text;
  }
}

// The notes that need outline assembly's view of the colour groups.
TEST(CheckDrawing, NotesRingsThatDoNotFill) {
  const std::string ring =
      "100,100,200,100..0,0,255\n200,100,200,200..0,0,255\n"
      "200,200,100,200..0,0,255\n100,200,100,100..0,0,255\n";
  const struct {
    std::string text;
    std::vector<Place> want;
  } cases[] = {
      // Fill mode off at the end of a version 2 file: curves.
      {"VPFILE VERSION 2\n" + ring, {{2, 1, "note", "ring-not-filled"}}},
      {"VPFILE VERSION 2\nVPFILL ON\n" + ring + "VPFILL OFF\n",
       {{3, 1, "note", "ring-not-filled"}}},
      {"VPFILE VERSION 2\n" + ring + "VPFILL ON\n", {}},
      {"VORPLEX FILE FORMAT V1\n" + ring, {}},
      // A closed triangle never fills; an open one is no surprise.
      {"VORPLEX FILE FORMAT V1\n0,0,10,0\n10,0,5,9\n5,9,0,0\n",
       {{2, 1, "note", "group-of-three"}}},
      {"VORPLEX FILE FORMAT V1\n0,0,10,0\n10,0,5,9\n5,9,1,1\n", {}},
      // The fifth segment of a ring's colour is no edge: not drawn.
      {"VORPLEX FILE FORMAT V1\n" + ring + "7,7,8,8..0,0,255\n",
       {{6, 1, "note", "polygon-edges"}}},
      // A first segment whose end takes no part in the walk.
      {"VORPLEX FILE FORMAT V1\n0,0,50,50\n0,0,10,0\n10,0,10,10\n10,10,0,10\n",
       {{2, 1, "note", "polygon-edges"}}},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got = checkDrawing(c.text);
    EXPECT_EQ(c.want, places(got)) << c.text << "\n" << shown(got);
  }
}

TEST(CheckBytes, ChoosesTheReaderByTheName) {
  EXPECT_TRUE(isSvgName("a.svg"));
  EXPECT_TRUE(isSvgName("dir/Plan.SVG"));
  EXPECT_TRUE(isSvgName(".svg"));
  EXPECT_FALSE(isSvgName("a.svgz"));
  EXPECT_FALSE(isSvgName("svg"));
  EXPECT_FALSE(isSvgName("a.vorplex"));
  // A drawing's findings for a drawing's name.
  EXPECT_EQ(1u, checkBytes("", "empty.vorplex").size());
}

}  // namespace
}  // namespace vplint

namespace vplint {
namespace {

TEST(CheckSvg, FindsWhatTheImportLosesWhereItIsWritten) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\"\n"                        // 1
      "     width=\"16px\" height=\"120mm\">\n"                            // 2
      "<circle cx=\"10\" cy=\"20\" r=\"5\" stroke=\"red\"/>\n"             // 3
      "<path d=\"M 1 2 C 1 2 3 4 5 6\" stroke=\"rgb(1,2,3)\"/>\n"          // 4
      "<text y=\"10\"><tspan>Title</tspan></text>\n"                       // 5
      "<g transform=\"scale(2)\"><line x1=\"1\" stroke=\"black\"/></g>\n"  // 6
      "<rect x=\"1.5\" width=\"50%\" height=\"3\" "                        // 7
      "style=\"stroke:#00f\"/>\n"
      "<polygon points=\"1 2 3 4\" fill=\"rgb(1,2,3)\"/>\n"  // 8
      "<text y=\"1\">A</text><text y=\"2\">B</text>\n"       // 9
      "<ellipse rx=\"1\"/>\n"                                // 10
      "  <circle r=\"1\"></rect>\n"           // 11: expat points at the name
      "<circle r=\"9\" stroke=\"#zzz\"/>\n";  // 12: lost
  const std::vector<Diagnostic> got = checkSvg(svg);
  const std::vector<Place> want = {
      {2, 6, "warning", "unit-suffix"},
      {2, 19, "warning", "unit-suffix"},
      {3, 31, "warning", "color-format"},
      {4, 7, "warning", "path-command"},
      {5, 1, "warning", "caption-place"},
      {5, 1, "note", "caption-rule"},
      {5, 1, "warning", "text-child"},
      {5, 1, "warning", "caption-replaced"},
      {6, 4, "warning", "nested-transform"},
      {6, 25, "note", "line-as-curve"},
      {7, 7, "warning", "read-as-zero"},
      {7, 15, "warning", "unit-suffix"},
      {7, 38, "warning", "color-format"},
      {7, 1, "warning", "no-size"},
      {8, 10, "note", "polygon-ring"},
      {8, 10, "warning", "polygon-points"},
      {9, 1, "warning", "caption-place"},
      {9, 1, "warning", "caption-replaced"},
      {9, 21, "warning", "caption-place"},
      {10, 1, "warning", "unread-element"},
      {11, 3, "warning", "no-stroke"},
      {11, 19, "error", "xml-error"},
  };
  std::vector<Place> sortedWant = want;
  std::stable_sort(sortedWant.begin(), sortedWant.end(),
                   [](const Place& a, const Place& b) {
                     return std::get<0>(a) != std::get<0>(b)
                                ? std::get<0>(a) < std::get<0>(b)
                                : std::get<1>(a) < std::get<1>(b);
                   });
  EXPECT_EQ(sortedWant, places(got)) << shown(got);
}

// What the renderer writes with its default settings comes back but for
// the losses every such document has, each told once as a note.
TEST(CheckSvg, WarnsOfNothingOnTheRenderersOwnDocument) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" "
      "height=\"480\">\n"
      "<rect width=\"640\" height=\"480\" fill=\"white\"/>\n"
      "<line x1=\"0\" y1=\"48\" x2=\"640\" y2=\"48\" stroke=\"black\" "
      "stroke-width=\"1\"/>\n"
      "<text x=\"10\" y=\"36\" font-size=\"16\" fill=\"black\">Plan &amp; "
      "pond</text>\n"
      "<circle cx=\"480\" cy=\"180\" r=\"60\" fill=\"rgb(30,120,200)\" "
      "stroke=\"rgb(30,120,200)\" stroke-width=\"2\"/>\n"
      "<rect x=\"200\" y=\"310\" width=\"90\" height=\"90\" fill=\"none\" "
      "stroke=\"rgb(90,90,90)\" stroke-width=\"2\"/>\n"
      "<polygon points=\"100,240 100,100 260,100 260,240\" "
      "fill=\"rgb(40,160,40)\" stroke=\"black\" stroke-width=\"1\"/>\n"
      "<path d=\"M 320 360 Q 460 355 600 360\" stroke=\"rgb(200,40,40)\" "
      "fill=\"none\" stroke-width=\"2\"/>\n"
      "<line x1=\"0\" y1=\"440\" x2=\"640\" y2=\"440\" stroke=\"black\" "
      "stroke-width=\"1\"/>\n"
      "<text x=\"10\" y=\"460\" font-size=\"16\" fill=\"black\">North"
      "</text>\n"
      "<polygon points=\"1,2 3,4 5,6 7,8\" fill=\"rgb(1,1,1)\" "
      "stroke=\"black\" stroke-width=\"1\"/>\n"
      "</svg>\n";
  const std::vector<Diagnostic> got = checkSvg(svg);
  const std::vector<Place> want = {{3, 1, "note", "line-as-curve"},
                                   {4, 1, "note", "caption-rule"},
                                   {7, 10, "note", "polygon-ring"}};
  EXPECT_EQ(want, places(got)) << shown(got);
}

// Each loss once, where it is caused, and none where the picture keeps.
TEST(CheckSvg, NamesEachLossOnceAtItsCause) {
  const struct {
    std::string body;  // inside an <svg> of 200 by 150
    std::vector<Place> want;
  } cases[] = {
      {"<g opacity=\"0.5\"><circle cx=\"5\" cy=\"5\" r=\"2\" fill=\"none\" "
       "stroke=\"rgb(1,2,3)\"/><circle cx=\"9\" cy=\"9\" r=\"2\" "
       "fill=\"none\" stroke=\"rgb(1,2,3)\"/></g>",
       {{2, 4, "warning", "opacity"}}},
      {"<g stroke=\"rgb(0,0,9)\"><rect width=\"9\" height=\"9\" "
       "fill=\"none\"/><rect x=\"20\" width=\"9\" height=\"9\" "
       "fill=\"none\"/></g>",
       {{2, 4, "warning", "inherited-style"}}},
      {"<rect x=\"1\" width=\"9\" height=\"9\" fill=\"rgb(1,2,3)\" "
       "stroke=\"rgb(1,2,3)\" stroke-width=\"2\"/>"
       "<rect width=\"200\" height=\"150\" fill=\"white\"/>",
       {{2, 90, "warning", "hidden-content"}}},
      {"<rect width=\"200\" height=\"150\" fill=\"white\"/>"
       "<circle cx=\"9\" cy=\"9\" r=\"5\" fill=\"red\" stroke=\"red\"/>",
       {{2, 85, "warning", "color-format"}}},
  };
  for (const auto& c : cases) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" "
        "height=\"150\">\n" +
        c.body + "\n</svg>\n";
    const std::vector<Diagnostic> got = checkSvg(svg);
    EXPECT_EQ(c.want, places(got)) << c.body << "\n" << shown(got);
  }
  // A viewBox that maps one unit to one pixel changes nothing.
  for (const char* size :
       {"width=\"16px\" height=\"16px\"", "width=\"16\" height=\"16\""}) {
    const std::vector<Diagnostic> got =
        checkSvg(std::string("<svg ") + size + " viewBox=\"0 0 16 16\"/>");
    for (const Diagnostic& d : got)
      EXPECT_NE("viewbox", rule(d.rule).name) << size << "\n" << shown(got);
  }
}

// A canvas at the end of the range: the bottom caption's place wraps as
// the writer's does (vorplex writes y="9223372036854775788" for it).
TEST(CheckSvg, PlacesTheBottomCaptionOfTheLowestCanvasAsTheWriterDoes) {
  const std::vector<Diagnostic> got = checkSvg(
      "<svg width=\"100\" height=\"-9223372036854775808\">\n"
      "<text x=\"10\" y=\"0\">Hi</text></svg>");
  ASSERT_FALSE(got.empty());
  EXPECT_EQ("caption-place", rule(got[0].rule).name) << shown(got);
  EXPECT_NE(std::string::npos,
            got[0].message.find("drawn at y=9223372036854775788,"))
      << shown(got);
}

// Columns are bytes, also behind a character of two.
TEST(CheckSvg, CountsColumnsInBytes) {
  const std::vector<Diagnostic> got =
      checkSvg("<svg>\n<!--\xC3\xA9--><circle\n  r=\"x\"/></svg>");
  const std::vector<Place> want = {{2, 10, "warning", "no-size"},
                                   {3, 3, "warning", "read-as-zero"}};
  EXPECT_EQ(want, places(got)) << shown(got);
}

TEST(CheckSvg, PlacesTheStopOfTheReader) {
  const struct {
    std::string text;
    Place want;
  } cases[] = {
      {"<svg>\n  <a></b>\n</svg>", {2, 8, "error", "xml-error"}},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><svg/>",
       {1, 1, "error", "xml-error"}},
      {std::string("\xFF\xFE<\0s\0", 6), {1, 1, "error", "xml-error"}},
      {"<svg>\r\n\r\n<x a=1/></svg>", {3, 6, "error", "xml-error"}},
      {"", {1, 1, "error", "xml-error"}},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got = checkSvg(c.text);
    EXPECT_EQ(std::vector<Place>{c.want}, places(got)) << c.text << "\n"
                                                       << shown(got);
  }
}

// A number beyond the range is reported wherever it stands, in the plain
// form the reader takes in one pass as in any other.
TEST(CheckDrawing, ReportsNumbersBeyondTheRangeInEveryForm) {
  const struct {
    const char* line;
    int64_t column;
  } cases[] = {
      {"99999999999999999999,1,2,3", 1},
      {"1,2,3,-99999999999999999999", 7},
      {"1,2,3,4..1,2,99999999999999999999", 14},
      {"VPCIRCLE 1,99999999999999999999,3", 12},
      {"VPSQUARE 1,2,3..99999999999999999999,0,0", 17},
      {"99999999999999999999,1,2,3..1, 2,3", 1},  // the general rules
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got =
        checkDrawing(std::string("VPFILE VERSION 2\n") + c.line + "\n");
    ASSERT_FALSE(got.empty()) << c.line;
    EXPECT_EQ(2, got[0].line) << c.line;
    EXPECT_EQ(c.column, got[0].column) << c.line << "\n" << shown(got);
    EXPECT_EQ(RuleId::kOutOfRange, got[0].rule) << c.line << "\n" << shown(got);
  }
}

// `n` copies of `element`, one a line, in an svg element.
std::string svgOf(const std::vector<std::pair<int, std::string>>& parts) {
  std::string svg = "<svg width=\"100\" height=\"100\">\n";
  for (const auto& [n, element] : parts)
    for (int i = 0; i < n; ++i) svg += element + "\n";
  return svg + "</svg>\n";
}

// When the import keeps fewer than half of the elements that draw, one
// finding before all others says so, with the counts and the rules of the
// lost elements' own findings, most first.
TEST(CheckSvg, SaysFirstWhenMostOfThePictureIsLost) {
  const std::string kPath = "<path d=\"M10,10 C 1 2 3 4 5 6\"/>";
  const std::string kLine = "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>";
  const std::string kEllipse = "<ellipse rx=\"3\" ry=\"4\"/>";
  const struct {
    std::vector<std::pair<int, std::string>> parts;
    const char* want;  // the first finding's message, or "" for none
  } cases[] = {
      {{{3700 - 12 - 5, kPath}, {5, kEllipse}, {12, kLine}},
       "svg2vorplex keeps 12 of 3,700 elements that draw: 3,683 `<path>` "
       "(path-command: path data that gives no segment), 5 `<ellipse>` "
       "(unread-element: an element that draws but is not imported)"},
      {{{2, kEllipse}, {1, "<rect width=\"0\" height=\"1\"/>"}},
       "svg2vorplex keeps 0 of 3 elements that draw: 2 `<ellipse>` "
       "(unread-element: an element that draws but is not imported), 1 "
       "`<rect>` (no-size: a rect or circle of size 0 or less)"},
      // A path whose commands give no segment and no finding either (a
      // lone move) is lost with nothing written.
      {{{3, "<path d=\"M 1 2\"/>"}, {1, kLine}},
       "svg2vorplex keeps 1 of 4 elements that draw: 3 `<path>` with "
       "nothing written"},
      // Half kept, or fewer than three lost: no such finding.
      {{{4, kPath}, {4, kLine}}, ""},
      {{{2, kEllipse}}, ""},
      {{{1, "<text y=\"1\">a</text>"},
        {1, "<text y=\"1\"><tspan/></text>"},
        {1, kEllipse}},
       ""},
  };
  for (const auto& c : cases) {
    const std::vector<Diagnostic> got = checkSvg(svgOf(c.parts));
    ASSERT_FALSE(got.empty() && *c.want != '\0') << c.want;
    if (*c.want == '\0') {
      for (const Diagnostic& d : got)
        EXPECT_NE(RuleId::kMostlyUnread, d.rule) << shown(got);
      continue;
    }
    EXPECT_EQ(c.want, got[0].message);
    EXPECT_EQ(RuleId::kMostlyUnread, got[0].rule);
    EXPECT_EQ(1, got[0].line);
    EXPECT_EQ(1, got[0].column);
    for (size_t i = 1; i < got.size(); ++i)
      EXPECT_NE(RuleId::kMostlyUnread, got[i].rule) << shown(got);
  }
}

}  // namespace
}  // namespace vplint
