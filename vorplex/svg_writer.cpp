#include "vorplex/svg_writer.h"

#include <charconv>

#include "common/decimal.h"
#include "common/files.h"
#include "common/utf8.h"
#include "vorplex/elements.h"
#include "vorplex/outline.h"

namespace vorplex {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

void putNumber(vp::OutputFile& out, int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<size_t>(result.ptr - digits));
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
  out.append("<text x=\"10\" y=\"");
  putNumber(out, y);
  out.append("\" font-size=\"");
  putNumber(out, fontSize);
  out.append("\" fill=\"black\">");
  std::string escaped;
  appendEscapedText(text, &escaped);
  out.append(escaped);
  out.append("</text>\n");
}

// The outlines, written as they are traced.
class OutlineWriter : public OutlineSink {
 public:
  explicit OutlineWriter(vp::OutputFile* out) : out_(out) {}
  void polygon(const Point (&corners)[4], Rgb color) override {
    writePolygon(corners, color, out_);
  }
  void curve(Point start, Point end, int64_t strength, Rgb color) override {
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
  bool hasColor_ = false;
  Rgb color_{0, 0, 0};
  RgbText colorText_{};  // of color_
};

}  // namespace

void writeDocument(const Drawing& d, vp::OutputFile* file) {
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
    const int64_t y = wrapAdd(d.marginTop, d.fontSize);
    if (d.topLine) putRule(out, wrapAdd(y, 4), d.width);
    putCaption(out, y, d.fontSize, d.topText);
  }
  if (!d.bottomText.empty()) {
    const int64_t y = wrapSub(d.height, d.marginBottom);
    if (d.bottomLine) putRule(out, wrapSub(wrapSub(y, d.fontSize), 4), d.width);
    putCaption(out, y, d.fontSize, d.bottomText);
  }
  d.paths.forEach([file](const Shape& shape) { writeShape(shape, file); });
  OutlineWriter outlines(file);
  traceOutlines(d, &outlines);
  out.append("</svg>\n");
}

SvgResult writeSvgFile(const Drawing& drawing, const std::string& svgName,
                       std::string* err) {
  vp::OutputFile file;
  if (!file.create(svgName, 0666, err)) return SvgResult::kCreateFailed;
  writeDocument(drawing, &file);
  if (!file.finish(err)) {
    std::string ignored;
    vp::removeFile(svgName, &ignored);
    return SvgResult::kWriteFailed;
  }
  return SvgResult::kDone;
}

void appendEscapedText(std::string_view text, std::string* out) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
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
    const vp::Utf8Char ch = vp::decodeUtf8(text, i);
    const bool allowed = ch.length != 0 &&
                         (ch.code >= 0x20 || ch.code == '\t' ||
                          ch.code == '\n' || ch.code == '\r') &&
                         ch.code != 0xFFFE && ch.code != 0xFFFF;
    if (allowed) {
      out->append(text.substr(i, ch.length));
      i += ch.length;
    } else {
      out->append(kReplacement);
      i += ch.length == 0 ? 1 : ch.length;
    }
  }
}

}  // namespace vorplex
