#include "lint/svg_findings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

#include "lint/fold.h"
#include "lint/number_reason.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"

namespace vplint {
namespace {

using svg2vorplex::Attribute;
using svg2vorplex::Color;
using svg2vorplex::Token;
using svg2vorplex::TokenKind;

std::string str(int64_t v) { return std::to_string(v); }

std::string tag(std::string_view name) {
  return "`<" + std::string(name) + ">`";
}

// The elements the importer turns into drawing lines ("svg" gives the
// canvas alone).
bool isImported(std::string_view name) {
  return name != "svg" && svg2vorplex::isImportedElement(name);
}

// "svg, rect, circle, line, path, polygon and text".
std::string importedList() {
  std::string list;
  const size_t n = std::size(svg2vorplex::kImportedElements);
  for (size_t i = 0; i < n; ++i)
    list += std::string(i == 0       ? ""
                        : i + 1 == n ? " and "
                                     : ", ") +
            std::string(svg2vorplex::kImportedElements[i]);
  return list;
}

// Elements that draw something in SVG that the importer passes over;
// containers and metadata draw nothing of their own.
bool drawsUnread(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "ellipse", "polyline",      "image",  "use",   "textPath",
      "tspan",   "foreignObject", "switch", "symbol"};
  for (const std::string_view n : kNames)
    if (name == n) return true;
  return false;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Why parseRGB could not read `value`, for a message.
std::string_view colorFault(std::string_view value) {
  const std::string v = lower(value);
  if (!v.empty() && v[0] == '#') return "a hexadecimal colour";
  if (v.find('%') != std::string::npos) return "percentages";
  if (v.rfind("rgb(", 0) == 0 && value.rfind("rgb(", 0) != 0)
    return "`rgb(` in capitals";
  bool letters = !v.empty();
  for (const char c : v) letters = letters && c >= 'a' && c <= 'z';
  if (letters) return "a colour name";
  if (v.rfind("rgba(", 0) == 0 || v.rfind("hsl", 0) == 0 ||
      v.rfind("url(", 0) == 0)
    return "a form other than rgb(r,g,b)";
  return "no rgb(r,g,b) with three whole numbers";
}

// Colours that parseRGB gets wrong in form but right in value.
bool meansBlack(std::string_view value) {
  const std::string v = lower(value);
  return v == "black" || v == "#000" || v == "#000000";
}

}  // namespace

SvgFindings::SvgFindings(PlaceOrder* out, Picture* picture)
    : out_(out), picture_(picture) {}

void SvgFindings::document(std::string_view bytes) { document_ = bytes; }

SvgFindings::Place SvgFindings::placeOf(size_t offset) {
  if (offset > document_.size()) offset = document_.size();
  if (offset < countedTo_) {  // never met: start again
    countedTo_ = 0;
    line_ = 1;
    lineStart_ = 0;
  }
  // Line ends as XML has them: LF, CR LF, and CR alone.
  for (size_t i = countedTo_; i < offset; ++i) {
    const char c = document_[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= document_.size() ||
                                    document_[i + 1] != '\n'))) {
      ++line_;
      lineStart_ = i + 1;
    }
  }
  countedTo_ = offset;
  return Place{line_, static_cast<int64_t>(offset - lineStart_) + 1};
}

size_t SvgFindings::offsetOf(const Attribute& attribute) const {
  // The name as written may carry a prefix: look for the local name
  // followed by "=" (blanks allowed) behind a blank or a colon.
  const std::string_view m = elemMarkup_;
  const std::string_view name = attribute.name;
  for (size_t at = m.find(name); at != std::string_view::npos;
       at = m.find(name, at + 1)) {
    if (at == 0) continue;
    const char before = m[at - 1];
    if (before != ' ' && before != '\t' && before != '\n' && before != '\r' &&
        before != ':')
      continue;
    size_t after = at + name.size();
    while (after < m.size() && (m[after] == ' ' || m[after] == '\t' ||
                                m[after] == '\n' || m[after] == '\r'))
      ++after;
    if (after < m.size() && m[after] == '=') {
      size_t start = at;
      while (start > 0 && m[start - 1] != ' ' && m[start - 1] != '\t' &&
             m[start - 1] != '\n' && m[start - 1] != '\r')
        --start;  // back to the prefix
      return elemOffset_ + start;
    }
  }
  return elemOffset_;
}

void SvgFindings::add(RuleId id, size_t offset, std::string message) {
  if (open_ && firstRule_ < 0) firstRule_ = static_cast<int>(id);
  const Place p = placeOf(offset);
  out_->add(makeDiagnostic(id, p.line, p.column, 0, std::move(message)));
}

void SvgFindings::stopped(const svg2vorplex::XmlStop& stop) {
  flushPath();
  add(RuleId::kXmlError, stop.offset,
      "XML error: " + stop.reason +
          "; svg2vorplex stops reading here and everything behind it is lost");
}

void SvgFindings::flushPath() {
  if (pathCommands_.empty()) return;
  std::string list;
  for (size_t i = 0; i < pathCommands_.size() && i < 4; ++i)
    list += (i == 0 ? "" : ", ") + quoteText(pathCommands_[i]);
  if (pathCommands_.size() > 4)
    list +=
        " and " + str(static_cast<int64_t>(pathCommands_.size() - 4)) + " more";
  add(RuleId::kPathCommand, pathOffset_,
      "path data " + list + (pathCommands_.size() == 1 ? " gives" : " give") +
          " no segment: only `M x y` and `Q cx cy x y`, with blanks between "
          "letters and numbers, are read");
  pathCommands_.clear();
}

void SvgFindings::closeElement() {
  if (!open_) return;
  open_ = false;
  if (wrote_) {
    ++kept_;
    return;
  }
  for (Lost& l : lost_)
    if (l.name == openName_ && l.rule == firstRule_) {
      ++l.count;
      return;
    }
  lost_.push_back(Lost{openName_, firstRule_, 1});
}

void SvgFindings::sayCoverage() {
  const int64_t lost = drawing_ - kept_;
  if (kept_ * 2 >= drawing_ || lost < 3) return;
  std::stable_sort(
      lost_.begin(), lost_.end(),
      [](const Lost& a, const Lost& b) { return a.count > b.count; });
  std::string message = "svg2vorplex keeps " + groupedNumber(kept_) + " of " +
                        groupedNumber(drawing_) + " elements that draw:";
  for (size_t i = 0; i < lost_.size() && i < 4; ++i) {
    const Lost& l = lost_[i];
    message += std::string(i == 0 ? " " : ", ") + groupedNumber(l.count) + " " +
               tag(l.name);
    if (l.rule < 0) {
      message += " with nothing written";
    } else {
      const Rule& r = rule(static_cast<RuleId>(l.rule));
      message +=
          " (" + std::string(r.name) + ": " + std::string(r.summary) + ")";
    }
  }
  if (lost_.size() > 4) {
    int64_t rest = 0;
    for (size_t i = 4; i < lost_.size(); ++i) rest += lost_[i].count;
    message += " and " + groupedNumber(rest) + " more";
  }
  open_ = false;
  add(RuleId::kMostlyUnread, 0, std::move(message));
}

void SvgFindings::token(const Token& tok) {
  flushPath();
  closeElement();
  if (tok.kind == TokenKind::kEndElement) {
    if (depth_ > 0) --depth_;
    if (depth_ < textDepth_) textDepth_ = 0;
    while (!transforms_.empty() && transforms_.back().depth >= depth_ + 1) {
      const Transformed t = std::move(transforms_.back());
      transforms_.pop_back();
      if (t.inside == 0) continue;
      const Place first = placeOf(t.firstInside);
      add(RuleId::kNestedTransform, t.offset,
          "a transform on " + tag(t.name) + ": the " + str(t.inside) +
              (t.inside == 1 ? " element" : " elements") + " inside it (" +
              tag(t.firstName) + " at " + str(first.line) + ":" +
              str(first.column) + " first) " +
              (t.inside == 1 ? "is imported where it stands untransformed, "
                               "not where the picture shows it"
                             : "are imported where they stand untransformed, "
                               "not where the picture shows them"));
    }
    return;
  }
  if (tok.kind != TokenKind::kStartElement) return;
  ++depth_;
  elemOffset_ = tok.offset;
  elemMarkup_ = tok.markup;
  elemName_ = std::string(tok.name);
  if (isImported(tok.name) || drawsUnread(tok.name)) {
    ++drawing_;
    open_ = true;
    // A text element always writes its caption line.
    wrote_ = tok.name == "text";
    firstRule_ = -1;
    openName_ = elemName_;
  }
  for (const Attribute& a : tok.attributes) {
    if (a.name != "transform") continue;
    transforms_.push_back(Transformed{depth_, offsetOf(a), elemName_});
    break;
  }
  // The outermost transform around an element (or its own) moves it.
  if (isImported(tok.name) && !transforms_.empty()) {
    Transformed& outer = transforms_.front();
    if (outer.inside++ == 0) {
      outer.firstInside = tok.offset;
      outer.firstName = elemName_;
    }
  }
  if (tok.name == "text") {
    textOffset_ = tok.offset;
    if (textDepth_ == 0) textDepth_ = depth_;
  }
  // A square or circle takes its colour from "stroke" alone.
  if (tok.name == "rect" || tok.name == "circle") {
    const Attribute* fill = nullptr;
    bool stroke = false;
    for (const Attribute& a : tok.attributes) {
      if (a.name == "fill") fill = &a;
      if (a.name == "stroke") stroke = true;
    }
    if (fill != nullptr && !stroke && fill->value != "none" &&
        !meansBlack(fill->value) &&
        !(tok.name == "rect" && lower(fill->value) == "white"))
      add(RuleId::kNoStroke, offsetOf(*fill),
          tag(tok.name) +
              " without `stroke`: imported in black, since its "
              "colour comes from `stroke`, not `fill`");
  }
}

void SvgFindings::elementPassedOver(const Token& elem) {
  if (textDepth_ > 0 && elem.name == "tspan") {
    add(RuleId::kTextChild, elem.offset,
        "the text of a `<tspan>` is not imported: a caption is the text "
        "right behind `<text>`, up to its first child");
  } else if (drawsUnread(elem.name)) {
    add(RuleId::kUnreadElement, elem.offset,
        tag(elem.name) + " is not imported: svg2vorplex reads " +
            importedList());
  } else if (elem.name == "style") {
    add(RuleId::kColorFormat, elem.offset,
        "a `<style>` sheet is not read: the colours it gives are imported "
        "as black");
  }
}

void SvgFindings::attributeUnread(const Attribute& a) {
  if (a.name != "style") return;
  const std::string v = lower(a.value);
  if (v.find("stroke") == std::string::npos &&
      v.find("fill") == std::string::npos)
    return;
  add(RuleId::kColorFormat, offsetOf(a),
      "colours in `style` are not read: " + tag(elemName_) +
          " takes its colour and fill from its own `stroke` and `fill` "
          "attributes");
}

void SvgFindings::readAsZero(const Attribute& a, std::string_view text,
                             int64_t value) {
  const NotANumber why = classifyNotANumber(text);
  std::string what = "`" + std::string(a.name) + "`";
  if (text.size() != a.value.size()) what = "a number in " + what;
  add(why == NotANumber::kUnit || why == NotANumber::kPercent
          ? RuleId::kUnitSuffix
      : why == NotANumber::kOutOfRange ? RuleId::kOutOfRange
                                       : RuleId::kReadAsZero,
      offsetOf(a),
      quoteText(text) + ": " + std::string(describe(why)) + "; " + what +
          " reads as " + str(value));
}

void SvgFindings::colorUnread(const Attribute& a, Color c) {
  if (meansBlack(a.value)) return;
  add(RuleId::kColorFormat, offsetOf(a),
      quoteText(a.value) + ": " + std::string(colorFault(a.value)) + "; `" +
          std::string(a.name) + "` reads as rgb(" + str(c.R) + "," + str(c.G) +
          "," + str(c.B) + "): only rgb(r,g,b) with whole numbers is read");
}

void SvgFindings::dropped(const Token& elem, svg2vorplex::Drop why) {
  if (why == svg2vorplex::Drop::kBackground) return;
  add(RuleId::kNoSize, elem.offset,
      tag(elem.name) +
          (elem.name == "circle"
               ? " writes nothing: its radius reads as 0 or less"
               : " writes nothing: its width or height reads as 0 or less"));
}

void SvgFindings::pathTokenUnread(const Attribute& d, std::string_view token) {
  const auto c = static_cast<unsigned char>(token.empty() ? '0' : token[0]);
  if (!std::isalpha(c)) return;  // the numbers of a command not read
  if (pathCommands_.empty()) pathOffset_ = offsetOf(d);
  pathCommands_.emplace_back(token);
}

void SvgFindings::pointUnread(const Attribute& points, std::string_view item) {
  if (pointsAt_ == elemOffset_ + 1) return;  // one finding per polygon
  pointsAt_ = elemOffset_ + 1;
  add(RuleId::kPolygonPoints, offsetOf(points),
      quoteText(item) +
          ": a point without a comma between x and y; the edges to and from "
          "such points are not imported");
}

void SvgFindings::canvas(bool width, int64_t value) {
  if (picture_) (width ? picture_->width : picture_->height) = value;
}

void SvgFindings::shape(bool circle, int64_t x, int64_t y, int64_t size,
                        Color color, bool filled) {
  wrote_ = true;
  if (picture_)
    picture_->shapes.push_back(
        PictureShape{circle, filled, x, y, size, color.R, color.G, color.B});
}

void SvgFindings::segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                          Color color, bool /*fromPath*/) {
  wrote_ = true;
  if (picture_)
    picture_->segments.push_back(
        PictureSegment{x1, y1, x2, y2, color.R, color.G, color.B});
}

void SvgFindings::caption(bool top, std::string_view /*content*/,
                          std::string_view written, int64_t /*y*/,
                          const Token* used) {
  if (picture_) {
    (top ? picture_->hasTop : picture_->hasBottom) = true;
    (top ? picture_->top : picture_->bottom) = std::string(written);
  }
  if (used != nullptr && (used->kind == TokenKind::kStartElement ||
                          used->kind == TokenKind::kComment ||
                          used->kind == TokenKind::kProcInst)) {
    add(RuleId::kTextChild, textOffset_,
        std::string("the caption's first child is ") +
            (used->kind == TokenKind::kStartElement ? tag(used->name)
                                                    : "no text") +
            ", not text: imported as an empty caption");
  }
  int64_t& earlier = captionAt_[top ? 0 : 1];
  if (earlier > 0) {
    const Place now = placeOf(textOffset_);
    add(RuleId::kCaptionReplaced, static_cast<size_t>(earlier - 1),
        std::string("this ") + (top ? "top" : "bottom") +
            " caption is replaced by the one at line " + str(now.line) +
            ": a drawing has one of each");
  }
  earlier = static_cast<int64_t>(textOffset_) + 1;
}

void SvgFindings::finish() {
  flushPath();
  closeElement();
  sayCoverage();
}

void findSvgFindings(std::string_view bytes, PlaceOrder* out,
                     Picture* picture) {
  SvgFindings observer(out, picture);
  svg2vorplex::XmlTokens decoder;
  if (!bytes.empty())
    std::memcpy(decoder.room(bytes.size() + 1), bytes.data(), bytes.size());
  std::string drawing, err;
  if (!svg2vorplex::importDocument(&decoder, bytes.size(), &observer, &drawing,
                                   &err))
    out->add(makeDiagnostic(RuleId::kReadFailed, 1, 1, 0,
                            "the document cannot be read: " + err));
  observer.finish();
}

bool findSvgFileFindings(const std::string& path, PlaceOrder* out,
                         std::string* err) {
  SvgFindings observer(out, nullptr);
  std::string drawing;
  if (!svg2vorplex::importFile(path, &observer, &drawing, err)) return false;
  observer.finish();
  return true;
}

}  // namespace vplint
