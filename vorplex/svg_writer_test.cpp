#include "vorplex/svg_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorplex {
namespace {

std::string document(const Drawing& d) {
  std::string text, err;
  vp::OutputFile out(&text);
  writeDocument(d, &out);
  EXPECT_TRUE(out.finish(&err)) << err;
  return text;
}

const char kOpen[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\">\n"
    "<rect width=\"640\" height=\"480\" fill=\"white\"/>\n";

TEST(WriteDocument, EmptyDrawingIsThreeLines) {
  EXPECT_EQ(std::string(kOpen) + "</svg>\n", document(Drawing()));
}

TEST(WriteDocument, CaptionsWithRulesAtTheDefaultPlaces) {
  Drawing d;
  d.topText = "Top";
  d.topLine = true;
  d.bottomText = "Bottom";
  d.bottomLine = true;
  d.paths.addCircle(1, 2, 3, Rgb{4, 5, 6}, true);
  EXPECT_EQ(std::string(kOpen) +
                "<line x1=\"0\" y1=\"40\" x2=\"640\" y2=\"40\" "
                "stroke=\"black\" stroke-width=\"1\"/>\n"
                "<text x=\"10\" y=\"36\" font-size=\"16\" "
                "fill=\"black\">Top</text>\n"
                "<line x1=\"0\" y1=\"440\" x2=\"640\" y2=\"440\" "
                "stroke=\"black\" stroke-width=\"1\"/>\n"
                "<text x=\"10\" y=\"460\" font-size=\"16\" "
                "fill=\"black\">Bottom</text>\n"
                "<circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"rgb(4,5,6)\" "
                "stroke=\"rgb(4,5,6)\" stroke-width=\"2\"/>\n"
                "</svg>\n",
            document(d));
}

TEST(WriteDocument, EmptyCaptionDrawsNeitherTextNorRule) {
  Drawing d;
  d.topLine = true;
  d.bottomLine = true;
  d.width = -5;  // written as it is
  EXPECT_EQ(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"-5\" height=\"480\">\n"
      "<rect width=\"-5\" height=\"480\" fill=\"white\"/>\n</svg>\n",
      document(d));
}

TEST(WriteDocument, HandsEachOutlineItWritesToTheSecondSink) {
  // A closed ring of one colour (a polygon in version 1), an open pair of
  // another and a lone segment: one polygon and three curves, whatever the
  // captions and shapes around them.
  const struct {
    std::vector<ColoredLine> lines;
    int64_t polygons, curves;
  } cases[] = {
      {{}, 0, 0},
      {{{{0, 0}, {1, 0}, 9, 9, 9}}, 0, 1},
      {{{{0, 0}, {9, 0}, 1, 2, 3},
        {{9, 0}, {9, 9}, 1, 2, 3},
        {{9, 9}, {0, 9}, 1, 2, 3},
        {{0, 9}, {0, 0}, 1, 2, 3},
        {{5, 5}, {6, 6}, 4, 5, 6},
        {{6, 6}, {7, 5}, 4, 5, 6},
        {{1, 1}, {2, 2}, 7, 7, 7}},
       1,
       3},
  };
  for (const auto& c : cases) {
    Drawing d;
    d.isV2 = false;
    d.fillMode = true;
    d.topText = "<path d=";  // escaped: no element of its own
    d.paths.addSquare(1, 2, 3, Rgb{4, 5, 6}, false);
    d.coloredLines = c.lines;
    std::string text, err;
    vp::OutputFile out(&text);
    OutlineCounter counter;
    writeDocument(d, &out, &counter);
    ASSERT_TRUE(out.finish(&err)) << err;
    EXPECT_EQ(c.polygons, counter.polygons) << text;
    EXPECT_EQ(c.curves, counter.curves) << text;
    EXPECT_EQ(document(d), text);  // the same bytes as without it
  }
}

TEST(AppendEscapedText, MakesCaptionsValidXmlText) {
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"plain text", "plain text"},
      {"A & B <c> 'd' \"e\"", "A &amp; B &lt;c&gt; 'd' \"e\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\tb\rc", "a\tb\rc"},
      {std::string("a\0b\x01\x1F", 5),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"x\xE2\x82", "x\xEF\xBF\xBD"},  // one for the cut-off sequence
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFE/F
      {"\x7F\xC2\x85", "\x7F\xC2\x85"},  // allowed in XML 1.0
  };
  for (const auto& c : cases) {
    std::string out;
    appendEscapedText(c.text, &out);
    EXPECT_EQ(c.escaped, out) << c.text;
  }
}

}  // namespace
}  // namespace vorplex

namespace vorplex {
namespace {

// "~" in `escaped` stands for one U+FFFD.
TEST(AppendEscapedText, OneReplacementPerMaximalSubpart) {
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"\xEF\xBF'", "~'"},  // a sequence cut short by a character
      {"\xE2\x82\xE2\x82\xAC", "~\xE2\x82\xAC"},
      {"\xC2", "~"},  // cut short by the end
      {"\xC2<\xE2&", "~&lt;~&amp;"},
      {"\xF0\x9F\x98x", "~x"},
      {"\xF1\x80\x80", "~"},
      // No well-formed sequence starts with these: one each.
      {"\x80\xBF", "~~"},            // lone continuation bytes
      {"\xC0\xAF\xC1\xBF", "~~~~"},  // C0 and C1 lead overlong forms
      {"\xF5\x80\xFE\xFF", "~~~~"},  // F5-FF lead nothing
      {"\xE0\x80\x80", "~~~"},       // E0 80: an overlong form
      {"\xE0\xA0", "~"},             // E0 A0 starts a character
      {"\xED\xA0\x80", "~~~"},       // ED A0: a surrogate
      {"\xED\x9F", "~"},             // ED 9F starts U+D7C0 to U+D7FF
      {"\xF0\x80\x80\x80", "~~~~"},  // F0 80: an overlong form
      {"\xF4\x90\x80\x80", "~~~~"},  // F4 90: above U+10FFFF
      {"\xF4\x8F\xBF", "~"},
      // The example of the Unicode Standard, chapter 3.
      {"a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       "a~~~b~c~~d"},
      // Whole characters that XML does not allow: one per character.
      {"\xEF\xBF\xBE\x01\xEF\xBF\xBF", "~~~"},
  };
  for (const auto& c : cases) {
    std::string want;
    for (const char ch : c.escaped) {
      if (ch == '~')
        want += "\xEF\xBF\xBD";
      else
        want.push_back(ch);
    }
    std::string out;
    appendEscapedText(c.text, &out);
    EXPECT_EQ(want, out) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace vorplex
