#include "lsp/line_info.h"

#include <gtest/gtest.h>

#include <string>

namespace vplsp {
namespace {

// True when `text` begins with `prefix`; compare() limits itself to the text's length, so a
// shorter text fails instead of reading past its end.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(DescribeLine, SaysWhatEachLineDrawsAsTheRendererReadsIt) {
  // Most cases sit behind this header, so the default height of 480 flips their Y.
  const std::string v2 = "VPFILE VERSION 2\n";
  const struct {
    std::string text;
    int64_t line;
    const char* begins;
  } cases[] = {
      {v2 + "10,20,30,40..255,0,0\n", 2,
       "**Segment** from (10, 460) to (30, 440), rgb(255,0,0)"},
      // The height in force when the line is read flips it.
      {v2 + "VPRESDEFINEY 100\n10,20,30,40\n", 3,
       "**Segment** from (10, 80) to (30, 60), rgb(0,0,0)"},
      {v2 + "10,20,30,40\nVPRESDEFINEY 100\n", 2,
       "**Segment** from (10, 460) to (30, 440)"},
      {v2 + "VPFILL ON\nVPCIRCLE 100,100,50..1,2,3\n", 3,
       "**Circle**: centre (100, 380), radius 50, rgb(1,2,3), filled"},
      {v2 + "VPSQUARE 60,80,90\n", 2,
       "**Square**: top left corner (60, 310), side 90, rgb(0,0,0), outline "
       "only"},
      {"VORPLEX FILE FORMAT V1\nVPCIRCLE 1,2,3\n", 2,
       "**Draws nothing**: a segment line takes 4 values x1,y1,x2,y2; this "
       "one has 3."},
      {v2 + "VPCIRCLE\t1,2,3\n", 2,
       "**Draws nothing**: `VPCIRCLE` needs a blank before its values."},
      {v2 + "VPMARGIN 5\n", 2,
       "**Draws nothing**: `VPMARGIN` takes 2 values; this line has 1."},
      {v2 + "VPFILL yes\n", 2,
       "**Draws nothing**: `VPFILL` takes ON or OFF, not `yes`; fill mode "
       "stays off."},
      {v2 + "VPFONTSIZE 16px\n", 2,
       "`16px` is no number: the font size stays 16."},
      {v2 + "VPMARGIN 5 x\n", 2,
       "**VPMARGIN** sets the top margin to 5. `x` is no number: the bottom "
       "margin stays 20."},
      {v2 + "VPTXT.Top 'It's here'\n", 2, "**Top caption**: `It's here`"},
      {v2 + "VPTXT.Bottom Hello\n", 2, "**Bottom caption**: empty"},
      {v2 + "\n", 2, "**Blank line**: passed over."},
      {v2 + "VPEXIT\n1,2,3,4\n", 2, "**End of the drawing**"},
      {v2 + "VPEXIT\n1,2,3,4\n", 3,
       "**Not read**: the drawing ends with `VPEXIT` on line 2."},
      {v2, 1, "**Header**: VERSION 2."},
      {"VPFILE VERSION 2 \n1,2,3,4\n", 1, "**No header**"},
      {"VPFILE VERSION 2 \n1,2,3,4\n", 2, "**Not read**: the header"},
  };
  // Only the start is compared, so the notes added after the main sentence do not have to match
  // here.
  for (const auto& c : cases) {
    const std::string text = describeLine(c.text, c.line);
    EXPECT_TRUE(startsWith(text, c.begins))
        << c.text << "line " << c.line << ": " << text;
  }
}

TEST(DescribeLine, NamesTheValuesReadAsZeroAndTheColourDrawnBlack) {
  // y1 `2x` reads as 0 and flips to 480 - 0 = 480, hence the (10, 480) looked for below; the
  // colour `1,2` has two values and is drawn black.
  const std::string text =
      describeLine("VPFILE VERSION 2\n10,2x,30,40..1,2\n", 2);
  EXPECT_NE(std::string::npos, text.find("`2x` is no number: y1 reads as 0."))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("The colour `1,2` has 2 values, not 3: drawn black."))
      << text;
  EXPECT_NE(std::string::npos, text.find("(10, 480)")) << text;
}

TEST(DescribeLine, SaysNothingPastTheLastLine) {
  EXPECT_EQ("", describeLine("VPFILE VERSION 2\n1,2,3,4\n", 3));
  EXPECT_EQ("", describeLine("VPFILE VERSION 2\n", 9));
  // An empty text has no first line either.
  EXPECT_EQ("", describeLine("", 1));
  // Lines count from 1.
  EXPECT_EQ("", describeLine("VPFILE VERSION 2\n", 0));
}

}  // namespace
}  // namespace vplsp
