/*
 * Checks the SVG-to-drawing translation against whole documents. Each case loads text into an
 * XmlTokens reader, runs importDocument, strips the four fixed lines and the VPEXIT marker, and
 * compares what is left line by line. The expected lines show three things: the Y flip against a
 * canvas 480 high when no svg height is given, a fill line written only when the fill state
 * changes, and values that read as 0. Two observer classes hear the events. One shows that runs
 * with and without an observer give the same drawing; the other collects the names of passed-over
 * elements.
 */
#include "svg2vorplex/translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace svg2vorplex {
namespace {

// The four fixed lines that every drawing starts with, in this order; element lines follow after a
// line feed.
constexpr std::string_view kHead =
    "VPFILE VERSION 2\nVPMARGIN 20 20\nVPFONTSIZE 16\nVPCURVE 5";
// The marker ends every drawing, on its own line after the last element line, or after the fixed
// lines when nothing is drawn.
constexpr std::string_view kEnd = "\nVPEXIT";

// The lines that the elements of `xml` translate into, between the fixed
// lines and the end marker, joined by line feeds.
std::string translated(std::string_view xml) {
  XmlTokens decoder;
  decoder.loadBytes(xml);
  std::string drawing, err;
  // A failed read prints err, but the checks below still run on whatever the drawing holds.
  EXPECT_EQ(ReadEnd::kRead, importDocument(&decoder, nullptr, &drawing, &err))
      << err;
  std::string_view lines = drawing;
  EXPECT_EQ(kHead, lines.substr(0, kHead.size())) << xml;
  // The min keeps substr's start inside the string when the drawing is shorter than the marker, so
  // a short drawing fails the check instead of making size() minus 7 wrap and substr throw.
  EXPECT_EQ(kEnd,
            lines.substr(lines.size() - std::min(lines.size(), kEnd.size())))
      << xml;
  // Both trims are capped at the length, so a drawing that lacks its head or end cannot be cut
  // past its bounds; the checks above have already reported that case.
  lines.remove_prefix(std::min(lines.size(), kHead.size()));
  lines.remove_suffix(std::min(lines.size(), kEnd.size()));
  // Drops the line feed between the fixed lines and the first element line. Example: head +
  // "\nA\nB" + kEnd gives "A\nB", and a drawing with no element lines gives "".
  if (!lines.empty() && lines[0] == '\n') lines.remove_prefix(1);
  return std::string(lines);
}

// Puts a line feed between lines and none at the end, so an empty list gives "", the same form
// translated() returns for a document that draws nothing.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\n") + line;
  return text;
}

// One document and the element lines it must give, without the fixed lines and VPEXIT.
struct Case {
  std::string xml;
  std::vector<std::string> lines;
};

void expectTranslations(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(joined(c.lines), translated(c.xml)) << c.xml;
}

TEST(ParseRGB, ReadsEachComponentOnItsOwn) {
  // Components are int64_t: a part too large reads as INT64_MAX, signs are kept, and nothing
  // limits a part to 0..255. "rgb(1,2,3) " gives b 0, because ")" followed by a blank is left in
  // the last part; "RGB(" likewise spoils the first part.
  const struct {
    const char* text;
    int64_t r, g, b;
  } cases[] = {
      {"rgb(255, 0, 10)", 255, 0, 10},
      {"255,0,10", 255, 0, 10},
      {"rgb( 1 ,\t2\xC2\xA0, 3 )", 1, 2, 3},  // Unicode blanks trimmed
      {"none", 0, 0, 0},
      {"#ff0000", 0, 0, 0},
      {"rgb(1,2)", 0, 0, 0},
      {"rgb(1,2,3,4)", 0, 0, 0},
      {"rgb(10%,20,30)", 0, 20, 30},
      {"RGB(1,2,3)", 0, 2, 3},
      {"rgb(1,2,3) ", 1, 2, 0},
      {"rgb(-1,256,+7)", -1, 256, 7},
      {"rgb(99999999999999999999,0,0)", INT64_MAX, 0, 0},
      {"", 0, 0, 0},
      {",,", 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto [r, g, b] = parseRGB(c.text);
    EXPECT_EQ(std::tuple(c.r, c.g, c.b), std::tuple(r, g, b)) << c.text;
  }
}

// With no svg height the canvas is 480 high, and each later y becomes that height minus the y: cy
// 10 gives 590 on a 600-high canvas and 470 by default.
TEST(ImportDocument, SvgSetsTheCanvasThatFlipsLaterElements) {
  // Canvas lines follow the attribute order, and "100%" reads as 0. The nested height 50 replaces
  // 100 even inside g, so y1 10 and y2 20 give 40 and 30.
  expectTranslations({
      {"<svg width='800' height='600'><circle cx='1' cy='10' r='2'/></svg>",
       {"VPRESDEFINEX 800", "VPRESDEFINEY 600", "VPFILL OFF",
        "VPCIRCLE 1,590,2..0,0,0"}},
      {"<svg height='600' width='100%'/>",
       {"VPRESDEFINEY 600", "VPRESDEFINEX 0"}},
      {"<svg><circle cx='1' cy='10' r='2'/></svg>",
       {"VPFILL OFF", "VPCIRCLE 1,470,2..0,0,0"}},
      // A nested canvas takes over for the elements behind it.
      {"<svg height='100'><g><svg height='50'/></g>"
       "<line y1='10' y2='20'/></svg>",
       {"VPRESDEFINEY 100", "VPRESDEFINEY 50", "VPFILL OFF",
        "0,40,0,30..0,0,0"}},
  });
}

// A rect whose width and height match the canvas, with fill "white" after trimming, is the
// background: it writes nothing, not even a fill line, wherever x and y put it. Any other square
// uses the width as its side and flips its corner to height minus y minus its own height, so y 20
// with height 30 gives 480 - 20 - 30 = 430, and height 50 gives 410.
TEST(ImportDocument, RectIsASquareUnlessBackgroundOrEmpty) {
  // Only a missing fill or exactly "none" leaves the fill off; " none", "" and "white" turn it on.
  // The colour comes from stroke. A size that is zero, negative, missing or has a unit drops the
  // rect. A y of INT64_MIN makes the flip wrap to INT64_MIN + 479.
  expectTranslations({
      // The background, even with blanks around "white", gives nothing.
      {"<svg width='640' height='480'>"
       "<rect width='640' height='480' fill='white'/>"
       "<rect x='5' y='5' width='640' height='480' fill=' white\t'/></svg>",
       {"VPRESDEFINEX 640", "VPRESDEFINEY 480"}},
      {"<rect width='64' height='48' fill='white'/>",
       {"VPFILL ON", "VPSQUARE 0,432,64..0,0,0"}},
      {"<rect x='10' y='20' width='30' height='30' fill='none' "
       "stroke='rgb(255,0,0)'/>",
       {"VPFILL OFF", "VPSQUARE 10,430,30..255,0,0"}},
      {"<rect x='10' y='20' width='30' height='50'/>",
       {"VPFILL OFF", "VPSQUARE 10,410,30..0,0,0"}},
      {"<rect width='5' height='5' fill=' none'/>",
       {"VPFILL ON", "VPSQUARE 0,475,5..0,0,0"}},
      {"<rect width='5' height='5' fill=''/>",
       {"VPFILL ON", "VPSQUARE 0,475,5..0,0,0"}},
      {"<g><rect width='0' height='5'/><rect width='5' height='-1'/>"
       "<rect height='5'/><rect width='5px' height='5'/></g>",
       {}},
      {"<rect x='1' y='-9223372036854775808' width='1' height='1'/>",
       {"VPFILL OFF", "VPSQUARE 1,-9223372036854775329,1..0,0,0"}},
  });
}

// The centre flips with no radius taken off: cy 100 gives 480 - 100 = 380. A radius that is zero,
// negative, decimal, missing or has a blank on either side drops the circle. cx "12.5" and cy
// "12px" read as 0 and keep it, and "+7" reads 7.
TEST(ImportDocument, CircleNeedsAPositiveRadius) {
  expectTranslations({
      {"<circle cx='100' cy='100' r='50' fill='rgb(1,2,3)' "
       "stroke='rgb(1,2,3)'/>",
       {"VPFILL ON", "VPCIRCLE 100,380,50..1,2,3"}},
      {"<g><circle cx='1' cy='2' r='0'/><circle r='-5'/><circle r='5.0'/>"
       "<circle/></g>",
       {}},
      {"<g><circle cx='+7' cy='-7' r='7'/><circle cx='12.5' cy='12px' r='7'/>"
       "<circle r=' 7'/><circle r='7 '/></g>",
       {"VPFILL OFF", "VPCIRCLE 7,487,7..0,0,0", "VPCIRCLE 0,480,7..0,0,0"}},
  });
}

// The first drawn element always writes a fill line. Fill "red" and fill "x" both count as filled;
// a line always counts as unfilled, so it switches the state off after the first circle.
TEST(ImportDocument, WritesAFillLineOnlyWhenTheStateChanges) {
  expectTranslations({
      {"<g><circle r='1'/><circle r='2'/></g>",
       {"VPFILL OFF", "VPCIRCLE 0,480,1..0,0,0", "VPCIRCLE 0,480,2..0,0,0"}},
      {"<g><circle r='1' fill='red'/><line x2='5'/>"
       "<rect width='2' height='2' fill='none'/><circle r='3' fill='x'/>"
       "<rect width='2' height='2'/></g>",
       {"VPFILL ON", "VPCIRCLE 0,480,1..0,0,0", "VPFILL OFF",
        "0,480,5,480..0,0,0", "VPSQUARE 0,478,2..0,0,0", "VPFILL ON",
        "VPCIRCLE 0,480,3..0,0,0", "VPFILL OFF", "VPSQUARE 0,478,2..0,0,0"}},
      // A square that is passed over leaves the fill state alone.
      {"<g><circle r='1' fill='red'/><rect width='0' height='2'/>"
       "<circle r='1' fill='red'/></g>",
       {"VPFILL ON", "VPCIRCLE 0,480,1..0,0,0", "VPCIRCLE 0,480,1..0,0,0"}},
  });
}

// A line is unfilled whatever its fill says and takes its colour from stroke. Missing coordinates
// read as 0, so an empty line sits at 0,480.
TEST(ImportDocument, LineAlwaysGivesOneSegment) {
  expectTranslations({
      {"<line x1='10' y1='20' x2='30' y2='40' stroke='rgb(0,128,0)' "
       "fill='red'/>",
       {"VPFILL OFF", "10,460,30,440..0,128,0"}},
      {"<line/>", {"VPFILL OFF", "0,480,0,480..0,0,0"}},
  });
}

// Each absolute Q draws one segment from the current point to its end point, and its control pair
// is never read. The current point starts at 0,0 and moves with M and with each Q end, so the
// second curve starts at 10,470. Only blanks, U+2003 included, separate tokens, so "M10,20" reads
// as nothing. A path with no complete Q writes no fill line either. L, q and stray numbers leave
// the current point where it was, and stroke "red" gives 0,0,0.
TEST(ImportDocument, PathGivesASegmentPerQuadraticCurve) {
  expectTranslations({
      {"<path d='M 10 20 Q 15 25 30 40' stroke='rgb(9,8,7)'/>",
       {"VPFILL OFF", "10,460,30,440..9,8,7"}},
      {"<path d='M 0 0 Q 1 1 10 10 Q 2 2 20 20'/>",
       {"VPFILL OFF", "0,480,10,470..0,0,0", "10,470,20,460..0,0,0"}},
      {"<path d='\tM\n1\r2 \xE2\x80\x83Q 0 0 3 4'/>",  // U+2003 separates
       {"VPFILL OFF", "1,478,3,476..0,0,0"}},
      {"<path d='Q 1 1 10 10'/>", {"VPFILL OFF", "0,480,10,470..0,0,0"}},
      // Other commands, relative ones and stray numbers are stepped over.
      {"<path d='M 1 1 L 5 5 q 1 1 2 2 7 Q 0 0 3 3 M 9 9 Q x x 4 4'/>",
       {"VPFILL OFF", "1,479,3,477..0,0,0", "9,471,4,476..0,0,0"}},
      {"<path d='M10,20 Q15,25 30,40'/>", {}},
      {"<g><path d='M 1 2 Q 3 4 5'/><path d='M 1 2'/><path/></g>", {}},
      {"<path d='M 1 2 Q 3 4 5 6' stroke='red'/>",
       {"VPFILL OFF", "1,478,5,474..0,0,0"}},
  });
}

// Hears every event and does nothing: a run with an observer reads the
// general way, one without takes the shortcuts for the renderer's forms.
class SilentObserver : public ImportObserver {
 public:
  // Every handler is empty, so any difference in the drawing can only come from whether an
  // observer is given.
  void document(std::string_view) override {}
  void stopped(const XmlStop&) override {}
  void token(const Token&) override {}
  void elementPassedOver(const Token&) override {}
  void attributeUnread(const Attribute&) override {}
  void readAsZero(const Attribute&, std::string_view, int64_t) override {}
  void colorUnread(const Attribute&, Color) override {}
  void dropped(const Token&, Drop) override {}
  void pathTokenUnread(const Attribute&, std::string_view) override {}
  void pointUnread(const Attribute&, std::string_view) override {}
  void canvas(bool, int64_t) override {}
  void shape(bool, int64_t, int64_t, int64_t, Color, bool) override {}
  void segment(int64_t, int64_t, int64_t, int64_t, Color, bool) override {}
  void caption(bool, std::string_view, std::string_view, int64_t,
               const Token*) override {}
};

// Returns the whole drawing, fixed lines and VPEXIT included, so two runs are compared byte for
// byte.
std::string importedWith(std::string_view xml, ImportObserver* observer) {
  XmlTokens decoder;
  decoder.loadBytes(xml);
  std::string drawing, err;
  EXPECT_EQ(ReadEnd::kRead, importDocument(&decoder, observer, &drawing, &err))
      << err;
  return drawing;
}

TEST(ImportDocument, ShortcutsReadAsTheGeneralWayDoes) {
  // Path data and colours near the renderer's own forms, each one step off.
  const char* const paths[] = {
      "M 1 2 Q 3 4 5 6",
      "M 1 2 Q 3 4 5 6 Q 7 8 9 10",
      "M 1 2",
      "M 1 2 ",
      "M 1 2 Q 3 4 5 6 ",
      "M 1 2 Q 3 4 5",
      "M 1 2 Q 3 4 5 6 Q",
      "M  1 2 Q 3 4 5 6",
      "M 1 2 Q 3 4 5 6  Q 7 8 9 10",
      "M1 2 Q 3 4 5 6",
      "M 1 2 Q 3 4 5 6 M 7 8 Q 1 1 2 2",
      "M 1 2 q 3 4 5 6",
      "M +1 -2 Q 3 4 +5 -6",
      "M 1 2 Q 3 4 5 99999999999999999999",
      "M 1 2 Q 3 4 5 6x",
      "M 1 2 Q 3 4 5 -",
      "M 1 2\tQ 3 4 5 6",
      "Q 3 4 5 6",
      "",
      "M 9223372036854775807 -9223372036854775808 Q 0 0 1 1",
  };
  const char* const colors[] = {
      "rgb(1,2,3)",
      "rgb(1,2,3",
      "rgb(1,2)",
      "rgb(1,2,3,4)",
      "rgb( 1,2,3)",
      "rgb(+1,-2,300)",
      "rgb(1,2,99999999999999999999)",
      "rgb(,2,3)",
      "1,2,3",
      "rgb(1,2,3) ",
      "RGB(1,2,3)",
      "rgb(1,2,)",
  };
  // One observer serves every run, since it keeps nothing between them.
  SilentObserver observer;
  for (const char* d : paths) {
    for (const char* color : colors) {
      // The filled square first turns the fill on, so the path's fill-off line is a change; it
      // then shows whether the path counted as drawn.
      std::string xml =
          "<svg height='100'><rect width='1' height='1' fill='red'/>"
          "<path d='";
      xml += d;
      xml += "' stroke='";
      xml += color;
      xml += "'/></svg>";
      // Every path is crossed with every colour, 20 by 12, and each of the 240 documents must give
      // the same drawing with the observer as without it.
      EXPECT_EQ(importedWith(xml, &observer), importedWith(xml, nullptr))
          << xml;
    }
  }
}

TEST(ImportDocument, PolygonJoinsEachPointToTheNext) {
  // Each point joins the next and the shape is not closed, so four points give three segments. A
  // polygon's colour comes from fill, not stroke, so "none", "red" and a missing fill give 0,0,0.
  // In "1,2,9" the third number is ignored, and a y of "x" reads 0. The fill line comes before any
  // check on the points.
  expectTranslations({
      {"<polygon points='10,10 20,10 20,20 10,20' fill='rgb(0,0,255)' "
       "stroke='rgb(1,1,1)'/>",
       {"VPFILL ON", "10,470,20,470..0,0,255", "20,470,20,460..0,0,255",
        "20,460,10,460..0,0,255"}},
      {"<polygon points='1,2 3,4' fill='none'/>",
       {"VPFILL OFF", "1,478,3,476..0,0,0"}},
      {"<polygon points='1,2,9 3,x'/>", {"VPFILL OFF", "1,478,3,480..0,0,0"}},
      // The fill line comes even when no segment does.
      {"<polygon points='1,2' fill='red'/>", {"VPFILL ON"}},
      {"<polygon/>", {"VPFILL OFF"}},
      // A point without a comma spoils only the pairs it belongs to.
      {"<polygon points='1,1 2,2 3 4,4 5,5'/>",
       {"VPFILL OFF", "1,479,2,478..0,0,0", "4,476,5,475..0,0,0"}},
      {"<polygon points='1 2 3 4'/>", {"VPFILL OFF"}},
  });
}

TEST(ImportDocument, TextTakesTheNextTokenAsItsCaption) {
  // A caption goes to Bottom when y is at least half the canvas height, integer-divided, and to
  // Top otherwise: on 480, y 240 is Bottom and 239 is Top. References are decoded; a literal CR LF
  // becomes one space, while &#13;&#10; gives two and a tab stays. Only the first piece of
  // character data is taken, so CDATA after text, or text after CDATA, is left out. A quote inside
  // the caption is written as it is.
  expectTranslations({
      {"<text x='10' y='36' font-size='16'>Title</text>",
       {"VPTXT.Top 'Title'"}},
      {"<g><text y='240'>Foot</text><text y='239'>Head</text></g>",
       {"VPTXT.Bottom 'Foot'", "VPTXT.Top 'Head'"}},
      {"<svg height='481'><text y='240'>B</text></svg>",
       {"VPRESDEFINEY 481", "VPTXT.Bottom 'B'"}},
      // height / 2 truncates toward zero: -3 / 2 is -1.
      {"<svg height='-3'><text y='-2'>T</text></svg>",
       {"VPRESDEFINEY -3", "VPTXT.Top 'T'"}},
      {"<g><text y='1'></text><text y='400'/></g>",
       {"VPTXT.Top ''", "VPTXT.Bottom ''"}},
      // A child element is the token taken: it is not translated.
      {"<text y='1'><rect width='5' height='5'/>x</text>", {"VPTXT.Top ''"}},
      {"<text y='1'><!--c-->x</text>", {"VPTXT.Top ''"}},
      {"<text y='1'>a&amp;b&lt;&#x41;<![CDATA[c]]></text>",
       {"VPTXT.Top 'a&b<A'"}},
      {"<text y='1'><![CDATA[c]]>d</text>", {"VPTXT.Top 'c'"}},
      {"<text>It's\r\nhere&#13;&#10;too&#9; </text>",
       {"VPTXT.Top 'It's here  too\t '"}},
      // The document ends in the caption: the text up to the end is read.
      {"<svg width='10' height='20'><text y='1'>abc",
       {"VPRESDEFINEX 10", "VPRESDEFINEY 20", "VPTXT.Top 'abc'"}},
      {"<text y='300'>cut&amp;", {"VPTXT.Bottom 'cut&'"}},
      // The document ends before the caption, or in a broken piece of it.
      {"<text y='1'>", {"VPTXT.Top ''"}},
      {"<text y='1'>cut&amp", {"VPTXT.Top ''"}},
      {"<text y='1'>cut\xE2\x82", {"VPTXT.Top ''"}},
  });
}

TEST(ImportDocument, ComparesLocalNamesOnly) {
  // Case counts, so "Circle" and "circlex" are passed over. One prefix is dropped from element and
  // attribute names alike: p:cy 1 gives 479, and xmlns:cy 26 gives 454.
  expectTranslations({
      {"<s:svg xmlns:s='http://www.w3.org/2000/svg' xmlns:p='urn:p' "
       "s:width='20'><p:circle p:r='3' p:cy='1'/><Circle r='3'/>"
       "<circlex r='3'/></s:svg>",
       {"VPRESDEFINEX 20", "VPFILL OFF", "VPCIRCLE 0,479,3..0,0,0"}},
      // Undeclared prefixes stop nothing: every element is translated.
      {"<svg width='20'><p:circle r='3'/><line x2='1'/>"
       "<inkscape:g inkscape:label='x'><rect width='2' height='2'/>"
       "</inkscape:g></svg>",
       {"VPRESDEFINEX 20", "VPFILL OFF", "VPCIRCLE 0,480,3..0,0,0",
        "0,480,1,480..0,0,0", "VPSQUARE 0,478,2..0,0,0"}},
      {"<svg><use xlink:href='#a'/><line x1='4'/></svg>",
       {"VPFILL OFF", "4,480,0,480..0,0,0"}},
      {"<svg xmlns:xmlns='u'><line y1='1'/></svg>",
       {"VPFILL OFF", "0,479,0,480..0,0,0"}},
      // A namespace declaration is an attribute under its local name.
      {"<svg xmlns:width='30' xmlns='http://www.w3.org/2000/svg'>"
       "<circle xmlns:cy='26' r='1'/></svg>",
       {"VPRESDEFINEX 30", "VPFILL OFF", "VPCIRCLE 0,454,1..0,0,0"}},
      // Two colons: the whole name, which is no name this reads.
      {"<svg a:b:width='30'><a:b:circle r='1'/><circle r='2' a:b:r='3'/>"
       "</svg>",
       {"VPFILL OFF", "VPCIRCLE 0,480,2..0,0,0"}},
  });
}

// Hears only which elements are passed over.
class PassedOver final : public ImportObserver {
 public:
  // Names in the order the elements were passed over.
  std::vector<std::string> names;
  void elementPassedOver(const Token& elem) override {
    names.emplace_back(elem.name);
  }
  void document(std::string_view) override {}
  void stopped(const XmlStop&) override {}
  void token(const Token&) override {}
  void attributeUnread(const Attribute&) override {}
  void readAsZero(const Attribute&, std::string_view, int64_t) override {}
  void colorUnread(const Attribute&, Color) override {}
  void dropped(const Token&, Drop) override {}
  void pathTokenUnread(const Attribute&, std::string_view) override {}
  void pointUnread(const Attribute&, std::string_view) override {}
  void canvas(bool, int64_t) override {}
  void shape(bool, int64_t, int64_t, int64_t, Color, bool) override {}
  void segment(int64_t, int64_t, int64_t, int64_t, Color, bool) override {}
  void caption(bool, std::string_view, std::string_view, int64_t,
               const Token*) override {}
};

// kImportedElements, which the checker and the playground read, names
// exactly the elements the translation takes.
TEST(ImportDocument, TranslatesExactlyTheElementsItNames) {
  // Near misses: other SVG elements, a change of case, and each imported name with "s" added.
  // isImportedElement must accept none of them.
  std::vector<std::string> others = {"ellipse", "g",        "Rect",  "svgx",
                                     "use",     "polyline", "tspan", "style"};
  for (const std::string_view name : kImportedElements) {
    EXPECT_TRUE(isImportedElement(name)) << name;
    others.push_back(std::string(name) + "s");
  }
  for (const std::string& name : others) EXPECT_FALSE(isImportedElement(name));
  // Every imported name, then every other name, self-closed inside one svg. The passed-over list
  // must equal others in the same order: no imported element is reported, and every other one is.
  std::string xml = "<svg>";
  for (const std::string_view name : kImportedElements)
    xml += "<" + std::string(name) + "/>";
  for (const std::string& name : others) xml += "<" + name + "/>";
  xml += "</svg>";
  XmlTokens decoder;
  decoder.loadBytes(xml);
  PassedOver observer;
  std::string drawing, err;
  // ASSERT ends the test on a failed read before any names are compared.
  ASSERT_EQ(importDocument(&decoder, &observer, &drawing, &err), ReadEnd::kRead);
  EXPECT_EQ(others, observer.names);
}

TEST(ImportDocument, KeepsEverythingBeforeAnXmlError) {
  // A document without its closing tag still ends as kRead with every element drawn. An undefined
  // entity, or an end tag that matches nothing, stops translation at that point: the caption
  // holding "&bogus;" reads empty, and the lines after it are lost.
  expectTranslations({
      {"<svg><rect width='1' height='1'/><rect width='2' height='2'/>",
       {"VPFILL OFF", "VPSQUARE 0,479,1..0,0,0", "VPSQUARE 0,478,2..0,0,0"}},
      {"<svg><line/><text y='1'>a&bogus;</text><line/></svg>",
       {"VPFILL OFF", "0,480,0,480..0,0,0", "VPTXT.Top ''"}},
      {"<svg><line/></g><line/></svg>", {"VPFILL OFF", "0,480,0,480..0,0,0"}},
  });
}

}  // namespace
}  // namespace svg2vorplex
