#include "vorplex/svg_writer.h"

#include <gtest/gtest.h>

#include <string>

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
      {"x\xE2\x82", "x\xEF\xBF\xBD\xEF\xBF\xBD"},  // one per stray byte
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
