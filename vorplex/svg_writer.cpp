#include "vorplex/svg_writer.h"

#include "common/decimal.h"
#include "common/files.h"
#include "common/output_name.h"
#include "common/utf8.h"
#include "vorplex/outline.h"

namespace vorplex {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

template <typename Out>
void put(Out& out, std::string_view text) {
  out.append(text.data(), text.size());
}

template <typename Out>
void putNumber(Out& out, int64_t value) {
  vp::appendDecimal(out, value);
}

// The rule line under (or over) a caption, across the full width.
template <typename Out>
void putRule(Out& out, int64_t y, int64_t width) {
  put(out, "<line x1=\"0\" y1=\"");
  putNumber(out, y);
  put(out, "\" x2=\"");
  putNumber(out, width);
  put(out, "\" y2=\"");
  putNumber(out, y);
  put(out, "\" stroke=\"black\" stroke-width=\"1\"/>\n");
}

template <typename Out>
void putCaption(Out& out, int64_t y, int64_t fontSize, std::string_view text,
                std::string& scratch) {
  put(out, "<text x=\"10\" y=\"");
  putNumber(out, y);
  put(out, "\" font-size=\"");
  putNumber(out, fontSize);
  put(out, "\" fill=\"black\">");
  scratch.clear();
  appendEscapedText(text, &scratch);
  put(out, scratch);
  put(out, "</text>\n");
}

// The outlines, formatted as they are traced.
template <typename Out>
class OutlineWriter : public OutlineSink {
 public:
  explicit OutlineWriter(Out& out) : writer_(out) {}
  void polygon(const Point (&corners)[4], Rgb color) override {
    writer_.addPolygon(corners, color);
  }
  void curve(Point start, Point end, int64_t strength, Rgb color) override {
    writer_.addCurve(start, end, strength, color);
  }

 private:
  ElementWriter<Out> writer_;
};

template <typename Out>
void writeTo(const Drawing& d, Out& out) {
  using vp::wrapAdd;
  using vp::wrapSub;
  std::string scratch;
  put(out, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  putNumber(out, d.width);
  put(out, "\" height=\"");
  putNumber(out, d.height);
  put(out, "\">\n<rect width=\"");
  putNumber(out, d.width);
  put(out, "\" height=\"");
  putNumber(out, d.height);
  put(out, "\" fill=\"white\"/>\n");
  if (!d.topText.empty()) {
    const int64_t y = wrapAdd(d.marginTop, d.fontSize);
    if (d.topLine) putRule(out, wrapAdd(y, 4), d.width);
    putCaption(out, y, d.fontSize, d.topText, scratch);
  }
  if (!d.bottomText.empty()) {
    const int64_t y = wrapSub(d.height, d.marginBottom);
    if (d.bottomLine) putRule(out, wrapSub(wrapSub(y, d.fontSize), 4), d.width);
    putCaption(out, y, d.fontSize, d.bottomText, scratch);
  }
  d.paths.writeTo(out);
  OutlineWriter<Out> outlines(out);
  traceOutlines(d, &outlines);
  put(out, "</svg>\n");
}

}  // namespace

OutputNames outputNames(std::string_view filepath) {
  return OutputNames{vp::outputName(filepath, ".svg"),
                     vp::outputName(filepath, ".jpg")};
}

void writeDocument(const Drawing& drawing, std::string* out) {
  writeTo(drawing, *out);
}

bool writeSvgFile(const Drawing& drawing, const std::string& svgName, std::string* err) {
  vp::OutputFile file;
  std::string reason;
  if (!file.create(svgName, 0666, &reason))
    return *err = "Failed to create " + svgName + ": " + reason, false;
  writeTo(drawing, file);
  if (!file.finish(&reason)) {
    std::string ignored;
    vp::removeFile(svgName, &ignored);
    return *err = "Failed to write " + svgName + ": " + reason, false;
  }
  return true;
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
