/*
 * Brings three views of one picture into the checker's Picture form and compares them: the
 * checker's own, a drawing as the renderer read it, and the line text the importer wrote.
 * pictureText prints canvas, captions, shapes and segments in a fixed order, so two pictures match
 * exactly when their texts do. checkPicture fails with both texts and the input.
 */
#include "fuzz/picture_check.h"

#include <vector>

#include "common/decimal.h"
#include "common/whitespace.h"
#include "fuzz/svg_check.h"

namespace vpfuzz {
namespace {

std::string str(int64_t v) { return std::to_string(v); }

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "a,b,c[,d]..r,g,b" into `values` (the colour last).
std::vector<int64_t> numbersOf(std::string_view text) {
  std::vector<int64_t> values;
  std::vector<std::string_view> parts, pieces;
  vp::splitAt(text, "..", &parts);
  for (const std::string_view part : parts) {
    vp::splitAt(part, ",", &pieces);
    for (const std::string_view piece : pieces)
      values.push_back(vp::parseDecimal(piece).value);
  }
  return values;
}

}  // namespace

std::string pictureText(const vplint::Picture& p) {
  std::string text = "canvas " + str(p.width) + " " + str(p.height) + "\n";
  if (p.hasTop) text += "top '" + p.top + "'\n";
  if (p.hasBottom) text += "bottom '" + p.bottom + "'\n";
  for (const vplint::PictureShape& s : p.shapes)
    text += std::string(s.circle ? "circle " : "square ") +
            (s.filled ? "filled " : "") + str(s.x) + "," + str(s.y) + "," +
            str(s.size) + " rgb(" + str(s.r) + "," + str(s.g) + "," + str(s.b) +
            ")\n";
  for (const vplint::PictureSegment& s : p.segments)
    text += "segment " + str(s.x1) + "," + str(s.y1) + "," + str(s.x2) + "," +
            str(s.y2) + " rgb(" + str(s.r) + "," + str(s.g) + "," + str(s.b) +
            ")\n";
  return text;
}

vplint::Picture pictureOfDrawing(const vorplex::Drawing& d) {
  vplint::Picture p;
  p.width = d.width;
  p.height = d.height;
  p.hasTop = d.topLine;
  p.top = d.topText;
  p.hasBottom = d.bottomLine;
  p.bottom = d.bottomText;
  // Shapes are taken in the order forEach visits them.
  d.paths.forEach([&p](const vorplex::Shape& s) {
    p.shapes.push_back(vplint::PictureShape{
        s.circle, s.filled, s.x, s.y, s.size, s.color.R, s.color.G, s.color.B});
  });
  for (const vorplex::ColoredLine s : d.coloredLines)
    p.segments.push_back(vplint::PictureSegment{s.Start.X, s.Start.Y, s.End.X,
                                                s.End.Y, s.R, s.G, s.B});
  return p;
}

vplint::Picture pictureOfImport(std::string_view imported) {
  vplint::Picture p;
  // The fill state carries across lines and starts off; each shape takes the state of the last
  // fill line before it.
  bool filled = false;
  std::vector<std::string_view> lines;
  vp::splitAt(imported, "\n", &lines);
  for (const std::string_view line : lines) {
    if (startsWith(line, "VPRESDEFINEX ")) {
      p.width = vp::parseDecimal(line.substr(13)).value;
    } else if (startsWith(line, "VPRESDEFINEY ")) {
      p.height = vp::parseDecimal(line.substr(13)).value;
    } else if (line == "VPFILL ON" || line == "VPFILL OFF") {
      filled = line == "VPFILL ON";
    } else if (startsWith(line, "VPTXT.Top '")) {
      p.hasTop = true;
      // Drops the 11-byte prefix and the closing apostrophe, so "VPTXT.Top 'Hi'" gives "Hi".
      p.top = std::string(line.substr(11, line.size() - 12));
    } else if (startsWith(line, "VPTXT.Bottom '")) {
      p.hasBottom = true;
      p.bottom = std::string(line.substr(14, line.size() - 15));
    } else if (startsWith(line, "VPCIRCLE ") || startsWith(line, "VPSQUARE ")) {
      const std::vector<int64_t> v = numbersOf(line.substr(9));
      // Three numbers, then the three of the colour.
      if (v.size() != 6) fail("not a shape line: " + std::string(line));
      // The third byte tells VPCIRCLE ('C') from VPSQUARE ('S').
      p.shapes.push_back(vplint::PictureShape{line[2] == 'C', filled, v[0],
                                              v[1], v[2], v[3], v[4], v[5]});
    } else if (!line.empty() &&
               (line[0] == '-' || (line[0] >= '0' && line[0] <= '9'))) {
      const std::vector<int64_t> v = numbersOf(line);
      if (v.size() != 7) fail("not a segment line: " + std::string(line));
      p.segments.push_back(
          vplint::PictureSegment{v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }
  }
  return p;
}

void checkPicture(const vplint::Picture& got, const vplint::Picture& want,
                  std::string_view input) {
  const std::string a = pictureText(got), b = pictureText(want);
  if (a != b)
    fail("the checker's picture differs from the program's:\n" + a + "---\n" +
         b + "--- for\n" + std::string(input));
}

}  // namespace vpfuzz
