#include "vorplex/drawing_reader.h"

#include <vector>

#include "common/console.h"
#include "common/decimal.h"
#include "common/whitespace.h"

namespace vorplex {
namespace {

using vp::parseDecimal;

// What a body line is, by the keyword it begins with.
enum class Kind {
  kWidth,
  kHeight,
  kMargin,
  kFontSize,
  kCurve,
  kTopText,
  kBottomText,
  kFill,
  kCircle,
  kSquare,
  kSegment,
};

struct Keyword {
  std::string_view text;
  Kind kind;
  bool v2Only;  // in version 1 such a line is a segment line
};

// In the order the tests run; no keyword is a prefix of another.
constexpr Keyword kKeywords[] = {
    {"VPRESDEFINEX", Kind::kWidth, false},
    {"VPRESDEFINEY", Kind::kHeight, false},
    {"VPMARGIN", Kind::kMargin, false},
    {"VPFONTSIZE", Kind::kFontSize, false},
    {"VPCURVE", Kind::kCurve, false},
    {"VPTXT.Top", Kind::kTopText, false},
    {"VPTXT.Bottom", Kind::kBottomText, false},
    {"VPFILL", Kind::kFill, true},
    {"VPCIRCLE", Kind::kCircle, true},
    {"VPSQUARE", Kind::kSquare, true},
};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         text.compare(0, prefix.size(), prefix) == 0;
}

Kind classify(std::string_view line, bool isV2) {
  if (line.empty() || line[0] != 'V') return Kind::kSegment;  // the usual
  for (const Keyword& k : kKeywords)
    if ((isV2 || !k.v2Only) && startsWith(line, k.text)) return k.kind;
  return Kind::kSegment;
}

// A piece of a shape, segment or colour: invalid numbers count as 0.
int64_t valueOf(std::string_view piece) { return parseDecimal(piece).value; }

// The plain form of a shape or segment, read in one pass: `count` numbers
// cut by commas, then nothing or "..r,g,b" with three numbers. Sets
// `*color` only when it is there. False for anything else, which the
// general rules then read; on the plain form both agree.
//   "1,2,3,4..5,6,7" gives {1,2,3,4} and rgb(5,6,7); "1,2,3,4..5,6" false
bool readPlain(std::string_view text, size_t count, int64_t* values,
               Rgb* color) {
  const char* p = text.data();
  const char* const end = p + text.size();
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (p == end || *p++ != ',')) return false;
    if (!vp::scanDecimal(&p, end, &values[i])) return false;
  }
  if (p == end) return true;
  if (end - p < 2 || p[0] != '.' || p[1] != '.') return false;
  p += 2;
  int64_t c[3];
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0 && (p == end || *p++ != ',')) return false;
    if (!vp::scanDecimal(&p, end, &c[i])) return false;
  }
  if (p != end) return false;
  *color = Rgb{c[0], c[1], c[2]};
  return true;
}

// vp::trim(raw), deciding at once for the usual line that begins and ends
// with a visible ASCII byte (no white space starts or ends with one).
std::string_view trimLine(std::string_view raw) {
  if (!raw.empty()) {
    const auto first = static_cast<unsigned char>(raw.front());
    const auto last = static_cast<unsigned char>(raw.back());
    if (first > ' ' && first < 0x80 && last > ' ' && last < 0x80) return raw;
  }
  return vp::trim(raw);
}

// The state of one run of the reader, with scratch space reused per line.
class BodyReader {
 public:
  BodyReader(Drawing* drawing, bool verbose)
      : d_(*drawing), verbose_(verbose) {}

  void apply(std::string_view line);

 private:
  void numeric(std::string_view line, size_t fieldCount, int64_t* target,
               std::string_view message);
  void margin(std::string_view line);
  void fill(std::string_view line);
  void shape(std::string_view line, bool circle);
  void segment(std::string_view line);
  // Splits off "..r,g,b" from `text`; sets the colour when it has three
  // pieces and returns the part in front of the first "..".
  std::string_view splitColor(std::string_view text);

  void say(std::string_view a) { vp::printOut(a); }
  void sayNumber(std::string_view message, int64_t value);

  Drawing& d_;
  const bool verbose_;
  Rgb color_{0, 0, 0};
  std::vector<std::string_view> pieces_;
  std::vector<std::string_view> colorPieces_;
  std::string message_;
};

void BodyReader::sayNumber(std::string_view message, int64_t value) {
  message_.assign(message);
  vp::appendDecimal(message_, value);
  message_ += '\n';
  say(message_);
}

void BodyReader::apply(std::string_view line) {
  color_ = Rgb{0, 0, 0};
  switch (classify(line, d_.isV2)) {
    case Kind::kWidth:
      return numeric(line, 2, &d_.width, "Set width to ");
    case Kind::kHeight:
      return numeric(line, 2, &d_.height, "Set height to ");
    case Kind::kMargin:
      return margin(line);
    case Kind::kFontSize:
      return numeric(line, 2, &d_.fontSize, "Set fontSize to ");
    case Kind::kCurve:
      return numeric(line, 2, &d_.curveStrength, "Set curveStrength to ");
    case Kind::kTopText:
      d_.topText = extractText(line);
      d_.topLine = true;
      if (verbose_) say("Set topText: " + d_.topText + "\n");
      return;
    case Kind::kBottomText:
      d_.bottomText = extractText(line);
      d_.bottomLine = true;
      if (verbose_) say("Set bottomText: " + d_.bottomText + "\n");
      return;
    case Kind::kFill:
      return fill(line);
    case Kind::kCircle:
      return shape(line, true);
    case Kind::kSquare:
      return shape(line, false);
    case Kind::kSegment:
      return segment(line);
  }
}

void BodyReader::numeric(std::string_view line, size_t fieldCount,
                         int64_t* target, std::string_view message) {
  vp::splitFields(line, &pieces_);
  if (pieces_.size() != fieldCount) return;
  const vp::Decimal value = parseDecimal(pieces_[1]);
  if (!value.ok) return;
  if (verbose_) sayNumber(message, value.value);
  *target = value.value;
}

void BodyReader::margin(std::string_view line) {
  // VPMARGIN top bottom: each value stands on its own.
  vp::splitFields(line, &pieces_);
  if (pieces_.size() != 3) return;
  if (const vp::Decimal top = parseDecimal(pieces_[1]); top.ok) {
    if (verbose_) sayNumber("Set marginTop to ", top.value);
    d_.marginTop = top.value;
  }
  if (const vp::Decimal bottom = parseDecimal(pieces_[2]); bottom.ok) {
    if (verbose_) sayNumber("Set marginBottom to ", bottom.value);
    d_.marginBottom = bottom.value;
  }
}

void BodyReader::fill(std::string_view line) {
  vp::splitFields(line, &pieces_);
  if (pieces_.size() != 2) return;
  std::string value(pieces_[1]);
  for (char& c : value)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (value == "ON") {
    d_.fillMode = true;
    if (verbose_) say("Fill mode enabled\n");
  } else if (value == "OFF") {
    d_.fillMode = false;
    if (verbose_) say("Fill mode disabled\n");
  }
}

std::string_view BodyReader::splitColor(std::string_view text) {
  if (text.find("..") == std::string_view::npos) return text;
  vp::splitAt(text, "..", &pieces_);
  vp::splitAt(pieces_[1], ",", &colorPieces_);
  if (colorPieces_.size() == 3)
    color_ = Rgb{valueOf(colorPieces_[0]), valueOf(colorPieces_[1]),
                 valueOf(colorPieces_[2])};
  return pieces_[0];
}

void BodyReader::shape(std::string_view line, bool circle) {
  // VPCIRCLE x,y,r[..r,g,b] or VPSQUARE x,y,s[..r,g,b], cut at one blank.
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    if (verbose_)
      say(circle ? "Skipping malformed VPCIRCLE line\n"
                 : "Skipping malformed VPSQUARE line\n");
    return;
  }
  int64_t v[3];
  if (!readPlain(line.substr(blank + 1), 3, v, &color_)) {
    const std::string_view params = splitColor(line.substr(blank + 1));
    vp::splitAt(params, ",", &pieces_);
    if (pieces_.size() != 3) {
      if (verbose_)
        say(circle ? "Skipping malformed VPCIRCLE parameters\n"
                   : "Skipping malformed VPSQUARE parameters\n");
      return;
    }
    for (size_t i = 0; i < 3; ++i) v[i] = valueOf(pieces_[i]);
  }
  const int64_t x = v[0];
  const int64_t y = v[1];
  const int64_t size = v[2];
  const int64_t flippedY = vp::wrapSub(d_.height, y);
  if (circle) {
    d_.paths.addCircle(x, flippedY, size, color_, d_.fillMode);
  } else {
    d_.paths.addSquare(x, vp::wrapSub(flippedY, size), size, color_,
                       d_.fillMode);
  }
  if (!verbose_) return;
  message_ = circle ? "Added circle at (" : "Added square at (";
  vp::appendDecimal(message_, x);
  message_ += ',';
  vp::appendDecimal(message_, flippedY);
  message_ += circle ? ") radius " : ") size ";
  vp::appendDecimal(message_, size);
  message_ += " color rgb(";
  vp::appendDecimal(message_, color_.R);
  message_ += ',';
  vp::appendDecimal(message_, color_.G);
  message_ += ',';
  vp::appendDecimal(message_, color_.B);
  message_ += d_.fillMode ? ") fillMode true\n" : ") fillMode false\n";
  say(message_);
}

void BodyReader::segment(std::string_view line) {
  // x1,y1,x2,y2, then optionally ..r,g,b
  int64_t v[4];
  if (!readPlain(line, 4, v, &color_)) {
    const std::string_view coordinates = splitColor(line);
    vp::splitAt(coordinates, ",", &pieces_);
    if (pieces_.size() != 4) {
      if (verbose_) {
        message_ = "Skipping malformed line: ";
        message_.append(coordinates);
        message_ += '\n';
        say(message_);
      }
      return;
    }
    for (size_t i = 0; i < 4; ++i) v[i] = valueOf(pieces_[i]);
  }
  d_.coloredLines.push_back(ColoredLine{
      Point{v[0], vp::wrapSub(d_.height, v[1])},
      Point{v[2], vp::wrapSub(d_.height, v[3])}, color_.R, color_.G, color_.B});
}

}  // namespace

std::string_view extractText(std::string_view line) {
  const size_t first = line.find('\'');
  const size_t last = line.rfind('\'');
  if (first == std::string_view::npos || first == last) return {};
  return line.substr(first + 1, last - first - 1);
}

ReadResult readDrawing(LineReader& lines, bool verbose, Drawing* drawing,
                       std::string* err) {
  std::string_view header;
  switch (lines.next(&header, err)) {
    case LineReader::Result::kEnd:
      return ReadResult::kEmpty;
    case LineReader::Result::kError:
      return ReadResult::kReadFailed;
    case LineReader::Result::kLine:
      break;
  }
  *drawing = Drawing();
  if (header == "VPFILE VERSION 2") {
    drawing->isV2 = true;
    if (verbose) vp::printOut("Detected VPFILE VERSION 2\n");
  } else if (header == "VORPLEX FILE FORMAT V1") {
    drawing->isV2 = false;
    if (verbose) vp::printOut("Detected VORPLEX FILE FORMAT V1\n");
  } else {
    return ReadResult::kBadHeader;
  }
  drawing->fillMode = !drawing->isV2;

  BodyReader body(drawing, verbose);
  std::string message;
  int64_t lineNum = 1;
  std::string_view raw;
  for (;;) {
    switch (lines.next(&raw, err)) {
      case LineReader::Result::kEnd:
        return ReadResult::kDone;
      case LineReader::Result::kError:
        return ReadResult::kReadFailed;
      case LineReader::Result::kLine:
        break;
    }
    ++lineNum;
    const std::string_view line = trimLine(raw);
    if (verbose) {
      message = "Processing line ";
      vp::appendDecimal(message, lineNum);
      message += ": ";
      message.append(line);
      message += '\n';
      vp::printOut(message);
    }
    if (line == "VPEXIT") {
      if (verbose) vp::printOut("Found VPEXIT, stopping parse.\n");
      return ReadResult::kDone;
    }
    body.apply(line);
  }
}

}  // namespace vorplex
