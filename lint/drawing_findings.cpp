/*
 * Turns the drawing reader's callbacks into findings. Each line first passes through line(), which
 * resets the per-line state (raw and trimmed text, kind, quiet_ and the unread flags); the
 * callbacks that follow for that line use this state to place a finding at its byte column. A
 * keyword gone astray is held as a pending finding. It is completed by whatever happens to the
 * line next: skipped(), segment(), the next line, a read failure or traceOutlines(). Findings go
 * to the PlaceOrder, whose room for each rule decides which are built and which are only counted
 * as unshown. An optional Picture collects the canvas size, captions, shapes and segments. Once
 * the drawing is read, traceOutlines() replays outline assembly into GroupNotes to note colour
 * groups that do not fill as the reader might expect.
 */
#include "lint/drawing_findings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/utf8.h"
#include "lint/number_reason.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/outline.h"

namespace vplint {
namespace {

using vorplex::LineKind;
using vorplex::Piece;
using vorplex::Setting;
using vorplex::Skip;

std::string str(int64_t v) { return std::to_string(v); }

// Names the value a reader callback refers to, for use in messages. The size reads as the radius
// on circle lines and as the side on square lines; a value outside the enum falls through to "a
// value".
std::string_view pieceName(Piece piece, LineKind kind) {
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
      return kind == LineKind::kCircle ? "the radius" : "the side";
    case Piece::kRed:
      return "red";
    case Piece::kGreen:
      return "green";
    case Piece::kBlue:
      return "blue";
  }
  return "a value";
}

using vorplex::kEndMarker;
using vorplex::kHeaderV1;
using vorplex::kHeaderV2;
using vorplex::kKeywords;

// Edits (insert, delete, replace, swap of two neighbours) from `a` to `b`,
// or 2 once it is more than one.
int editsUpToTwo(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  const size_t m = a.size(), n = b.size();
  // Lengths that differ by two or more need at least two inserts or deletes.
  if ((m > n ? m - n : n - m) > 1) return 2;
  size_t i = 0;
  while (i < m && i < n && a[i] == b[i]) ++i;
  // Equal lengths: after the common prefix, either one byte is replaced or two neighbours are
  // swapped. Example: VPSQAURE against VPSQUARE share VPSQ, so i is 4. The tails after position 5
  // differ (URE, ARE), but a[4], a[5] equal b[5], b[4] and RE follows in both, so the result is 1.
  if (m == n) {
    if (a.substr(i + 1) == b.substr(i + 1)) return 1;  // one replaced
    if (i + 1 < m && a[i] == b[i + 1] && a[i + 1] == b[i] &&
        a.substr(i + 2) == b.substr(i + 2))
      return 1;  // two swapped
    return 2;
  }
  // One byte longer: removing a's byte at i must leave b from i onward. The next line mirrors this
  // for a shorter a.
  if (m > n) return a.substr(i + 1) == b.substr(i) ? 1 : 2;
  return a.substr(i) == b.substr(i + 1) ? 1 : 2;
}

// Each byte is cast to unsigned char before toupper, since passing toupper a negative char is
// undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The word a line begins with: up to its first blank, tab or comma.
std::string_view firstWord(std::string_view line) {
  // With no blank, tab or comma, find_first_of gives npos and the whole line is the word.
  const size_t end = line.find_first_of(" \t,");
  return line.substr(0, end);
}

std::string rgbText(int64_t r, int64_t g, int64_t b) {
  return "rgb(" + str(r) + "," + str(g) + "," + str(b) + ")";
}

bool samePoint(vorplex::Point a, vorplex::Point b) {
  return a.X == b.X && a.Y == b.Y;
}

// Three segments whose six ends are three points, each met twice.
bool closesTriangle(const vorplex::ColorGroups::Group& g) {
  // Reads exactly three segments, so it is only called for groups of size 3. A segment that starts
  // where it ends rules out a triangle.
  vorplex::Point ends[6];
  for (size_t i = 0; i < 3; ++i) {
    const vorplex::Segment s = g[i];
    if (samePoint(s.start, s.end)) return false;
    ends[2 * i] = s.start;
    ends[2 * i + 1] = s.end;
  }
  for (const vorplex::Point& p : ends) {
    // met counts p itself, so 2 means exactly one other end shares the point. For 0,0-10,0,
    // 10,0-5,9, 5,9-0,0 every point meets 2. Ending the last segment at 1,1 instead leaves 0,0 and
    // 5,9 at 1.
    int met = 0;
    for (const vorplex::Point& q : ends) met += samePoint(p, q);
    if (met != 2) return false;
  }
  return true;
}

}  // namespace

// The notes on colour groups, from outline assembly's own groups: each
// group is told before its elements, and its segments' positions lead to
// their lines. Traced with fill mode on, so that a ring that fill mode off
// keeps as curves still comes as a polygon.
class DrawingFindings::GroupNotes final : public vorplex::OutlineSink {
 public:
  GroupNotes(DrawingFindings* findings, bool fillsAsRead)
      : f_(*findings), fillsAsRead_(fillsAsRead) {}

  void group(const vorplex::ColorGroups::Group& g) override {
    // Kept for polygon() and lineOf(), which refer to the group most recently announced.
    group_ = g;
    // wanted() is checked last, so a group that is no closed triangle does not use up the rule's
    // room.
    if (g.size() != 3 || !closesTriangle(g) || !wanted(RuleId::kGroupOfThree))
      return;
    const vorplex::Rgb c = g.color();
    f_.note(lineOf(0),
            "the 3 segments of " + rgbText(c.R, c.G, c.B) + " (lines " +
                str(lineOf(0)) + ", " + str(lineOf(1)) + ", " + str(lineOf(2)) +
                ") close a triangle, drawn as 3 curves: only a colour group "
                "of four or more segments becomes a filled polygon",
            RuleId::kGroupOfThree);
  }

  void polygon(const vorplex::Point (&corners)[4], vorplex::Rgb c) override {
    // With fill off, as in a VERSION 2 drawing whose fill mode ends off, the ring is drawn as
    // curves. The note goes on the line of the group's first segment.
    if (!fillsAsRead_) {
      if (!wanted(RuleId::kRingNotFilled)) return;
      f_.note(lineOf(0),
              "the segments of " + rgbText(c.R, c.G, c.B) +
                  " close a ring of four points, but " + f_.fillOffReason() +
                  ": drawn as curves, not as a filled polygon",
              RuleId::kRingNotFilled);
      return;
    }
    // A segment that is no edge of the polygon is not drawn at all.
    for (size_t i = 0; i < group_.size(); ++i) {
      const vorplex::Segment s = group_[i];
      bool edge = false;
      // Corners k and (k + 1) % 4 give the ring's four sides, with corner 3 closing back to corner
      // 0; a segment matches in either direction. A fifth segment 7,7-8,8 beside a square ring
      // matches none and is noted on its own line.
      for (int k = 0; k < 4 && !edge; ++k) {
        const vorplex::Point a = corners[k], b = corners[(k + 1) % 4];
        edge = (samePoint(s.start, a) && samePoint(s.end, b)) ||
               (samePoint(s.start, b) && samePoint(s.end, a));
      }
      if (edge) continue;
      f_.note(lineOf(i),
              "this segment is not drawn: its colour " +
                  rgbText(c.R, c.G, c.B) +
                  " is drawn as the one polygon of the ring from line " +
                  str(lineOf(0)) + ", and it is none of its edges",
              RuleId::kPolygonEdges);
    }
  }
  // Curves need no note.
  void curve(vorplex::Point, vorplex::Point, int64_t, vorplex::Rgb) override {}

 private:
  // Whether a note of `id` is shown, else counted unbuilt. These notes come
  // in file order (a group's first line grows with the group), and all are
  // held until the end: those past the sink's room are never shown.
  bool wanted(RuleId id) {
    // made_ counts, per rule, the notes already built, against the room the place order reports
    // for that rule.
    int64_t& made = made_[static_cast<size_t>(id)];
    // Comma expression: counts the note and answers true.
    if (made < f_.out_->room(id)) return ++made, true;
    f_.out_->unshown(id, 1);
    return false;
  }

  int64_t lineOf(size_t i) const {
    // position(i) is the segment's index in read order, which SegmentLines maps back to a line
    // number.
    return f_.segmentLines_.lineOf(group_.position(i));
  }

  DrawingFindings& f_;
  const bool fillsAsRead_;
  // The group last passed to group(); polygon() takes it to be the polygon's own group.
  vorplex::ColorGroups::Group group_{};
  // One counter per rule, indexed by RuleId.
  int64_t made_[kRuleCount] = {};
};

void SegmentLines::push(int64_t line) {
  if (count_ == 0 || line != last_ + 1) runs_.push_back(Run{count_, line});
  last_ = line;
  ++count_;
}

// Precondition: i is below the number of pushed segments. Then runs_ is not empty, and its first
// run, starting at 0, keeps run - 1 valid.
int64_t SegmentLines::lineOf(size_t i) const {
  // The last run that starts at or before `i`.
  const auto run =
      std::upper_bound(runs_.begin(), runs_.end(), i,
                       [](size_t at, const Run& r) { return at < r.first; });
  const Run& r = *(run - 1);
  // With the runs above, lineOf(2) is 3 + 2 = 5 and lineOf(3) is 9 + 0 = 9.
  return r.line + static_cast<int64_t>(i - r.first);
}

DrawingFindings::DrawingFindings(PlaceOrder* out, Picture* picture)
    : out_(out), picture_(picture) {
  // The renderer's defaults, for the values a setting keeps.
  const vorplex::Drawing defaults;
  // height_ is the height that shapes drawn so far have been flipped with.
  height_ = defaults.height;
  // Listed in the order of the Setting enum, because settings_ is indexed by it. The static_assert
  // checks only the count.
  const int64_t settings[] = {defaults.width,     defaults.height,
                              defaults.marginTop, defaults.marginBottom,
                              defaults.fontSize,  defaults.curveStrength};
  static_assert(sizeof settings == sizeof settings_, "one for each Setting");
  std::copy(std::begin(settings), std::end(settings), settings_);
}

// A column is the byte offset into the raw line plus one, since trimmed text and fields are views
// into that line. A view that starts outside it, other than just past its end, gets column 1.
int64_t DrawingFindings::columnOf(std::string_view text) const {
  if (text.data() < raw_.data() || text.data() > raw_.data() + raw_.size())
    return 1;
  return static_cast<int64_t>(text.data() - raw_.data()) + 1;
}

void DrawingFindings::add(RuleId id, std::string_view at, std::string message) {
  const int64_t column = columnOf(at);
  // An end column is given only when the whole view lies within the raw line.
  const bool inLine = at.data() >= raw_.data() &&
                      at.data() + at.size() <= raw_.data() + raw_.size();
  out_->add(
      makeDiagnostic(id, lineNum_, column,
                     inLine ? column + static_cast<int64_t>(at.size()) : 0,
                     std::move(message)));
}

// When the place order has no room left for the rule, the finding is only counted, and callers
// return before building its message.
bool DrawingFindings::folded(RuleId id) {
  if (out_->room(id) > 0) return false;
  out_->unshown(id, 1);
  return true;
}

// Cleared before the add, so a second flush adds nothing. The tail says what became of the
// keyword's line.
void DrawingFindings::flushPending(std::string_view tail) {
  if (!hasPending_) return;
  hasPending_ = false;
  pending_.message += tail;
  out_->add(std::move(pending_));
}

void DrawingFindings::header(bool isV2) {
  headerRead_ = true;
  isV2_ = isV2;
  // Fill mode starts on in VERSION 1 drawings and off in VERSION 2 ones.
  fillMode_ = !isV2;
}

void DrawingFindings::badHeader(std::string_view line) {
  raw_ = line;
  lineNum_ = 1;
  headerRead_ = true;
  std::string why;
  const std::string_view bom = "\xEF\xBB\xBF";
  std::string_view rest = line;
  // With a byte-order mark, that is the reason given and the headers are not compared.
  if (rest.substr(0, 3) == bom) {
    why = "a byte-order mark before it";
    rest.remove_prefix(3);
  }
  const std::string_view headers[] = {kHeaderV2, kHeaderV1};
  if (why.empty()) {
    // Each header is tried, and a later match overrides an earlier reason. A line that contains a
    // header but is not exactly it, such as a header followed by a trailing blank, counts as white
    // space or other bytes.
    for (const std::string_view h : headers) {
      if (rest.find(h) != std::string_view::npos && rest != h) {
        why = "white space or other bytes around it";
      } else if (equalsIgnoringCase(rest, h)) {
        why = "another letter case";
      }
    }
  }
  std::string message = "invalid header " + quoteText(line) +
                        ": the first line must be exactly " +
                        quoteText(kHeaderV2) + " or " + quoteText(kHeaderV1);
  if (!why.empty()) message += " (this one has " + why + ")";
  message += "; vorplex stops with \"" +
             std::string(vorplex::kBadHeaderMessage) + "\"";
  add(RuleId::kHeader, line, std::move(message));
}

void DrawingFindings::empty() {
  out_->add(makeDiagnostic(RuleId::kEmptyFile, 1, 1, 0,
                           "the file is empty; vorplex stops with \"" +
                               std::string(vorplex::kEmptyFileMessage) + "\""));
}

void DrawingFindings::readFailed(const std::string& reason) {
  // The last line's pending keyword finding goes out before the failure.
  flushPending("");
  // The line after the last one read; the first when not even the header
  // could be read.
  const int64_t at = headerRead_ ? lineNum_ + 1 : 1;
  out_->add(makeDiagnostic(RuleId::kLineLength, at, 1, 0,
                           reason + "; vorplex stops with \"" +
                               std::string(vorplex::kReadFailedMessage) +
                               "...\" and writes nothing"));
}

void DrawingFindings::afterExit(int64_t count, bool counted) {
  // When the lines were not counted, no number is given.
  std::string message =
      counted ? (count == 1 ? "1 line behind `VPEXIT` is"
                            : str(count) + " lines behind `VPEXIT` are")
              : "the lines behind `VPEXIT` are";
  message += " not read";
  // Placed on the first line behind the VPEXIT line recorded by line().
  out_->add(makeDiagnostic(RuleId::kAfterExit, exitLine_ + 1, 1, 0,
                           std::move(message)));
}

void DrawingFindings::line(int64_t number, std::string_view raw,
                           std::string_view trimmed, LineKind kind) {
  // A pending finding that got neither a skip nor a segment on its line goes out without a tail.
  flushPending("");
  // Every finding still to come is on this line or behind it, save the
  // notes made once the whole drawing is read.
  out_->settled(number);
  lineNum_ = number;
  raw_ = raw;
  trimmed_ = trimmed;
  // readAsZero sets these, so that shape() and checkColor() do not report the same value again.
  sizeUnread_ = false;
  colorUnread_ = false;
  kind_ = kind;
  // quiet_ makes skipped(), colorIgnored(), readAsZero(), checkColor() and the size check of
  // shape() say nothing for this line.
  quiet_ = false;
  if (kind == LineKind::kEndMarker) {
    exitLine_ = number;
    return;
  }
  // Only lines read as segment lines can hide a keyword. A line starting with # gets past the
  // letter test below as well, and skipped() names it.
  if (kind != LineKind::kSegment) return;
  if (trimmed.empty()) {
    quiet_ = true;  // a blank line says nothing
    return;
  }
  // A keyword gone astray is the finding of its line; what the segment
  // rule then makes of it is its tail. Keywords are letters: the usual
  // segment line, a digit or sign first, is none.
  if (!std::isalpha(static_cast<unsigned char>(trimmed[0]))) return;
  const std::string_view word = firstWord(trimmed);
  std::string message;
  RuleId rule = RuleId::kUnknownKeyword;
  // In a VERSION 1 drawing, a VERSION 2-only keyword found at the start of the line gets its own
  // rule. The loop does not stop, so the last matching keyword names it.
  if (!isV2_) {
    for (const vorplex::Keyword& keyword : kKeywords)
      if (keyword.v2Only &&
          trimmed.substr(0, keyword.text.size()) == keyword.text) {
        const std::string_view k = keyword.text;
        message = quoteText(k) +
                  " is a VERSION 2 keyword; in this VERSION 1 file the line "
                  "is read as a segment line";
        rule = RuleId::kV2Keyword;
      }
  }
  if (message.empty() && word == kEndMarker) {
    message =
        "`VPEXIT` ends the drawing only alone on its line; this one is read "
        "as a segment line";
  }
  // Words under four bytes are never matched. near() means one edit away, or the same word in
  // another letter case, so vpcircle gives VPCIRCLE.
  if (message.empty() && word.size() >= 4) {
    // The end marker first, then the keywords in the reader's order.
    const auto near = [&](std::string_view k) {
      return editsUpToTwo(word, k) == 1 ||
             (word != k && equalsIgnoringCase(word, k));
    };
    std::string_view meant;
    if (near(kEndMarker)) meant = kEndMarker;
    for (const vorplex::Keyword& k : kKeywords)
      if (meant.empty() && near(k.text)) meant = k.text;
    if (!meant.empty())
      message = quoteText(word) + ": did you mean " + quoteText(meant) +
                "? The line is read as a segment line";
  }
  if (message.empty()) return;
  // From here the line's other findings are silent, and the pending finding speaks for the line.
  quiet_ = true;
  // It spans from the start of the trimmed text to the end of the first word.
  pending_ = makeDiagnostic(rule, lineNum_, columnOf(trimmed),
                            columnOf(word) + static_cast<int64_t>(word.size()),
                            std::move(message));
  hasPending_ = true;
}

void DrawingFindings::setting(Setting which, int64_t value) {
  // Stored even when the value is not positive, so a later settingIgnored() quotes this value as
  // the one kept.
  settings_[static_cast<int>(which)] = value;
  if ((which == Setting::kWidth || which == Setting::kHeight) && value <= 0) {
    // KEYWORD value: the value is the last field.
    const size_t at = trimmed_.find_last_of(" \t");
    add(RuleId::kCanvasSize,
        at == std::string_view::npos ? trimmed_ : trimmed_.substr(at + 1),
        std::string(which == Setting::kWidth ? "a width" : "a height") +
            " of " + str(value) +
            ": an SVG canvas of 0 or less is not drawn, so the picture is "
            "empty");
  }
  if (which == Setting::kWidth && picture_) picture_->width = value;
  if (which != Setting::kHeight) return;
  if (picture_) picture_->height = value;
  // Shapes already drawn were flipped with the old height, so the note gives their count and the
  // line of the first of them.
  if (value != height_ && drawnCount_ > 0) {
    add(RuleId::kBeforeHeight, raw_,
        "the height becomes " + str(value) + " after " + str(drawnCount_) +
            (drawnCount_ == 1 ? " shape or segment" : " shapes and segments") +
            " (from line " + str(firstDrawn_) +
            ") were flipped with the height " + str(height_) +
            "; set the height before them for it to apply to them");
    // Reset so that a later height change counts only shapes drawn after this one. The next shape
    // drawn sets firstDrawn_ again.
    drawnCount_ = 0;
  }
  height_ = value;
}

void DrawingFindings::settingIgnored(Setting which, std::string_view text) {
  // A unit or percent gets unit-suffix, anything else setting-value. The message quotes the value
  // the setting keeps: the default, or the last value set.
  const NotANumber why = classifyNotANumber(text);
  add(why == NotANumber::kUnit || why == NotANumber::kPercent
          ? RuleId::kUnitSuffix
          : RuleId::kSettingValue,
      text,
      quoteText(text) + ": " + std::string(describe(why)) + "; " +
          std::string(vorplex::settingName(which)) + " stays " +
          str(settings_[static_cast<int>(which)]));
}

void DrawingFindings::caption(bool top, std::string_view text, bool quoted) {
  if (picture_) {
    (top ? picture_->hasTop : picture_->hasBottom) = true;
    (top ? picture_->top : picture_->bottom) = std::string(text);
  }
  const std::string_view which = top ? "top" : "bottom";
  if (!quoted) {
    // A quotation mark that looks like an apostrophe is the usual cause.
    static constexpr struct {
      std::string_view mark, name;
    } kLookalikes[] = {
        {"\"", "a double quote, not an apostrophe"},
        {"\xE2\x80\x98", "a curly quote, not an apostrophe"},
        {"\xE2\x80\x99", "a curly quote, not an apostrophe"},
        {"\xE2\x80\x9C", "a curly double quote, not an apostrophe"},
        {"\xE2\x80\x9D", "a curly double quote, not an apostrophe"},
        {"`", "a backtick, not an apostrophe"},
    };
    size_t at = std::string_view::npos;
    std::string_view name;
    // The earliest mark in the line wins. A mark not found gives npos, the largest size_t, so it
    // never beats one that was found.
    for (const auto& l : kLookalikes) {
      const size_t found = trimmed_.find(l.mark);
      if (found < at) at = found, name = l.name;
    }
    if (at != std::string_view::npos) {
      add(RuleId::kCaptionQuotes, trimmed_.substr(at),
          "no caption between two apostrophes: this is " + std::string(name) +
              "; the " + std::string(which) + " caption becomes empty");
    } else {
      // No lookalike was found, so the finding starts at the line's first byte.
      add(RuleId::kCaptionQuotes, raw_,
          "no caption between two apostrophes: the " + std::string(which) +
              " caption becomes empty");
    }
  }
  // The SVG is read as UTF-8: other bytes show as replacement characters.
  for (size_t i = 0; i < text.size();) {
    const vp::Utf8Char c = vp::decodeUtf8(text, i);
    if (c.length > 0) {
      i += c.length;
      continue;
    }
    static const char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(text[i]);
    add(RuleId::kCaptionEncoding, text.substr(i),
        std::string("the caption is not UTF-8 (the byte \\x") +
            kHex[byte >> 4] + kHex[byte & 15] +
            "), as the SVG it goes into must be: it shows replacement "
            "characters, or the SVG is refused");
    break;
  }
  // A second caption of a kind replaces the first.
  const int k = top ? 0 : 1;
  // Only a different, non-empty earlier caption of the same kind is reported, so repeating a
  // caption or replacing an empty one says nothing. The line and text are updated in every case.
  if (captionLine_[k] > 0 && !captionText_[k].empty() &&
      captionText_[k] != text)
    add(RuleId::kCaptionReplaced, raw_,
        "this " + std::string(which) + " caption replaces the one of line " +
            str(captionLine_[k]) + " (" + quoteText(captionText_[k]) +
            "): a drawing has one of each");
  captionLine_[k] = lineNum_;
  captionText_[k] = std::string(text);
}

void DrawingFindings::fill(bool on) {
  fillMode_ = on;
  // Kept for fillOffReason(), which names the last VPFILL line when fill mode ends off.
  fillLine_ = lineNum_;
}

void DrawingFindings::skipped(Skip why, std::string_view text, size_t count) {
  // A line holding a stray keyword gets no finding of its own; the pending one is finished with
  // this tail.
  if (hasPending_) return flushPending(" and passed over");
  if (quiet_) return;
  const bool circle = kind_ == LineKind::kCircle;
  switch (why) {
    case Skip::kFieldCount: {
      const std::string_view word = firstWord(text);
      // count includes the keyword. VPMARGIN takes the keyword and two values, the other
      // directives one value, so VPMARGIN 5 gives "takes 2 values, not 1".
      const size_t wanted = kind_ == LineKind::kMargin ? 3 : 2;
      std::string message =
          quoteText(word) + " takes " + str(static_cast<int64_t>(wanted - 1)) +
          (wanted == 2 ? " value" : " values") + ", not " +
          str(static_cast<int64_t>(count) - 1) + ": the line is passed over";
      // Directive values are cut at blanks: name what stands in for one.
      const size_t stray = text.find_first_of(",;:|/", word.size());
      // In VPMARGIN 5,5 the comma moves the finding to column 11 and is named in the message.
      if (stray != std::string_view::npos) {
        message =
            plainName(text[stray]) + " where a blank is expected; " + message;
        text = text.substr(stray);
      }
      add(RuleId::kFieldCount, text, std::move(message));
      return;
    }
    case Skip::kFillValue:
      // The message gives fill mode as it stood before this line, which the skipped line leaves
      // unchanged.
      add(RuleId::kFillValue, text,
          quoteText(text) +
              ": `VPFILL` takes ON or OFF; the line is passed over and fill "
              "mode stays " +
              (fillMode_ ? "on" : "off"));
      return;
    case Skip::kNoBlank:
      add(RuleId::kShapeForm, raw_,
          std::string(circle ? "`VPCIRCLE`" : "`VPSQUARE`") +
              " needs a blank before its values: the line is passed over");
      return;
    case Skip::kValueCount:
      // Checked first, so a full place order builds no message at all.
      if (folded(RuleId::kFieldCount)) return;
      // A segment line starting with #, ; or // is taken for a comment.
      if (kind_ == LineKind::kSegment &&
          (text.substr(0, 1) == "#" || text.substr(0, 1) == ";" ||
           text.substr(0, 2) == "//")) {
        add(RuleId::kFieldCount, text,
            "drawings have no comments: the line is read as a segment line "
            "and passed over");
      } else {
        const bool segment = kind_ == LineKind::kSegment;
        std::string message =
            std::string(segment  ? "a segment line takes 4 values x1,y1,x2,y2"
                        : circle ? "`VPCIRCLE` takes x,y,radius, 3 values"
                                 : "`VPSQUARE` takes x,y,side, 3 values") +
            ", not " + str(static_cast<int64_t>(count)) +
            ": the line is passed over";
        // The culprit is the first separator that is no comma: where the
        // values are all there, it stands for the colour's "..".
        const size_t stray = findStraySeparator(text);
        if (stray != std::string_view::npos) {
          const auto commas = static_cast<size_t>(
              std::count(text.begin(), text.begin() + stray, ','));
          // commas + 1 is the number of values before the stray separator. 10,10,100,100;255,0,0
          // has four before the semicolon, all a segment needs, so the semicolon stands for the
          // colour's "..". VPCIRCLE 100;100;40 has one value before it, so it stands for a comma.
          message = plainName(text[stray]) +
                    (commas + 1 == (segment ? 4u : 3u)
                         ? " where `..` is expected before the colour; "
                         : " where `,` is expected; ") +
                    message;
          text = text.substr(stray);
        }
        add(RuleId::kFieldCount, text, std::move(message));
      }
      return;
  }
}

void DrawingFindings::colorIgnored(std::string_view text, size_t count) {
  // A keyword-astray or blank line says nothing more.
  if (quiet_) return;
  add(RuleId::kColorSuffix, text,
      "the colour " + quoteText(text) + " has " +
          str(static_cast<int64_t>(count)) +
          (count == 1 ? " value" : " values") + ", not 3: drawn black");
}

void DrawingFindings::readAsZero(Piece piece, std::string_view text,
                                 int64_t value) {
  if (quiet_) return;
  // Marked so that shape() and checkColor() do not also report the size or colour this value left
  // wrong.
  if (piece == Piece::kSize) sizeUnread_ = true;
  if (piece == Piece::kRed || piece == Piece::kGreen || piece == Piece::kBlue)
    colorUnread_ = true;
  const NotANumber why = classifyNotANumber(text);
  // Only a field that is no number for other reasons is searched for a stray separator. In
  // 1,2,3;4,5 the field 3;4 of x2 is reported at the semicolon, column 6.
  const size_t stray =
      why == NotANumber::kOther ? findStraySeparator(text) : std::string::npos;
  if (stray != std::string::npos) {
    if (folded(RuleId::kReadAsZero)) return;
    add(RuleId::kReadAsZero, text.substr(stray),
        plainName(text[stray]) + " where `,` is expected in " +
            quoteText(text) + "; " + std::string(pieceName(piece, kind_)) +
            " reads as " + str(value));
    return;
  }
  // A number beyond the range gets out-of-range, with the value the reader took:
  // 99999999999999999999 in y2 reads as 9223372036854775807.
  const RuleId id = why == NotANumber::kOutOfRange ? RuleId::kOutOfRange
                                                   : RuleId::kReadAsZero;
  if (folded(id)) return;
  add(id, text,
      quoteText(text) + ": " + std::string(describe(why)) + "; " +
          std::string(pieceName(piece, kind_)) + " reads as " + str(value));
}

void DrawingFindings::shape(bool circle, int64_t x, int64_t flippedY,
                            int64_t size, vorplex::Rgb color, bool filled) {
  // Post-increment: the first shape or segment since the start, or since the last height note,
  // sets firstDrawn_.
  if (drawnCount_++ == 0) firstDrawn_ = lineNum_;
  // The values behind the keyword's blank: x,y,size[..r,g,b]
  const size_t blank = trimmed_.find(' ');
  const std::string_view params = trimmed_.substr(blank + 1);
  // Not reported when the size was already read as zero. The size is found after the second comma
  // of the part before "..": in VPCIRCLE 100,100,-40 that is -40, at column 18.
  if (!quiet_ && size <= 0 && !sizeUnread_) {
    const size_t cut = params.find("..");
    const std::string_view position = params.substr(0, cut);
    const size_t second = position.find(',', position.find(',') + 1);
    add(RuleId::kNegativeSize, position.substr(second + 1),
        std::string(circle ? "a radius of " : "a side of ") + str(size) + ": " +
            (circle ? "a circle" : "a square") +
            " of that size is not drawn (" +
            (size < 0 ? "SVG refuses a negative " : "a zero ") +
            (circle ? "`r`" : "`width`") + ")");
  }
  checkColor(params, color);
  if (picture_)
    picture_->shapes.push_back(PictureShape{
        // A square's top is its flipped y less its size. The subtraction is done in uint64_t, so
        // extreme values wrap rather than overflow a signed type. A circle keeps its centre.
        circle, filled, x,
        circle ? flippedY
               : static_cast<int64_t>(static_cast<uint64_t>(flippedY) -
                                      static_cast<uint64_t>(size)),
        size, color.R, color.G, color.B});
}

void DrawingFindings::segment(const vorplex::ColoredLine& s) {
  // A keyword line that still drew a segment has that said in its pending finding.
  if (hasPending_) flushPending(", which draws a segment");
  if (drawnCount_++ == 0) firstDrawn_ = lineNum_;
  checkColor(trimmed_, vorplex::Rgb{s.R, s.G, s.B});
  // One push per reported segment, in reading order, so segment positions in the colour groups map
  // back to lines.
  segmentLines_.push(lineNum_);
  if (picture_)
    picture_->segments.push_back(
        PictureSegment{s.Start.X, s.Start.Y, s.End.X, s.End.Y, s.R, s.G, s.B});
}

void DrawingFindings::note(int64_t line, std::string message, RuleId id) {
  out_->add(makeDiagnostic(id, line, 1, 0, std::move(message)));
}

// fillLine_ stays 0 when no VPFILL was read, so the reason then names the VERSION 2 default.
std::string DrawingFindings::fillOffReason() const {
  return fillLine_ > 0 ? "fill mode is off at the end of the file (line " +
                             str(fillLine_) + ")"
                       : "fill mode is off in a VERSION 2 file without "
                         "`VPFILL ON`";
}

void DrawingFindings::checkColor(std::string_view text, vorplex::Rgb c) {
  if (quiet_) return;
  // Only text with a ".." suffix can carry a wrong colour. For segments the text is the whole
  // trimmed line, for shapes the values after the keyword.
  const size_t cut = text.find("..");
  if (cut == std::string_view::npos) return;
  const auto inByte = [](int64_t v) { return v >= 0 && v <= 255; };
  if (!colorUnread_ && (!inByte(c.R) || !inByte(c.G) || !inByte(c.B)) &&
      !folded(RuleId::kColorRange)) {
    // 1,2,3,4..300,0,-1 is reported from the 300, at column 10, as drawn rgb(255,0,0).
    const auto clamp = [](int64_t v) { return std::clamp<int64_t>(v, 0, 255); };
    add(RuleId::kColorRange, text.substr(cut + 2),
        "the colour " + rgbText(c.R, c.G, c.B) +
            " has a component outside 0-255: SVG draws it as " +
            rgbText(clamp(c.R), clamp(c.G), clamp(c.B)));
  }
  // What follows a second ".." is reported once, from that ".." to the end of the text.
  const size_t second = text.find("..", cut + 2);
  if (second != std::string_view::npos && !folded(RuleId::kExtraSuffix))
    add(RuleId::kExtraSuffix, text.substr(second),
        quoteText(text.substr(second)) +
            ": what follows a second `..` is not read");
}

void DrawingFindings::traceOutlines(vorplex::Drawing* drawing) {
  flushPending("");
  // With fewer than three segments, no colour group can give any of these notes.
  if (drawing->coloredLines.size() < 3) return;
  // A VERSION 1 drawing fills its rings whatever the fill mode.
  const bool fillsAsRead = !drawing->isV2 || drawing->fillMode;
  const bool fillModeRead = drawing->fillMode;
  const vorplex::ColorGroups groups(drawing->coloredLines,
                                    vorplex::ColorGroups::KeepPositions::kYes);
  GroupNotes notes(this, fillsAsRead);
  // Traced with fill mode on, so rings come back as polygons even where they draw as curves. The
  // mode as read is restored afterwards, so the caller's drawing ends unchanged.
  drawing->fillMode = true;
  vorplex::traceOutlines(*drawing, groups, &notes);
  drawing->fillMode = fillModeRead;
}

}  // namespace vplint
