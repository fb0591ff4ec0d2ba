/*
 * Writes a Drawing as SVG text into an OutputFile. First come the svg element and white
 * background, then the optional captions with their rule lines and each stored shape. Last come
 * the outlines traced from the drawing, which OutlineWriter writes and also passes to an optional
 * second sink. writeSvgFile wraps this with file creation and removes the file when finishing
 * fails. appendEscapedText turns caption text into XML character data and replaces whatever is not
 * UTF-8 or not allowed in XML.
 */
#include "vorplex/svg_writer.h"

#include "common/decimal.h"
#include "common/output_file.h"
#include "common/replace_file.h"
#include "common/utf8.h"
#include "vorplex/elements.h"
#include "vorplex/outline.h"

namespace vorplex {
namespace {

// Written once for each replaced character and once for each ill-formed byte run.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// formatDecimal writes the digits into the buffer and returns their end, so end minus start gives
// the length.
void putNumber(vp::OutputFile& out, int64_t value) {
  char digits[vp::kMaxDecimal];
  out.append(digits,
             static_cast<size_t>(vp::formatDecimal(digits, value) - digits));
}

// The rule line under (or over) a caption, across the full width.
void putRule(vp::OutputFile& out, int64_t y, int64_t width) {
  out.append("<line x1=\"0\" y1=\"");
  putNumber(out, y);
  out.append("\" x2=\"");
  putNumber(out, width);
  out.append("\" y2=\"");
  putNumber(out, y);
  out.append("\" stroke=\"black\" stroke-width=\"1\"/>\n");
}

void putCaption(vp::OutputFile& out, int64_t y, int64_t fontSize,
                std::string_view text) {
  // Captions start 10 units from the left edge; y is the text's baseline.
  out.append("<text x=\"10\" y=\"");
  putNumber(out, y);
  out.append("\" font-size=\"");
  putNumber(out, fontSize);
  out.append("\" fill=\"black\">");
  // The text is escaped into a temporary string, because appendEscapedText appends to a
  // std::string, and is then copied into the output.
  std::string escaped;
  appendEscapedText(text, &escaped);
  out.append(escaped);
  out.append("</text>\n");
}

// The outlines, written as they are traced.
class OutlineWriter : public OutlineSink {
 public:
  OutlineWriter(vp::OutputFile* out, OutlineSink* alsoTo)
      : out_(out), alsoTo_(alsoTo) {}
  void polygon(const Point (&corners)[4], Rgb color) override {
    writePolygon(corners, color, out_);
    if (alsoTo_ != nullptr) alsoTo_->polygon(corners, color);
  }
  void curve(Point start, Point end, int64_t strength, Rgb color) override {
    if (alsoTo_ != nullptr) alsoTo_->curve(start, end, strength, color);
    // A group's curves come one after another, all in its colour.
    if (!hasColor_ || color.R != color_.R || color.G != color_.G ||
        color.B != color_.B) {
      color_ = color;
      colorText_ = rgbText(color);
      hasColor_ = true;
    }
    writeCurve(start, end, strength, colorText_, out_);
  }

 private:
  vp::OutputFile* out_;
  OutlineSink* alsoTo_;
  // False until the first curve, so the first colour is formatted even when it equals color_'s
  // initial black.
  bool hasColor_ = false;
  Rgb color_{0, 0, 0};
  RgbText colorText_{};  // of color_
};

}  // namespace

void writeDocument(const Drawing& d, vp::OutputFile* file,
                   OutlineSink* alsoTo) {
  using vp::wrapAdd;
  using vp::wrapSub;
  vp::OutputFile& out = *file;
  out.append("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  putNumber(out, d.width);
  out.append("\" height=\"");
  putNumber(out, d.height);
  out.append("\">\n<rect width=\"");
  putNumber(out, d.width);
  out.append("\" height=\"");
  putNumber(out, d.height);
  out.append("\" fill=\"white\"/>\n");
  if (!d.topText.empty()) {
    // The top baseline sits marginTop plus fontSize down, with the rule 4 below it. With the test
    // defaults, 20 + 16 puts the baseline at 36 and the rule at 40.
    const int64_t y = wrapAdd(d.marginTop, d.fontSize);
    if (d.topLine) putRule(out, wrapAdd(y, 4), d.width);
    putCaption(out, y, d.fontSize, d.topText);
  }
  if (!d.bottomText.empty()) {
    // The bottom baseline sits marginBottom above the lower edge, and the rule sits fontSize plus
    // 4 above the baseline. For example, 480 - 20 = 460, and the rule is at 460 - 16 - 4 = 440.
    const int64_t y = wrapSub(d.height, d.marginBottom);
    if (d.bottomLine) putRule(out, wrapSub(wrapSub(y, d.fontSize), 4), d.width);
    putCaption(out, y, d.fontSize, d.bottomText);
  }
  // Stored shapes come before the outlines, so the outlines are painted on top of them.
  d.paths.forEach([file](const Shape& shape) { writeShape(shape, file); });
  OutlineWriter outlines(file, alsoTo);
  traceOutlines(d, &outlines);
  out.append("</svg>\n");
}

SvgResult writeSvgFile(const Drawing& drawing, const std::string& svgName,
                       std::string* err) {
  vp::OutputFile file;
  if (!file.create(svgName, 0666, err)) return SvgResult::kCreateFailed;
  writeDocument(drawing, &file);
  // A failed finish removes the partly written file. A removal error goes to a throwaway string,
  // so err keeps the write's reason.
  if (!file.finish(err)) {
    std::string ignored;
    vp::removeFile(svgName, &ignored);
    return SvgResult::kWriteFailed;
  }
  return SvgResult::kDone;
}

void appendEscapedText(std::string_view text, std::string* out) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  // Each pass advances i by one whole character, one escaped byte or one whole ill-formed run.
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    // The three markup characters are escaped before decoding. Quotes are left alone, since
    // element text needs no quote escaping.
    switch (c) {
      case '&':
        *out += "&amp;";
        ++i;
        continue;
      case '<':
        *out += "&lt;";
        ++i;
        continue;
      case '>':
        *out += "&gt;";
        ++i;
        continue;
      default:
        break;
    }
    // A length of 0 means no well-formed character starts at i.
    const vp::Utf8Char ch = vp::decodeUtf8(text, i);
    if (ch.length != 0) {
      // Tab, LF, CR and code points from 0x20 up are allowed, except U+FFFE and U+FFFF. DEL and
      // the C1 controls pass through unchanged.
      const bool allowed = (ch.code >= 0x20 || ch.code == '\t' ||
                            ch.code == '\n' || ch.code == '\r') &&
                           ch.code != 0xFFFE && ch.code != 0xFFFF;
      if (allowed)
        out->append(text.substr(i, ch.length));
      else
        out->append(kReplacement);
      i += ch.length;
      continue;
    }
    // Not a character: one U+FFFD for the longest start of a well-formed
    // sequence here (the lead byte and the continuation bytes that could
    // still complete it), or for this byte alone when none starts here.
    const unsigned char lead = byte(i);
    size_t length = 0;
    // low and high bound only the second byte; every later continuation byte must lie in 80 to BF.
    unsigned char low = 0x80, high = 0xBF;  // allowed second bytes
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // no overlong forms
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    // The lead byte is always taken, so a byte that starts nothing, such as FF or a lone 80, still
    // gives one replacement and i moves on. For E2 82 E2 82 AC, the second E2 is out of range, so
    // E2 82 gives one replacement and the next three bytes decode as a character.
    size_t taken = 1;
    while (taken < length && i + taken < text.size()) {
      const unsigned char next = byte(i + taken);
      // For ED A0 80, A0 exceeds ED's bound of 9F, so only ED is taken; A0 and 80 then each start
      // a run of their own, giving three replacements in all.
      if (next < low || next > high) break;
      low = 0x80, high = 0xBF;
      ++taken;
    }
    out->append(kReplacement);
    i += taken;
  }
}

}  // namespace vorplex
