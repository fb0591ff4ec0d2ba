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

template <typename Out>
void writeTo(const Drawing& d, bool withOutlines, Out& out) {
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
  if (withOutlines) writeOutlines(d, out);
  put(out, "</svg>\n");
}

}  // namespace

OutputNames outputNames(std::string_view filepath) {
  return OutputNames{vp::outputName(filepath, ".svg"),
                     vp::outputName(filepath, ".jpg")};
}

void writeDocument(const Drawing& drawing, bool withOutlines,
                   std::string* out) {
  writeTo(drawing, withOutlines, *out);
}

bool writeSvgFile(const Drawing& drawing, bool withOutlines,
                  const std::string& svgName, std::string* err) {
  vp::OutputFile file;
  std::string reason;
  if (!file.create(svgName, 0666, &reason))
    return *err = "Failed to create " + svgName + ": " + reason, false;
  writeTo(drawing, withOutlines, file);
  if (!file.finish(&reason)) {
    std::string ignored;
    vp::removeFile(svgName, &ignored);
    return *err = "Failed to write " + svgName + ": " + reason, false;
  }
  return true;
}

void appendEscapedText(std::string_view text, std::string* out) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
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
    if (ch.length != 0) {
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
    size_t taken = 1;
    while (taken < length && i + taken < text.size()) {
      const unsigned char next = byte(i + taken);
      if (next < low || next > high) break;
      low = 0x80, high = 0xBF;
      ++taken;
    }
    out->append(kReplacement);
    i += taken;
  }
}

}  // namespace vorplex
