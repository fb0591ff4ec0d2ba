#include "lint/drawing_findings.h"

#include <algorithm>
#include <cctype>
#include <utility>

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

std::string_view settingName(Setting which) {
  switch (which) {
    case Setting::kWidth:
      return "the width";
    case Setting::kHeight:
      return "the height";
    case Setting::kMarginTop:
      return "the top margin";
    case Setting::kMarginBottom:
      return "the bottom margin";
    case Setting::kFontSize:
      return "the font size";
    case Setting::kCurveStrength:
      return "the curve strength";
  }
  return "the setting";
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
  if ((m > n ? m - n : n - m) > 1) return 2;
  size_t i = 0;
  while (i < m && i < n && a[i] == b[i]) ++i;
  if (m == n) {
    if (a.substr(i + 1) == b.substr(i + 1)) return 1;  // one replaced
    if (i + 1 < m && a[i] == b[i + 1] && a[i + 1] == b[i] &&
        a.substr(i + 2) == b.substr(i + 2))
      return 1;  // two swapped
    return 2;
  }
  if (m > n) return a.substr(i + 1) == b.substr(i) ? 1 : 2;
  return a.substr(i) == b.substr(i + 1) ? 1 : 2;
}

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
  const size_t end = line.find_first_of(" \t,");
  return line.substr(0, end);
}

std::string rgbText(int64_t r, int64_t g, int64_t b) {
  return "rgb(" + str(r) + "," + str(g) + "," + str(b) + ")";
}

struct ColorKey {
  int64_t r, g, b;
  bool operator==(const ColorKey& o) const {
    return r == o.r && g == o.g && b == o.b;
  }
};
struct ColorHash {
  uint64_t operator()(const ColorKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.r) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.g) + 0x632BE59BD9B4E019ull + (h << 6);
    h ^= static_cast<uint64_t>(k.b) + 0x85EBCA77C2B2AE63ull + (h >> 2);
    h ^= h >> 33;  // the high bits into the low ones the table uses
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
  }
};

// Colours, each with what the notes keep of its group; open addressing in
// a table of fixed size, at most half full, behind a bit per hash that
// turns away most colours without a look at the table.
class ColorTable {
 public:
  struct Entry {
    ColorKey key{0, 0, 0};
    int32_t polygon = -1;  // its polygon among GroupView::polygons
    bool used = false;
    bool triangle = false;         // a closed triangle
    int64_t count = 0;             // segments met so far
    int64_t lines[3] = {0, 0, 0};  // the lines of the first three
  };

  explicit ColorTable(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.resize(size);
  }
  Entry* insert(const ColorKey& key) {
    const uint64_t h = ColorHash()(key);
    seen_[(h >> 40) % kBits / 64] |= uint64_t{1} << ((h >> 40) % 64);
    Entry* e = slot(key, h);
    e->used = true;
    e->key = key;
    return e;
  }
  Entry* find(const ColorKey& key) {
    const uint64_t h = ColorHash()(key);
    if ((seen_[(h >> 40) % kBits / 64] >> ((h >> 40) % 64) & 1) == 0)
      return nullptr;
    Entry* e = slot(key, h);
    return e->used ? e : nullptr;
  }

 private:
  static constexpr size_t kBits = size_t{1} << 18;
  // The entry of `key`, or the free one where it would go.
  Entry* slot(const ColorKey& key, uint64_t h) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = static_cast<size_t>(h) & mask;; i = (i + 1) & mask)
      if (!slots_[i].used || slots_[i].key == key) return &slots_[i];
  }
  std::vector<Entry> slots_;
  std::vector<uint64_t> seen_ = std::vector<uint64_t>(kBits / 64);
};

bool samePoint(vorplex::Point a, vorplex::Point b) {
  return a.X == b.X && a.Y == b.Y;
}

// Outline assembly's elements, kept as far as the notes need them: the
// polygons, and the colour groups of exactly three curves that close a
// triangle. The curves of one group come one after the other.
class GroupView final : public vorplex::OutlineSink {
 public:
  struct Polygon {
    vorplex::Point corners[4];
    ColorKey color;
  };
  std::vector<Polygon> polygons;
  std::vector<ColorKey> triangles;

  void polygon(const vorplex::Point (&corners)[4], vorplex::Rgb c) override {
    endRun();
    Polygon p{{corners[0], corners[1], corners[2], corners[3]},
              {c.R, c.G, c.B}};
    polygons.push_back(p);
  }
  void curve(vorplex::Point start, vorplex::Point end, int64_t,
             vorplex::Rgb c) override {
    const ColorKey key{c.R, c.G, c.B};
    if (runLength_ == 0 || !(key == runColor_)) {
      endRun();
      runColor_ = key;
    }
    if (runLength_ < 3) run_[runLength_] = {start, end};
    ++runLength_;
  }
  void endRun() {
    if (runLength_ == 3 && closesTriangle()) triangles.push_back(runColor_);
    runLength_ = 0;
  }

 private:
  // Three segments whose six ends are three points, each met twice.
  bool closesTriangle() const {
    const vorplex::Point ends[6] = {run_[0].first, run_[0].second,
                                    run_[1].first, run_[1].second,
                                    run_[2].first, run_[2].second};
    for (int i = 0; i < 3; ++i)
      if (samePoint(run_[i].first, run_[i].second)) return false;
    for (const vorplex::Point& p : ends) {
      int met = 0;
      for (const vorplex::Point& q : ends) met += samePoint(p, q);
      if (met != 2) return false;
    }
    return true;
  }

  ColorKey runColor_{0, 0, 0};
  size_t runLength_ = 0;
  std::pair<vorplex::Point, vorplex::Point> run_[3];
};

}  // namespace

DrawingFindings::DrawingFindings(PlaceOrder* out, Picture* picture)
    : out_(out), picture_(picture) {
  // The renderer's defaults, for the values a setting keeps.
  const vorplex::Drawing defaults;
  height_ = defaults.height;
  const int64_t settings[] = {defaults.width,     defaults.height,
                              defaults.marginTop, defaults.marginBottom,
                              defaults.fontSize,  defaults.curveStrength};
  static_assert(sizeof settings == sizeof settings_, "one for each Setting");
  std::copy(std::begin(settings), std::end(settings), settings_);
}

int64_t DrawingFindings::columnOf(std::string_view text) const {
  if (text.data() < raw_.data() || text.data() > raw_.data() + raw_.size())
    return 1;
  return static_cast<int64_t>(text.data() - raw_.data()) + 1;
}

void DrawingFindings::add(RuleId id, std::string_view at, std::string message) {
  const int64_t column = columnOf(at);
  const bool inLine = at.data() >= raw_.data() &&
                      at.data() + at.size() <= raw_.data() + raw_.size();
  out_->add(
      makeDiagnostic(id, lineNum_, column,
                     inLine ? column + static_cast<int64_t>(at.size()) : 0,
                     std::move(message)));
}

bool DrawingFindings::folded(RuleId id) {
  if (out_->room(id) > 0) return false;
  out_->unshown(id, 1);
  return true;
}

void DrawingFindings::flushPending(std::string_view tail) {
  if (!hasPending_) return;
  hasPending_ = false;
  pending_.message += tail;
  out_->add(std::move(pending_));
}

void DrawingFindings::header(bool isV2) {
  headerRead_ = true;
  isV2_ = isV2;
  fillMode_ = !isV2;
}

void DrawingFindings::badHeader(std::string_view line) {
  raw_ = line;
  lineNum_ = 1;
  std::string why;
  const std::string_view bom = "\xEF\xBB\xBF";
  std::string_view rest = line;
  if (rest.substr(0, 3) == bom) {
    why = "a byte-order mark before it";
    rest.remove_prefix(3);
  }
  const std::string_view headers[] = {kHeaderV2, kHeaderV1};
  if (why.empty()) {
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
  std::string message =
      counted ? (count == 1 ? "1 line behind `VPEXIT` is"
                            : str(count) + " lines behind `VPEXIT` are")
              : "the lines behind `VPEXIT` are";
  message += " not read";
  out_->add(makeDiagnostic(RuleId::kAfterExit, exitLine_ + 1, 1, 0,
                           std::move(message)));
}

void DrawingFindings::line(int64_t number, std::string_view raw,
                           std::string_view trimmed, LineKind kind) {
  flushPending("");
  // Every finding still to come is on this line or behind it, save the
  // notes made once the whole drawing is read.
  out_->settled(number);
  lineNum_ = number;
  raw_ = raw;
  kind_ = kind;
  quiet_ = false;
  if (kind == LineKind::kEndMarker) {
    exitLine_ = number;
    return;
  }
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
  quiet_ = true;
  pending_ = makeDiagnostic(rule, lineNum_, columnOf(trimmed),
                            columnOf(word) + static_cast<int64_t>(word.size()),
                            std::move(message));
  hasPending_ = true;
}

void DrawingFindings::setting(Setting which, int64_t value) {
  settings_[static_cast<int>(which)] = value;
  if (which == Setting::kWidth && picture_) picture_->width = value;
  if (which != Setting::kHeight) return;
  if (picture_) picture_->height = value;
  if (value != height_ && drawnCount_ > 0) {
    add(RuleId::kBeforeHeight, raw_,
        "the height becomes " + str(value) + " after " + str(drawnCount_) +
            (drawnCount_ == 1 ? " shape or segment" : " shapes and segments") +
            " (from line " + str(firstDrawn_) +
            ") were flipped with the height " + str(height_) +
            "; set the height before them for it to apply to them");
    drawnCount_ = 0;
  }
  height_ = value;
}

void DrawingFindings::settingIgnored(Setting which, std::string_view text) {
  const NotANumber why = classifyNotANumber(text);
  add(why == NotANumber::kUnit || why == NotANumber::kPercent
          ? RuleId::kUnitSuffix
          : RuleId::kSettingValue,
      text,
      quoteText(text) + ": " + std::string(describe(why)) + "; " +
          std::string(settingName(which)) + " stays " +
          str(settings_[static_cast<int>(which)]));
}

void DrawingFindings::caption(bool top, std::string_view text, bool quoted) {
  if (picture_) {
    (top ? picture_->hasTop : picture_->hasBottom) = true;
    (top ? picture_->top : picture_->bottom) = std::string(text);
  }
  if (!quoted)
    add(RuleId::kCaptionQuotes, raw_,
        std::string("no caption between two apostrophes: the ") +
            (top ? "top" : "bottom") + " caption becomes empty");
}

void DrawingFindings::fill(bool on) {
  fillMode_ = on;
  fillLine_ = lineNum_;
}

void DrawingFindings::skipped(Skip why, std::string_view text, size_t count) {
  if (hasPending_) return flushPending(" and passed over");
  if (quiet_) return;
  const bool circle = kind_ == LineKind::kCircle;
  switch (why) {
    case Skip::kFieldCount: {
      const std::string_view word = firstWord(text);
      const size_t wanted = kind_ == LineKind::kMargin ? 3 : 2;
      add(RuleId::kFieldCount, text,
          quoteText(word) + " takes " + str(static_cast<int64_t>(wanted - 1)) +
              (wanted == 2 ? " value" : " values") + ", not " +
              str(static_cast<int64_t>(count) - 1) +
              ": the line is passed over");
      return;
    }
    case Skip::kFillValue:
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
      if (folded(RuleId::kFieldCount)) return;
      if (kind_ == LineKind::kSegment &&
          (text.substr(0, 1) == "#" || text.substr(0, 1) == ";" ||
           text.substr(0, 2) == "//")) {
        add(RuleId::kFieldCount, text,
            "drawings have no comments: the line is read as a segment line "
            "and passed over");
      } else if (kind_ == LineKind::kSegment) {
        add(RuleId::kFieldCount, text,
            "a segment line takes 4 values x1,y1,x2,y2, not " +
                str(static_cast<int64_t>(count)) + ": the line is passed over");
      } else {
        add(RuleId::kFieldCount, text,
            std::string(circle ? "`VPCIRCLE` takes x,y,radius"
                               : "`VPSQUARE` takes x,y,side") +
                ", 3 values, not " + str(static_cast<int64_t>(count)) +
                ": the line is passed over");
      }
      return;
  }
}

void DrawingFindings::colorIgnored(std::string_view text, size_t count) {
  if (quiet_) return;
  add(RuleId::kColorSuffix, text,
      "the colour " + quoteText(text) + " has " +
          str(static_cast<int64_t>(count)) +
          (count == 1 ? " value" : " values") + ", not 3: drawn black");
}

void DrawingFindings::readAsZero(Piece piece, std::string_view text,
                                 int64_t value) {
  if (quiet_) return;
  const NotANumber why = classifyNotANumber(text);
  const RuleId id = why == NotANumber::kOutOfRange ? RuleId::kOutOfRange
                                                   : RuleId::kReadAsZero;
  if (folded(id)) return;
  add(id, text,
      quoteText(text) + ": " + std::string(describe(why)) + "; " +
          std::string(pieceName(piece, kind_)) + " reads as " + str(value));
}

void DrawingFindings::shape(bool circle, int64_t x, int64_t flippedY,
                            int64_t size, vorplex::Rgb color, bool filled) {
  if (drawnCount_++ == 0) firstDrawn_ = lineNum_;
  if (picture_)
    picture_->shapes.push_back(PictureShape{
        circle, filled, x,
        circle ? flippedY
               : static_cast<int64_t>(static_cast<uint64_t>(flippedY) -
                                      static_cast<uint64_t>(size)),
        size, color.R, color.G, color.B});
}

void DrawingFindings::segment(const vorplex::ColoredLine& s) {
  if (hasPending_) flushPending(", which draws a segment");
  if (drawnCount_++ == 0) firstDrawn_ = lineNum_;
  segmentLines_.push_back(lineNum_);
  if (picture_)
    picture_->segments.push_back(
        PictureSegment{s.Start.X, s.Start.Y, s.End.X, s.End.Y, s.R, s.G, s.B});
}

void DrawingFindings::traceOutlines(vorplex::Drawing* drawing) {
  flushPending("");
  if (drawing->coloredLines.size() < 3) return;
  const bool fillsAsRead = !drawing->isV2 || drawing->fillMode;
  const bool fillModeRead = drawing->fillMode;
  GroupView view;
  drawing->fillMode = true;
  vorplex::traceOutlines(*drawing, &view);
  drawing->fillMode = fillModeRead;
  view.endRun();
  if (view.polygons.empty() && view.triangles.empty()) return;

  // The colours with a note, in one table; each segment is looked up once,
  // in file order.
  ColorTable table(view.polygons.size() + view.triangles.size());
  for (size_t k = 0; k < view.polygons.size(); ++k)
    table.insert(view.polygons[k].color)->polygon = static_cast<int32_t>(k);
  for (const ColorKey& t : view.triangles) table.insert(t)->triangle = true;
  const vorplex::ColoredLines& lines = drawing->coloredLines;
  ColorKey last{0, 0, 0};
  ColorTable::Entry* e = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    const vorplex::ColoredLine s = lines[i];
    const ColorKey key{s.R, s.G, s.B};
    if (i == 0 || !(key == last)) {  // runs of one colour: one look
      e = table.find(key);
      last = key;
    }
    if (e == nullptr) continue;
    if (e->count < 3) e->lines[e->count] = segmentLines_[i];
    ++e->count;
    if (e->polygon < 0 || !fillsAsRead) continue;
    // A segment that is no edge of the polygon is not drawn at all.
    const GroupView::Polygon& p =
        view.polygons[static_cast<size_t>(e->polygon)];
    bool edge = false;
    for (int k = 0; k < 4 && !edge; ++k) {
      const vorplex::Point a = p.corners[k], b = p.corners[(k + 1) % 4];
      edge = (samePoint(s.Start, a) && samePoint(s.End, b)) ||
             (samePoint(s.Start, b) && samePoint(s.End, a));
    }
    if (edge) continue;
    out_->add(makeDiagnostic(
        RuleId::kPolygonEdges, segmentLines_[i], 1, 0,
        "this segment is not drawn: its colour " +
            rgbText(p.color.r, p.color.g, p.color.b) +
            " is drawn as the one polygon of the ring from line " +
            str(e->lines[0]) + ", and it is none of its edges"));
  }

  for (const ColorKey& t : view.triangles) {
    const ColorTable::Entry* e = table.find(t);
    out_->add(makeDiagnostic(
        RuleId::kGroupOfThree, e->lines[0], 1, 0,
        "the 3 segments of " + rgbText(t.r, t.g, t.b) + " (lines " +
            str(e->lines[0]) + ", " + str(e->lines[1]) + ", " +
            str(e->lines[2]) +
            ") close a triangle, drawn as 3 curves: only a colour group of "
            "four or more segments becomes a filled polygon"));
  }
  if (fillsAsRead) return;
  std::string why = fillLine_ > 0
                        ? "fill mode is off at the end of the file (line " +
                              str(fillLine_) + ")"
                        : "fill mode is off in a VERSION 2 file without "
                          "`VPFILL ON`";
  for (const GroupView::Polygon& p : view.polygons)
    out_->add(makeDiagnostic(
        RuleId::kRingNotFilled, table.find(p.color)->lines[0], 1, 0,
        "the segments of " + rgbText(p.color.r, p.color.g, p.color.b) +
            " close a ring of four points, but " + why +
            ": drawn as curves, not as a filled polygon"));
}

}  // namespace vplint
