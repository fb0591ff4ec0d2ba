/*
 * Tests for extractText and readDrawing, which load drawing text through LineReader::openMemory
 * and check the resulting Drawing. The read, elements and segments helpers turn a Drawing into
 * comparable data: its fields, the SVG text of its shapes, and a compact string of its segments.
 * Most cases put a version-2 header in front of body lines and compare the result with the
 * defaults a bare header leaves. The last two tests check header failures and too-long lines,
 * where the result code and `err` matter instead of the drawing.
 */
#include "vorplex/drawing_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "vorplex/elements.h"

namespace vorplex {
namespace {

// Fails the test unless the read ends in kDone, printing `err` when it does not; a null observer
// keeps the read silent.
Drawing read(const std::string& text) {
  LineReader lines;
  lines.openMemory(text);
  Drawing drawing;
  std::string err;
  EXPECT_EQ(ReadResult::kDone, readDrawing(lines, nullptr, &drawing, &err))
      << err;
  return drawing;
}

// Writes each entry of `d.paths` through writeShape into an OutputFile over a string, so one
// comparison checks every shape's text in order.
std::string elements(const Drawing& d) {
  std::string text, err;
  vp::OutputFile out(&text);
  d.paths.forEach([&out](const Shape& shape) { writeShape(shape, &out); });
  EXPECT_TRUE(out.finish(&err)) << err;
  return text;
}

// Each segment becomes "x1,y1-x2,y2 r,g,b;", so a whole list, or an empty one, compares as a
// single string.
std::string segments(const Drawing& d) {
  std::string out;
  for (const ColoredLine& l : d.coloredLines)
    out += std::to_string(l.Start.X) + "," + std::to_string(l.Start.Y) + "-" +
           std::to_string(l.End.X) + "," + std::to_string(l.End.Y) + " " +
           std::to_string(l.R) + "," + std::to_string(l.G) + "," +
           std::to_string(l.B) + ";";
  return out;
}

// The caption runs from the first apostrophe to the last, so an apostrophe inside it is kept, and
// no blank is needed after the keyword: "VPTXT.Top'x'y" gives "x".
TEST(ExtractText, TakesWhatLiesBetweenTheOuterApostrophes) {
  const struct {
    const char *line, *text;
  } cases[] = {
      {"VPTXT.Top 'It's here'", "It's here"},
      {"VPTXT.Top ' spaced  '", " spaced  "},
      {"VPTXT.Top Hello", ""},
      {"VPTXT.Top 'one", ""},
      {"VPTXT.Top ''", ""},
      {"VPTXT.Top'x'y", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, extractText(c.line)) << c.line;
}

// A rejected directive leaves the defaults of a bare header: width 640, margins 20, font size 16
// and curve strength 5. An extra field, a unit suffix or a value too large for 64 bits is rejected
// whole. "VPRESDEFINEXX 800" still sets the width because the keyword is matched as a prefix, and
// the keyword's case must match exactly.
TEST(ReadDrawing, DirectivesNeedTheirFieldCountAndValidNumbers) {
  const struct {
    const char* line;
    int64_t width, marginTop, marginBottom, fontSize, curveStrength;
  } cases[] = {
      {"VPRESDEFINEX 800", 800, 20, 20, 16, 5},
      {"VPRESDEFINEX 800 600", 640, 20, 20, 16, 5},
      {"VPRESDEFINEX 800px", 640, 20, 20, 16, 5},
      {"VPRESDEFINEX\t\xC2\xA0-0", 0, 20, 20, 16, 5},
      {"VPRESDEFINEXX 800", 800, 20, 20, 16, 5},  // the prefix decides
      {"VPRESDEFINEX99999999999999999999", 640, 20, 20, 16, 5},
      {"VPRESDEFINEX 99999999999999999999", 640, 20, 20, 16, 5},
      {"VPMARGIN 5 x", 640, 5, 20, 16, 5},
      {"VPMARGIN x 7", 640, 20, 7, 16, 5},
      {"VPMARGIN 1 2 3", 640, 20, 20, 16, 5},
      {"VPFONTSIZE 0", 640, 20, 20, 0, 5},
      {"VPCURVE +7", 640, 20, 20, 16, 7},
      {"VPCURVE -9223372036854775808", 640, 20, 20, 16,
       std::numeric_limits<int64_t>::min()},
      {"vpcurve 7", 640, 20, 20, 16, 5},
  };
  for (const auto& c : cases) {
    // Each case reads a new Drawing, so only that case's one directive differs from the defaults.
    const Drawing d = read(std::string("VPFILE VERSION 2\n") + c.line + "\n");
    EXPECT_EQ(c.width, d.width) << c.line;
    EXPECT_EQ(c.marginTop, d.marginTop) << c.line;
    EXPECT_EQ(c.marginBottom, d.marginBottom) << c.line;
    EXPECT_EQ(c.fontSize, d.fontSize) << c.line;
    EXPECT_EQ(c.curveStrength, d.curveStrength) << c.line;
  }
}

// Version 1 starts filled and version 2 does not. VPFILL accepts ON or OFF in any case, keeps the
// previous value for any other word, and rejects "ON OFF". In version 1 VPFILL is no keyword, so
// "VPFILL,1,2,3" is a four-piece segment.
TEST(ReadDrawing, FillModeByVersionAndDirective) {
  const struct {
    const char* text;
    bool fillMode;
    size_t segments;
  } cases[] = {
      {"VPFILE VERSION 2\n", false, 0},
      {"VORPLEX FILE FORMAT V1\n", true, 0},
      {"VPFILE VERSION 2\nVPFILL on\n", true, 0},
      {"VPFILE VERSION 2\nVPFILL ON\nVPFILL yes\n", true, 0},
      {"VPFILE VERSION 2\nVPFILL ON\nVPFILL Off\n", false, 0},
      {"VPFILE VERSION 2\nVPFILL ON OFF\n", false, 0},
      {"VORPLEX FILE FORMAT V1\nVPFILL OFF\n", true, 0},
      {"VORPLEX FILE FORMAT V1\nVPFILL,1,2,3\n", true, 1},  // a segment
  };
  for (const auto& c : cases) {
    const Drawing d = read(c.text);
    EXPECT_EQ(c.fillMode, d.fillMode) << c.text;
    EXPECT_EQ(c.segments, d.coloredLines.size()) << c.text;
  }
}

// A later VPTXT.Top line replaces the earlier caption even when it holds no quoted text, and the
// flag is set whenever such a line appears.
TEST(ReadDrawing, CaptionsSetTheirFlagEvenWhenEmpty) {
  const Drawing d = read(
      "VPFILE VERSION 2\nVPTXT.Top 'first'\nVPTXT.Top Hello\n"
      "VPTXT.Bottom 'It's here'\n");
  EXPECT_EQ("", d.topText);
  EXPECT_TRUE(d.topLine);
  EXPECT_EQ("It's here", d.bottomText);
  EXPECT_TRUE(d.bottomLine);
  const Drawing none = read("VPFILE VERSION 2\n");
  EXPECT_FALSE(none.topLine || none.bottomLine);
}

// The y coordinates are flipped against the height, 480 by default. A circle gets cy = 480 - y (20
// gives 460), and a square gets y = 480 - y - size (20 and 30 give 430). A tab after the keyword,
// or only two or four pieces, yields no shape at all.
TEST(ReadDrawing, ShapeLines) {
  const struct {
    const char* lines;
    const char* elements;
  } cases[] = {
      {"VPFILL ON\nVPCIRCLE 100,100,50..255,0,0",
       "<circle cx=\"100\" cy=\"380\" r=\"50\" fill=\"rgb(255,0,0)\" "
       "stroke=\"rgb(255,0,0)\" stroke-width=\"2\"/>\n"},
      {"VPSQUARE 10,20,30",
       "<rect x=\"10\" y=\"430\" width=\"30\" height=\"30\" fill=\"none\" "
       "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>\n"},
      {"VPCIRCLE 10,20,5..1,2",  // a colour needs three values
       "<circle cx=\"10\" cy=\"460\" r=\"5\" fill=\"none\" "
       "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>\n"},
      {"VPCIRCLE 10, 20,x..-5,300,y",  // invalid pieces count as 0
       "<circle cx=\"10\" cy=\"480\" r=\"0\" fill=\"none\" "
       "stroke=\"rgb(-5,300,0)\" stroke-width=\"2\"/>\n"},
      {"VPCIRCLE  10,20,5",  // a second blank spoils the first piece
       "<circle cx=\"0\" cy=\"460\" r=\"5\" fill=\"none\" "
       "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>\n"},
      {"VPCIRCLE +1,-2,3..4,5,6",
       "<circle cx=\"1\" cy=\"482\" r=\"3\" fill=\"none\" "
       "stroke=\"rgb(4,5,6)\" stroke-width=\"2\"/>\n"},
      {"VPSQUARE 1,2,3..4,5,6,7",
       "<rect x=\"1\" y=\"475\" width=\"3\" height=\"3\" fill=\"none\" "
       "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>\n"},
      {"VPCIRCLE 10,20", ""},
      {"VPCIRCLE\t10,20,5", ""},
      {"VPCIRCLE 1,2,3,4", ""},
      {"VPCIRCLE 10,20,5\nVPRESDEFINEY 600\nVPSQUARE 0,0,10",
       "<circle cx=\"10\" cy=\"460\" r=\"5\" fill=\"none\" "
       "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>\n"
       "<rect x=\"0\" y=\"590\" width=\"10\" height=\"10\" fill=\"none\" "
       "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>\n"},
  };
  for (const auto& c : cases) {
    // The last body line has no line end and is still read.
    const Drawing d = read(std::string("VPFILE VERSION 2\n") + c.lines);
    EXPECT_EQ(c.elements, elements(d)) << c.lines;
  }
  // In version 1 VPCIRCLE is no keyword, and its three comma pieces are too few for a segment.
  const Drawing v1 =
      read("VORPLEX FILE FORMAT V1\nVPCIRCLE 100,100,50..255,0,0");
  EXPECT_TRUE(v1.paths.empty());
  EXPECT_TRUE(v1.coloredLines.empty());  // three pieces: no segment either
}

// A segment needs exactly four pieces, with y flipped as 480 - y. A colour after ".." needs
// exactly three pieces, or it falls back to 0,0,0. A piece with a blank, an empty piece or a bare
// sign counts as 0, while too many digits clamp to the int64 maximum. A VPRESDEFINEY line changes
// the flip only for the lines after it.
TEST(ReadDrawing, SegmentLines) {
  const struct {
    const char* lines;
    const char* segments;
  } cases[] = {
      {"10,20,30,40..255,0,0", "10,460-30,440 255,0,0;"},
      {"10,20,30,40..255,0", "10,460-30,440 0,0,0;"},
      {"10,20,30,x", "10,460-30,480 0,0,0;"},
      {"10, 20, 30, 40", "10,480-0,480 0,0,0;"},
      {"1,2,3,4..5,6,7..8,9,10", "1,478-3,476 5,6,7;"},
      {"1,2,3", ""},
      {"", ""},
      {"VPUNKNOWN", ""},
      {"1,1,1,1\n1,1,1,1", "1,479-1,479 0,0,0;1,479-1,479 0,0,0;"},
      {"0,0,0,0\nVPRESDEFINEY 10\n0,0,0,0",
       "0,480-0,480 0,0,0;0,10-0,10 0,0,0;"},
      {"0,-9223372036854775808,0,0",  // 480 - (-2^63) wraps around
       "0,-9223372036854775328-0,480 0,0,0;"},
      // Near the one-pass form: signs, digit counts, empty and odd pieces.
      {"+1,-2,3,4..+5,-6,7", "1,482-3,476 5,-6,7;"},
      {"123456789012345678,0,0,0", "123456789012345678,480-0,480 0,0,0;"},
      {"1234567890123456789,0,0,0", "1234567890123456789,480-0,480 0,0,0;"},
      {"99999999999999999999,0,0,0", "9223372036854775807,480-0,480 0,0,0;"},
      {"1,,3,4", "1,480-3,476 0,0,0;"},
      {"1,2,3,4,", ""},
      {"-,2,3,4..5,6,7", "0,478-3,476 5,6,7;"},
      {"1,2,3,4...5,6,7", "1,478-3,476 0,6,7;"},
      {"1,2,3,4..5,6,7,", "1,478-3,476 0,0,0;"},
      {"1,2,3,4..", "1,478-3,476 0,0,0;"},
      {"1,2,3,4..5,6,7 8", "1,478-3,476 5,6,0;"},
  };
  for (const auto& c : cases) {
    const Drawing d = read(std::string("VPFILE VERSION 2\n") + c.lines);
    EXPECT_EQ(c.segments, segments(d)) << c.lines;
  }
}

// CRLF line ends read the same as LF.
TEST(ReadDrawing, LineEndsAndTheEndMarker) {
  const std::string lf =
      "VPFILE VERSION 2\nVPRESDEFINEX 10\n1,2,3,4..5,6,7\nVPTXT.Top 'a'\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Drawing a = read(lf), b = read(crlf);
  EXPECT_EQ(segments(a), segments(b));
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ("a", b.topText);

  // Blanks around VPEXIT, including a non-breaking space, still end the read, so the segment after
  // it is never taken. Any word after VPEXIT makes it an ordinary line.
  const Drawing stop = read("VPFILE VERSION 2\n \tVPEXIT\xC2\xA0\n1,2,3,4\n");
  EXPECT_TRUE(stop.coloredLines.empty());
  const Drawing notMarker = read("VPFILE VERSION 2\nVPEXIT now\n1,2,3,4\n");
  EXPECT_EQ(1u, notMarker.coloredLines.size());
  // A carriage return between the apostrophes stays in the caption.
  EXPECT_EQ("a\r", read("VPFILE VERSION 2\nVPTXT.Top 'a\r'x\r").topText);
}

// None of these failures fill `err`. An empty text is kEmpty but a lone newline is kBadHeader, and
// a header with a trailing blank or another version number does not match.
TEST(ReadDrawing, HeaderFailures) {
  const struct {
    std::string text;
    ReadResult result;
  } cases[] = {
      {"", ReadResult::kEmpty},
      {"\n", ReadResult::kBadHeader},
      {"VPFILE VERSION 2 \n", ReadResult::kBadHeader},
      {"VPFILE VERSION 3\n", ReadResult::kBadHeader},
  };
  for (const auto& c : cases) {
    LineReader lines;
    lines.openMemory(c.text);
    Drawing d;
    std::string err;
    EXPECT_EQ(c.result, readDrawing(lines, nullptr, &d, &err)) << c.text;
    EXPECT_EQ("", err) << c.text;
  }
}

TEST(ReadDrawing, ReadFailureGivesTheReadersReason) {
  // The header, or a body line, just over the limit.
  const std::string tooLong(LineReader::kMaxLine, '1');
  const struct {
    std::string text, reason;
  } cases[] = {
      {tooLong + "\n", "line 1 is too long"},
      {"VPFILE VERSION 2\n1,2,3,4\n" + tooLong, "line 3 is too long"},
  };
  for (const auto& c : cases) {
    LineReader lines;
    lines.openMemory(c.text);
    Drawing d;
    std::string err;
    EXPECT_EQ(ReadResult::kLineTooLong, readDrawing(lines, nullptr, &d, &err));
    EXPECT_EQ(
        c.reason + ": a line may hold at most 65536 bytes with its line end",
        err);
  }
}

}  // namespace
}  // namespace vorplex
