/*
 * Tests that findColors places the colour part of each line the drawing reader draws, and that
 * colorText rounds and clamps each picked component.
 */
#include "lsp/colors.h"

#include <gtest/gtest.h>

#include <string>

namespace vplsp {
namespace {

// Renders each place as "line:from-to=r,g,b " so that a whole document's colours compare as one
// string; an empty string means none were found.
std::string places(std::string_view text) {
  std::string out;
  for (const ColorPlace& c : findColors(text))
    out += std::to_string(c.line) + ":" + std::to_string(c.from) + "-" +
           std::to_string(c.to) + "=" + std::to_string(c.color.R) + "," +
           std::to_string(c.color.G) + "," + std::to_string(c.color.B) + " ";
  return out;
}

// In "1,2,3,4..255,0,0" the part starts behind the ".." at byte 9 and runs to the line end at 16.
// A second ".." ends the part early. A piece that is no number, such as x, reads as 0, while 300
// and -1 stay as given.
TEST(FindColors, PlacesEachColourTheReaderTakes) {
  const std::string v2 = "VPFILE VERSION 2\n";
  const struct {
    std::string text;
    const char* places;
  } cases[] = {
      {v2 + "1,2,3,4..255,0,0\n", "1:9-16=255,0,0 "},
      {v2 + "  VPCIRCLE 1,2,3..0,128,9..junk\n", "1:18-25=0,128,9 "},
      {v2 + "VPSQUARE 1,2,3..300,-1,x\n", "1:16-24=300,-1,0 "},
      {v2 + "1,2,3,4\n", ""},       // black, but no colour given
      {v2 + "1,2,3,4..1,2\n", ""},  // drawn black, the colour ignored
      {v2 + "1,2,3..4,5,6\n", ""},  // draws nothing
      {"VORPLEX FILE FORMAT V1\nVPCIRCLE 1,2,3..4,5,6\n", ""},
      {v2 + "VPEXIT\n1,2,3,4..1,2,3\n", ""},  // not read
      {"VPFILE VERSION 2 \n1,2,3,4..1,2,3\n", ""},
      {v2 + "1,2,3,4..1,2,3\r\n5,6,7,8..4,5,6", "1:9-14=1,2,3 2:9-14=4,5,6 "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.places, places(c.text)) << c.text;
}

TEST(ColorText, RoundsAndKeepsEachComponentInside) {
  const struct {
    double r, g, b;
    const char* text;
  } cases[] = {
      {1, 0.5, 0, "255,128,0"},
      {0.2, 0.4, 0.6, "51,102,153"},
      {-1, 2, 0.999, "0,255,255"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.text, colorText(c.r, c.g, c.b)) << c.r << c.g << c.b;
}

}  // namespace
}  // namespace vplsp
