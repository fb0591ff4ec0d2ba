/*
 * Builds the Markdown hover text for one line of a drawing by running the drawing reader itself
 * over the text up to and including that line, with a LineObserver taking its callbacks. The
 * observer's line() callback clears the text and notes, so after the read they describe only the
 * last line read. Settings, fill mode and the end-marker line carry over from earlier lines.
 * describeLine cuts the text, runs readDrawing, and turns its result (empty, bad header, read
 * failure or done) into the text it returns.
 */
#include "lsp/line_info.h"

#include <cstring>

#include "lsp/quiet_observer.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"

namespace vplsp {
namespace {

using vorplex::LineKind;
using vorplex::Piece;
using vorplex::Setting;
using vorplex::Skip;

std::string str(int64_t v) { return std::to_string(v); }

std::string point(int64_t x, int64_t y) {
  return "(" + str(x) + ", " + str(y) + ")";
}

std::string rgb(vorplex::Rgb c) {
  return "rgb(" + str(c.R) + "," + str(c.G) + "," + str(c.B) + ")";
}

// Text from the file inside backticks; a backtick in it would end them.
std::string code(std::string_view text) {
  std::string out = "`";
  // Each backtick becomes an apostrophe, so a`b is shown as `a'b`.
  for (const char c : text) out += c == '`' ? '\'' : c;
  return out + "`";
}

std::string_view pieceName(Piece piece) {
  switch (piece) {
    case Piece::kX1:
      return "x1";
    case Piece::kY1:
      return "y1";
    case Piece::kX2:
      return "x2";
    case Piece::kY2:
      return "y2";
    case Piece::kX:
      return "x";
    case Piece::kY:
      return "y";
    case Piece::kSize:
      return "the size";
    case Piece::kRed:
      return "red";
    case Piece::kGreen:
      return "green";
    case Piece::kBlue:
      return "blue";
  }
  // Reached only for a value outside the listed pieces.
  return "a value";
}

// A linear search of the keyword table; empty when no entry has that kind, which code() then shows
// as empty backticks.
std::string_view keywordOf(LineKind kind) {
  for (const vorplex::Keyword& k : vorplex::kKeywords)
    if (k.kind == kind) return k.text;
  return "";
}

// Keeps what the reader says of the last line it read, with the state
// that line was read in.
class LineObserver final : public QuietObserver {
 public:
  std::string text;  // the description so far

  // Version 1 has fill always on, so fill_ starts true there, and false for version 2 until
  // `VPFILL ON`.
  void header(bool isV2) override {
    isV2_ = isV2;
    fill_ = !isV2;
    text = isV2 ? "**Header**: VERSION 2. Circles, squares and `VPFILL` are "
                  "known; fill mode starts off."
                : "**Header**: VERSION 1. No circles, squares or `VPFILL`; "
                  "fill mode is always on.";
  }
  void badHeader(std::string_view) override {
    text =
        "**No header**: the first line must be exactly `VPFILE VERSION "
        "2` or `VORPLEX FILE FORMAT V1`. vorplex stops here with "
        "\"Invalid file header!\" and draws nothing.";
  }
  // Called first for each line read. The line's number and kind are kept for the callbacks that
  // follow, and the text and notes are cleared. Only an end marker and a blank line are described
  // here; other lines get their text from later callbacks.
  void line(int64_t number, std::string_view, std::string_view trimmed,
            LineKind kind) override {
    number_ = number;
    kind_ = kind;
    text.clear();
    notes_.clear();
    switch (kind) {
      case LineKind::kEndMarker:
        text = "**End of the drawing**: the lines behind it are not read.";
        // Kept so describeLine can name the line where the read ended.
        exitLine_ = number;
        return;
      case LineKind::kSegment:
        // A blank line arrives as a segment line whose trimmed text is empty.
        if (trimmed.empty()) text = "**Blank line**: passed over.";
        return;
      default:
        return;
    }
  }
  // The value is stored so that later settingIgnored and flipped() calls report what is in force;
  // add() joins the sentences of one line.
  void setting(Setting which, int64_t value) override {
    settings_[static_cast<int>(which)] = value;
    add("**" + keywordName() + "** sets " + std::string(vorplex::settingName(which)) +
        " to " + str(value) + ".");
    // With `VPRESDEFINEY 100`, a y of 20 on a later line becomes 100 - 20 = 80.
    if (which == Setting::kHeight)
      add("Each Y of the lines behind this one is flipped with it: SVG y = " +
          str(value) + " - y.");
  }
  // Reports the value still in force: `VPFONTSIZE 16px` leaves the font size at its default of 16.
  void settingIgnored(Setting which, std::string_view value) override {
    add(code(value) + " is no number: " + std::string(vorplex::settingName(which)) +
        " stays " + str(settings_[static_cast<int>(which)]) + ".");
  }
  // An unquoted caption comes with quoted false and is reported as empty, as with `VPTXT.Bottom
  // Hello`.
  void caption(bool top, std::string_view caption, bool quoted) override {
    text = std::string("**") + (top ? "Top" : "Bottom") + " caption**: ";
    text += quoted ? code(caption)
                   : "empty (no text between two apostrophes), but the rule "
                     "line is drawn";
  }
  void fill(bool on) override {
    fill_ = on;
    text = on ? "**Fill mode on**: the circles and squares behind this line "
                "are filled."
              : "**Fill mode off**: the circles and squares behind this line "
                "are outlines only.";
  }
  // The reason becomes the text only when nothing has been said of this line yet, so an earlier
  // sentence is kept.
  void skipped(Skip why, std::string_view value, size_t count) override {
    std::string reason;
    const std::string n = str(static_cast<int64_t>(count));
    switch (why) {
      case Skip::kFieldCount:
        reason = code(keywordOf(kind_)) + " takes " +
                 (kind_ == LineKind::kMargin ? "2 values" : "1 value") +
                 "; this line has " + str(static_cast<int64_t>(count) - 1) +
                 ".";
        break;
      case Skip::kFillValue:
        reason = "`VPFILL` takes ON or OFF, not " + code(value) +
                 "; fill mode stays " + (fill_ ? "on." : "off.");
        break;
      case Skip::kNoBlank:
        reason = code(keywordOf(kind_)) + " needs a blank before its values.";
        break;
      case Skip::kValueCount:
        // A segment line has no keyword, so it gets its own wording.
        reason = kind_ == LineKind::kSegment
                     ? "a segment line takes 4 values x1,y1,x2,y2; this one "
                       "has " +
                           n + "."
                     : code(keywordOf(kind_)) +
                           " takes 3 values; this one has " + n + ".";
        break;
    }
    if (text.empty()) text = "**Draws nothing**: " + reason;
  }
  // Notes go after the main text in finish(), each one as its own paragraph, so several can pile
  // up on one line.
  void colorIgnored(std::string_view colour, size_t count) override {
    notes_ += "\n\nThe colour " + code(colour) + " has " +
              str(static_cast<int64_t>(count)) + " values, not 3: drawn black.";
  }
  void readAsZero(Piece piece, std::string_view value, int64_t read) override {
    notes_ += "\n\n" + code(value) +
              " is no number: " + std::string(pieceName(piece)) + " reads as " +
              str(read) + ".";
  }
  // flippedY is already in SVG coordinates: `VPCIRCLE 100,100,50` at height 480 has its centre at
  // y 380.
  void shape(bool circle, int64_t x, int64_t flippedY, int64_t size,
             vorplex::Rgb color, bool filled) override {
    const std::string how =
        filled ? ", filled (fill mode on)" : ", outline only (fill mode off)";
    if (circle) {
      text = "**Circle**: centre " + point(x, flippedY) + ", radius " +
             str(size) + ", " + rgb(color) + how + ".";
    } else {
      // The top edge is the flipped Y less the side, computed in unsigned arithmetic so that it
      // wraps instead of overflowing a signed value. `VPSQUARE 60,80,90` at height 480 gives 400 -
      // 90 = 310.
      const int64_t top = static_cast<int64_t>(static_cast<uint64_t>(flippedY) -
                                               static_cast<uint64_t>(size));
      text = "**Square**: top left corner " + point(x, top) + ", side " +
             str(size) + ", " + rgb(color) + how + ".";
    }
    text += flipped();
  }
  // The points arrive flipped: 10,20,30,40 at height 480 gives (10, 460) to (30, 440).
  void segment(const vorplex::ColoredLine& s) override {
    text = "**Segment** from " + point(s.Start.X, s.Start.Y) + " to " +
           point(s.End.X, s.End.Y) + ", " + rgb({s.R, s.G, s.B}) +
           ": a curve, or an edge of its colour's polygon." + flipped();
  }

  // The description of the last line read.
  std::string finish() const { return text + notes_; }
  int64_t lastLine() const { return number_; }
  int64_t exitLine() const { return exitLine_; }

 private:
  void add(const std::string& sentence) {
    text += text.empty() ? sentence : " " + sentence;
  }
  std::string keywordName() const { return std::string(keywordOf(kind_)); }
  // Names the height in force now, which is the one the last line was drawn with.
  std::string flipped() const {
    return "\n\nSVG coordinates: Y flipped with the height " +
           str(settings_[static_cast<int>(Setting::kHeight)]) + ".";
  }

  bool isV2_ = false;
  bool fill_ = false;
  LineKind kind_ = LineKind::kSegment;
  int64_t exitLine_ = 0;
  int64_t number_ = 1;  // the last line read
  // width, height, margins, font size, curve strength, as Setting counts
  int64_t settings_[6] = {640, 480, 20, 20, 16, 5};
  std::string notes_;  // values read as 0, a colour drawn black
};

}  // namespace

std::string describeLine(std::string_view text, int64_t line) {
  // Lines count from 1, so zero or less describes nothing.
  if (line < 1) return {};
  // The text up to the end of that line, so the read stops there.
  size_t end = 0;
  for (int64_t n = 0; n < line; ++n) {
    if (end >= text.size() && n > 0) return {};
    const void* lf = std::memchr(text.data() + end, '\n', text.size() - end);
    end =
        lf == nullptr
            ? text.size()
            : static_cast<size_t>(static_cast<const char*>(lf) - text.data()) +
                  1;
  }
  if (end == 0) return {};
  vorplex::LineReader lines;
  // Only the lines up to `line` are handed to the reader, so it cannot read past them.
  lines.openMemory(text.substr(0, end));
  LineObserver observer;
  vorplex::Drawing drawing;
  std::string err;
  switch (vorplex::readDrawing(lines, &observer, &drawing, &err)) {
    case vorplex::ReadResult::kEmpty:
      return {};
    case vorplex::ReadResult::kBadHeader:
      return line == 1 ? observer.finish()
                       : "**Not read**: the header on line 1 is invalid, so "
                         "vorplex stops before this line.";
    case vorplex::ReadResult::kReadFailed:
      return "**Not read**: " + err +
             ". vorplex stops with \"Error reading "
             "file\".";
    case vorplex::ReadResult::kDone:
      break;
  }
  // The read ended before `line`; the message names the line that exitLine() recorded.
  if (observer.lastLine() < line)
    return "**Not read**: the drawing ends with `VPEXIT` on line " +
           str(observer.exitLine()) + ".";
  return observer.finish();
}

}  // namespace vplsp
