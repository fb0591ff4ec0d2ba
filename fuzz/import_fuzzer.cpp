// SVG bytes in, drawing text out, as the importer's run does it: the token
// reader, the translation of each start element, the fixed head and the
// end marker. Beyond not crashing, every input must give
//  - the same drawing from the program's one-pass reader as from a
//    reference reader that pulls tokens from small pieces of the input;
//  - for each element only the lines its name may write, each in one of
//    the forms the drawing format lets the importer produce (a caption
//    may hold any byte between its apostrophes but a line feed, which
//    would start a line of the document's choosing), and a fill line only
//    where the fill state changes;
//  - a drawing that the renderer reads without failing, holding what the
//    importer wrote: canvas, captions, shape and segment counts, fill mode;
//  - for that drawing, the SVG that checkRendering demands;
//  - the checker's agreement: the very canvas, captions, shapes (with
//    their fill) and segments that the importer wrote.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/picture_check.h"
#include "fuzz/pull_tokens.h"
#include "fuzz/svg_check.h"
#include "lint/checker.h"
#include "svg2vorplex/import_log.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"

namespace {

using vpfuzz::fail;

constexpr std::string_view kHead =
    "VPFILE VERSION 2\nVPMARGIN 20 20\nVPFONTSIZE 16\nVPCURVE 5";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "%d": an optional "-", then digits without leading zeros; no "-0".
bool isNumber(std::string_view text) {
  if (startsWith(text, "-")) text.remove_prefix(1);
  if (text.empty() || (text[0] == '0' && text.size() > 1)) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// `text` is `count` numbers joined by ",", then ".." and three more.
bool isValuesWithColor(std::string_view text, int count) {
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) return false;
  std::string_view parts[2] = {text.substr(0, dots), text.substr(dots + 2)};
  const int counts[2] = {count, 3};
  for (int p = 0; p < 2; ++p) {
    std::string_view rest = parts[p];
    for (int i = 0; i < counts[p]; ++i) {
      const size_t comma = i + 1 < counts[p] ? rest.find(',') : rest.size();
      if (comma == std::string_view::npos || !isNumber(rest.substr(0, comma)))
        return false;
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    if (!rest.empty()) return false;
  }
  return true;
}

enum class Line { kFill, kWidth, kHeight, kSquare, kCircle, kSegment, kOther };

Line kindOf(std::string_view line) {
  if (line == "VPFILL ON" || line == "VPFILL OFF") return Line::kFill;
  if (startsWith(line, "VPRESDEFINEX ") && isNumber(line.substr(13)))
    return Line::kWidth;
  if (startsWith(line, "VPRESDEFINEY ") && isNumber(line.substr(13)))
    return Line::kHeight;
  if (startsWith(line, "VPSQUARE ") && isValuesWithColor(line.substr(9), 3))
    return Line::kSquare;
  if (startsWith(line, "VPCIRCLE ") && isValuesWithColor(line.substr(9), 3))
    return Line::kCircle;
  if (isValuesWithColor(line, 4)) return Line::kSegment;
  return Line::kOther;
}

// What the importer wrote, as the renderer should read it back.
struct Written {
  std::string lastFill;  // "", "ON" or "OFF"
  std::string width = "640", height = "480";
  size_t shapes = 0, segments = 0;
  bool topLine = false, bottomLine = false;
  std::string topText, bottomText;
};

// Checks the lines that the element `name` appended (`chunk`, each line
// behind a line feed) and notes them in `*w`.
void checkElement(std::string_view name, std::string_view chunk, Written* w) {
  const std::string where =
      "<" + std::string(name) + "> wrote \"" + std::string(chunk) + "\": ";
  if (chunk.empty()) return;
  if (chunk[0] != '\n') fail(where + "no line feed in front");
  chunk.remove_prefix(1);

  if (name == "text") {
    for (auto [prefix, line, text] :
         {std::tuple{std::string_view("VPTXT.Top '"), &w->topLine, &w->topText},
          std::tuple{std::string_view("VPTXT.Bottom '"), &w->bottomLine,
                     &w->bottomText}}) {
      if (!startsWith(chunk, prefix) || chunk.size() <= prefix.size() ||
          chunk.back() != '\'')
        continue;
      *line = true;
      *text = std::string(chunk.substr(prefix.size()));
      text->pop_back();
      if (text->find('\n') != std::string::npos)
        fail(where + "a line break in the caption");
      return;
    }
    fail(where + "no caption line");
  }

  std::vector<Line> kinds;
  for (size_t pos = 0;;) {
    const size_t lf = chunk.find('\n', pos);
    const std::string_view line = chunk.substr(pos, lf - pos);
    const Line kind = kindOf(line);
    if (kind == Line::kOther)
      fail(where + "\"" + std::string(line) + "\" is no drawing line");
    if (kind == Line::kFill) {
      const std::string state(line.substr(7));
      if (state == w->lastFill) fail(where + "fill line without a change");
      w->lastFill = state;
    }
    if (kind == Line::kWidth) w->width = std::string(line.substr(13));
    if (kind == Line::kHeight) w->height = std::string(line.substr(13));
    if (kind == Line::kSquare || kind == Line::kCircle) ++w->shapes;
    if (kind == Line::kSegment) ++w->segments;
    kinds.push_back(kind);
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }

  // The lines each element may write, in order.
  const bool fill = kinds[0] == Line::kFill;
  const size_t body = kinds.size() - (fill ? 1 : 0);
  const auto all = [&](Line kind) {
    for (size_t i = fill ? 1 : 0; i < kinds.size(); ++i)
      if (kinds[i] != kind) return false;
    return true;
  };
  bool ok = false;
  if (name == "svg") {  // one line per width or height attribute
    ok = !fill;
    for (Line kind : kinds)
      ok = ok && (kind == Line::kWidth || kind == Line::kHeight);
  } else if (name == "rect") {
    ok = body == 1 && all(Line::kSquare);
  } else if (name == "circle") {
    ok = body == 1 && all(Line::kCircle);
  } else if (name == "line" || name == "path") {
    ok = (name == "path" ? body >= 1 : body == 1) && all(Line::kSegment) &&
         (!fill || w->lastFill == "OFF");
  } else if (name == "polygon") {
    ok = all(Line::kSegment);
  }
  if (!ok) fail(where + "not the lines this element writes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The verbose messages are exercised, not read.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The reference reader's tokens go into the program's translation one by
  // one, so that each element's lines can be told apart.
  vpfuzz::PullTokens reference(input);
  svg2vorplex::ImportLog log;
  svg2vorplex::Translation translation(&log, size);
  Written written;
  bool captionAwaited = false;  // a "text" start was the last token
  while (const svg2vorplex::Token* tok = reference.next()) {
    // Whose lines this token may bring: the caption's element, a start
    // element's own, or nobody's.
    std::string name;
    if (captionAwaited) {
      name = "text";
      captionAwaited = false;
    } else if (tok->kind == svg2vorplex::TokenKind::kStartElement) {
      name = std::string(tok->name);
      captionAwaited = name == "text";
    }
    const size_t before = translation.lines().size();
    translation.onToken(*tok);
    const std::string_view lines = translation.lines();
    if (lines.compare(0, kHead.size(), kHead) != 0 || lines.size() < before)
      fail("<" + name + "> changed the lines before it");
    const std::string_view chunk = lines.substr(before);
    if (name.empty() || captionAwaited) {
      if (!chunk.empty())
        fail("\"" + std::string(chunk) + "\" written by no element");
      continue;
    }
    checkElement(name, chunk, &written);
  }
  const size_t before = translation.lines().size();
  const std::string text = translation.finish();
  constexpr std::string_view kEnd = "\nVPEXIT";
  if (text.size() < before + kEnd.size() ||
      text.compare(text.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    fail("the drawing does not end with the end marker:\n" + text);
  const std::string_view last =
      std::string_view(text).substr(before, text.size() - kEnd.size() - before);
  if (captionAwaited)  // the document ended before the caption's token
    checkElement("text", last, &written);
  else if (!last.empty())
    fail("\"" + std::string(last) + "\" written at the end");

  // The program reads in one pass, pushing tokens: it must write the same.
  svg2vorplex::XmlTokens pushing;
  pushing.loadBytes(input);
  std::string imported, err;
  if (svg2vorplex::importDocument(&pushing, &log, &imported, &err) !=
      svg2vorplex::ReadEnd::kRead)
    fail("the one-pass import failed: " + err);
  if (imported != text)
    fail("the one-pass import differs:\n" + imported + "\n---\n" + text);

  vplint::Picture picture;
  vplint::checkSvg(input, &picture);
  vpfuzz::checkPicture(picture, vpfuzz::pictureOfImport(text), input);

  vorplex::LineReader lines;
  lines.openMemory(text);
  vorplex::Drawing drawing;
  if (vorplex::readDrawing(lines, nullptr, &drawing, &err) !=
      vorplex::ReadResult::kDone)
    fail("the renderer cannot read the import: " + err + "\n" + text);
  {
    const Written& w = written;
    const std::string got =
        std::to_string(drawing.width) + " " + std::to_string(drawing.height) +
        " shapes " + std::to_string(drawing.paths.size()) + " segments " +
        std::to_string(drawing.coloredLines.size()) + " top " +
        (drawing.topLine ? "'" + drawing.topText + "'" : "-") + " bottom " +
        (drawing.bottomLine ? "'" + drawing.bottomText + "'" : "-") + " fill " +
        (drawing.fillMode ? "ON" : "OFF");
    const std::string want =
        w.width + " " + w.height + " shapes " + std::to_string(w.shapes) +
        " segments " + std::to_string(w.segments) + " top " +
        (w.topLine ? "'" + w.topText + "'" : "-") + " bottom " +
        (w.bottomLine ? "'" + w.bottomText + "'" : "-") + " fill " +
        (w.lastFill == "ON" ? "ON" : "OFF");
    if (!drawing.isV2 || got != want)
      fail("the renderer read " + got + ", the importer wrote " + want + "\n" +
           text);
  }
  vpfuzz::checkRendering(&drawing);
  return 0;
}
