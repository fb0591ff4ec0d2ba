#include "lsp/completion.h"

#include "vorplex/drawing_reader.h"

namespace vplsp {
namespace {

using vorplex::LineKind;

// The form of each keyword's line and what it does.
std::string detailOf(LineKind kind) {
  // kSegment has no keyword, so it breaks out to the empty detail; the final return also covers a
  // value outside the listed kinds.
  switch (kind) {
    case LineKind::kWidth:
      return "VPRESDEFINEX width: the canvas width (default 640)";
    case LineKind::kHeight:
      return "VPRESDEFINEY height: the canvas height (default 480); set it "
             "before any shape";
    case LineKind::kMargin:
      return "VPMARGIN top bottom: the caption margins (default 20 20)";
    case LineKind::kFontSize:
      return "VPFONTSIZE size: the caption font size (default 16)";
    case LineKind::kCurve:
      return "VPCURVE strength: how far segments bow upwards (default 5)";
    case LineKind::kTopText:
      return "VPTXT.Top 'text': the top caption";
    case LineKind::kBottomText:
      return "VPTXT.Bottom 'text': the bottom caption";
    case LineKind::kFill:
      return "VPFILL ON|OFF: whether the shapes that follow are filled";
    case LineKind::kCircle:
      return "VPCIRCLE x,y,radius..r,g,b: a circle";
    case LineKind::kSquare:
      return "VPSQUARE x,y,side..r,g,b: a square by its lower left corner";
    case LineKind::kEndMarker:
      return "VPEXIT: the end of the drawing; later lines are not read";
    case LineKind::kSegment:
      break;
  }
  return "";
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<Completion> complete(std::string_view header,
                                 std::string_view lineText, int64_t line,
                                 size_t column) {
  // A cursor past the end of the line is taken as the line's end.
  if (column > lineText.size()) column = lineText.size();
  const std::string_view before = lineText.substr(0, column);
  if (line == 0) {
    return {{std::string(vorplex::kHeaderV2),
             "VERSION 2: circles, squares and fill mode", 0},
            {std::string(vorplex::kHeaderV1),
             "VERSION 1: segments only, always filled", 0}};
  }
  const bool isV2 = header == vorplex::kHeaderV2;
  if (!isV2 && header != vorplex::kHeaderV1) return {};
  size_t start = 0;
  while (start < before.size() && isBlank(before[start])) ++start;
  const std::string_view typed = before.substr(start);
  const size_t blank = typed.find_first_of(" \t");
  // No blank behind the leading ones means the cursor is still in the first word. For example, "
  // VPS" gives start 2 and typed "VPS", and every keyword is offered from byte 2; what was typed
  // is not used to filter.
  if (blank == std::string_view::npos) {
    // The first word: a keyword, unless it has begun as a number.
    if (!typed.empty() && typed[0] != 'V' && typed[0] != 'v') return {};
    std::vector<Completion> out;
    for (const vorplex::Keyword& k : vorplex::kKeywords)
      if (isV2 || !k.v2Only)
        out.push_back({std::string(k.text), detailOf(k.kind), start});
    out.push_back({std::string(vorplex::kEndMarker),
                   detailOf(LineKind::kEndMarker), start});
    return out;
  }
  // VPFILL's value: the word behind the keyword's blanks.
  if (isV2 && typed.substr(0, blank) == "VPFILL") {
    size_t value = blank;
    while (value < typed.size() && isBlank(typed[value])) ++value;
    // A further word behind the value means the cursor has passed it: "VPFILL ON x" offers
    // nothing.
    if (typed.find_first_of(" \t", value) != std::string_view::npos) return {};
    return {{"ON", "fill the circles and squares that follow", start + value},
            {"OFF", "draw the circles and squares that follow as outlines",
             start + value}};
  }
  return {};
}

}  // namespace vplsp
