#include "vorplex/drawing_reader.h"

#include <tuple>
#include <vector>

#include "common/decimal.h"
#include "common/whitespace.h"

namespace vorplex {
namespace {

using vp::parseDecimal;

using Kind = LineKind;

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

// The plain form of a shape or segment, read in one pass: `count` numbers
// cut by commas, then nothing or "..r,g,b" with three numbers. Sets
// `*color` only when it is there. False for anything else, which the
// general rules then read, as they read a number outside the range; on the
// plain form both agree.
//   "1,2,3,4..5,6,7" gives {1,2,3,4} and rgb(5,6,7); "1,2,3,4..5,6" false
bool readPlain(std::string_view text, size_t count, int64_t* values,
               Rgb* color) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // A number outside the range is left to the slow path, which reads it
  // as the same nearest end and tells the observer so.
  bool inRange = true;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (p == end || *p++ != ',')) return false;
    if (!vp::scanDecimal(&p, end, &values[i], &inRange) || !inRange)
      return false;
  }
  if (p == end) return true;
  if (end - p < 2 || p[0] != '.' || p[1] != '.') return false;
  p += 2;
  int64_t c[3];
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0 && (p == end || *p++ != ',')) return false;
    if (!vp::scanDecimal(&p, end, &c[i], &inRange) || !inRange) return false;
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
  BodyReader(Drawing* drawing, ReadingObserver* observer)
      : d_(*drawing), observer_(observer) {}

  void apply(std::string_view line, Kind kind);

 private:
  void numeric(std::string_view line, int64_t* target, Setting which);
  void margin(std::string_view line);
  void fill(std::string_view line);
  void shape(std::string_view line, bool circle);
  void segment(std::string_view line);
  // Splits off "..r,g,b" from `text`; sets the colour when it has three
  // pieces and returns the part in front of the first "..".
  std::string_view splitColor(std::string_view text);
  // A piece of a shape, segment or colour: an invalid number counts as 0
  // (or as the nearest end of the range), which the observer hears of.
  int64_t valueOf(std::string_view text, Piece piece);
  void caption(std::string_view line, bool top);

  Drawing& d_;
  ReadingObserver* const observer_;  // null: nobody is told
  Rgb color_{0, 0, 0};
  std::vector<std::string_view> pieces_;
  std::vector<std::string_view> colorPieces_;
};

int64_t BodyReader::valueOf(std::string_view text, Piece piece) {
  const vp::Decimal value = parseDecimal(text);
  if (!value.ok && observer_) observer_->readAsZero(piece, text, value.value);
  return value.value;
}

void BodyReader::apply(std::string_view line, Kind kind) {
  color_ = Rgb{0, 0, 0};
  switch (kind) {
    case Kind::kEndMarker:
      return;
    case Kind::kWidth:
      return numeric(line, &d_.width, Setting::kWidth);
    case Kind::kHeight:
      return numeric(line, &d_.height, Setting::kHeight);
    case Kind::kMargin:
      return margin(line);
    case Kind::kFontSize:
      return numeric(line, &d_.fontSize, Setting::kFontSize);
    case Kind::kCurve:
      return numeric(line, &d_.curveStrength, Setting::kCurveStrength);
    case Kind::kTopText:
      return caption(line, true);
    case Kind::kBottomText:
      return caption(line, false);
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

void BodyReader::numeric(std::string_view line, int64_t* target,
                         Setting which) {
  // KEYWORD value
  vp::splitFields(line, &pieces_);
  if (pieces_.size() != 2) {
    if (observer_) observer_->skipped(Skip::kFieldCount, line, pieces_.size());
    return;
  }
  const vp::Decimal value = parseDecimal(pieces_[1]);
  if (!value.ok) {
    if (observer_) observer_->settingIgnored(which, pieces_[1]);
    return;
  }
  if (observer_) observer_->setting(which, value.value);
  *target = value.value;
}

void BodyReader::margin(std::string_view line) {
  // VPMARGIN top bottom: each value stands on its own.
  vp::splitFields(line, &pieces_);
  if (pieces_.size() != 3) {
    if (observer_) observer_->skipped(Skip::kFieldCount, line, pieces_.size());
    return;
  }
  for (const auto& [field, which, target] :
       {std::tuple{pieces_[1], Setting::kMarginTop, &d_.marginTop},
        std::tuple{pieces_[2], Setting::kMarginBottom, &d_.marginBottom}}) {
    const vp::Decimal value = parseDecimal(field);
    if (!value.ok) {
      if (observer_) observer_->settingIgnored(which, field);
      continue;
    }
    if (observer_) observer_->setting(which, value.value);
    *target = value.value;
  }
}

void BodyReader::caption(std::string_view line, bool top) {
  const std::string_view text = extractText(line);
  (top ? d_.topText : d_.bottomText) = text;
  (top ? d_.topLine : d_.bottomLine) = true;
  if (observer_)
    observer_->caption(top, text, line.find('\'') != line.rfind('\''));
}

void BodyReader::fill(std::string_view line) {
  // VPFILL ON or VPFILL OFF, in any letter case
  vp::splitFields(line, &pieces_);
  if (pieces_.size() != 2) {
    if (observer_) observer_->skipped(Skip::kFieldCount, line, pieces_.size());
    return;
  }
  std::string value(pieces_[1]);
  for (char& c : value)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (value == "ON" || value == "OFF") {
    d_.fillMode = value == "ON";
    if (observer_) observer_->fill(d_.fillMode);
  } else if (observer_) {
    observer_->skipped(Skip::kFillValue, pieces_[1], 2);
  }
}

std::string_view BodyReader::splitColor(std::string_view text) {
  if (text.find("..") == std::string_view::npos) return text;
  vp::splitAt(text, "..", &pieces_);
  vp::splitAt(pieces_[1], ",", &colorPieces_);
  if (colorPieces_.size() == 3) {
    color_.R = valueOf(colorPieces_[0], Piece::kRed);
    color_.G = valueOf(colorPieces_[1], Piece::kGreen);
    color_.B = valueOf(colorPieces_[2], Piece::kBlue);
  } else if (observer_) {
    observer_->colorIgnored(pieces_[1], colorPieces_.size());
  }
  return pieces_[0];
}

void BodyReader::shape(std::string_view line, bool circle) {
  // VPCIRCLE x,y,r[..r,g,b] or VPSQUARE x,y,s[..r,g,b], cut at one blank.
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    if (observer_) observer_->skipped(Skip::kNoBlank, line, 0);
    return;
  }
  int64_t v[3];
  if (!readPlain(line.substr(blank + 1), 3, v, &color_)) {
    const std::string_view params = splitColor(line.substr(blank + 1));
    vp::splitAt(params, ",", &pieces_);
    if (pieces_.size() != 3) {
      if (observer_)
        observer_->skipped(Skip::kValueCount, params, pieces_.size());
      return;
    }
    constexpr Piece kPieces[] = {Piece::kX, Piece::kY, Piece::kSize};
    for (size_t i = 0; i < 3; ++i) v[i] = valueOf(pieces_[i], kPieces[i]);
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
  if (observer_)
    observer_->shape(circle, x, flippedY, size, color_, d_.fillMode);
}

void BodyReader::segment(std::string_view line) {
  // x1,y1,x2,y2, then optionally ..r,g,b
  int64_t v[4];
  if (!readPlain(line, 4, v, &color_)) {
    const std::string_view coordinates = splitColor(line);
    vp::splitAt(coordinates, ",", &pieces_);
    if (pieces_.size() != 4) {
      if (observer_)
        observer_->skipped(Skip::kValueCount, coordinates, pieces_.size());
      return;
    }
    constexpr Piece kPieces[] = {Piece::kX1, Piece::kY1, Piece::kX2,
                                 Piece::kY2};
    for (size_t i = 0; i < 4; ++i) v[i] = valueOf(pieces_[i], kPieces[i]);
  }
  const ColoredLine segment{Point{v[0], vp::wrapSub(d_.height, v[1])},
                            Point{v[2], vp::wrapSub(d_.height, v[3])}, color_.R,
                            color_.G, color_.B};
  d_.coloredLines.push_back(segment);
  if (observer_) observer_->segment(segment);
}

}  // namespace

std::string_view extractText(std::string_view line) {
  const size_t first = line.find('\'');
  const size_t last = line.rfind('\'');
  if (first == std::string_view::npos || first == last) return {};
  return line.substr(first + 1, last - first - 1);
}

ReadResult readDrawing(LineReader& lines, ReadingObserver* observer,
                       Drawing* drawing, std::string* err) {
  std::string_view header;
  switch (lines.next(&header, err)) {
    case LineReader::Result::kEnd:
      return ReadResult::kEmpty;
    case LineReader::Result::kTooLong:
      return ReadResult::kLineTooLong;
    case LineReader::Result::kReadFailed:
      return ReadResult::kReadFailed;
    case LineReader::Result::kLine:
      break;
  }
  *drawing = Drawing();
  if (header == kHeaderV2) {
    drawing->isV2 = true;
  } else if (header == kHeaderV1) {
    drawing->isV2 = false;
  } else {
    if (observer) observer->badHeader(header);
    return ReadResult::kBadHeader;
  }
  if (observer) observer->header(drawing->isV2);
  drawing->fillMode = !drawing->isV2;

  BodyReader body(drawing, observer);
  int64_t lineNum = 1;
  std::string_view raw;
  for (;;) {
    switch (lines.next(&raw, err)) {
      case LineReader::Result::kEnd:
        return ReadResult::kDone;
      case LineReader::Result::kTooLong:
        return ReadResult::kLineTooLong;
      case LineReader::Result::kReadFailed:
        return ReadResult::kReadFailed;
      case LineReader::Result::kLine:
        break;
    }
    ++lineNum;
    const std::string_view line = trimLine(raw);
    const Kind kind =
        line == kEndMarker ? Kind::kEndMarker : classify(line, drawing->isV2);
    if (observer) observer->line(lineNum, raw, line, kind);
    if (kind == Kind::kEndMarker) return ReadResult::kDone;
    body.apply(line, kind);
  }
}

}  // namespace vorplex
