#include "lint/svg_findings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

#include "common/decimal.h"
#include "common/whitespace.h"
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

const Attribute* find(const Token& elem, std::string_view name) {
  for (const Attribute& a : elem.attributes)
    if (a.name == name) return &a;
  return nullptr;
}

// Containers whose content SVG does not draw where it stands.
bool hidesContent(std::string_view name) {
  return name == "defs" || name == "symbol" || name == "clipPath" ||
         name == "mask" || name == "pattern" || name == "marker";
}

// The value as the importer reads a number, or `otherwise` when it is none.
int64_t numberOr(const Attribute* a, int64_t otherwise) {
  if (a == nullptr) return otherwise;
  const vp::Decimal d = vp::parseDecimal(a->value);
  return d.ok ? d.value : otherwise;
}

// A canvas size as SVG reads it, for the viewBox's comparison: digits with
// "px" or nothing behind them; -1 otherwise.
int64_t pixels(const Attribute* a) {
  if (a == nullptr) return -1;
  std::string_view v = vp::trim(a->value);
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  const vp::Decimal d = vp::parseDecimal(v);
  return d.ok ? d.value : -1;
}

// Two paints that are one colour: the same text, or the same rgb().
bool sameColor(std::string_view a, std::string_view b) {
  if (lower(vp::trim(a)) == lower(vp::trim(b))) return true;
  bool wholeA = false, wholeB = false;
  const Color ca = svg2vorplex::parseRGB(a), cb = svg2vorplex::parseRGB(b);
  wholeA = a.rfind("rgb(", 0) == 0 || a.find(',') != std::string_view::npos;
  wholeB = b.rfind("rgb(", 0) == 0 || b.find(',') != std::string_view::npos;
  return wholeA && wholeB && ca.R == cb.R && ca.G == cb.G && ca.B == cb.B;
}

// Notes said once per document.
enum Once { kLineAsCurve, kPolygonRing, kCaptionRule };

}  // namespace

SvgFindings::SvgFindings(PlaceOrder* out, Picture* picture)
    : out_(out), picture_(picture) {}

void SvgFindings::document(std::string_view bytes) { document_ = bytes; }

SvgFindings::Place SvgFindings::placeOf(size_t offset) {
  if (offset > document_.size()) offset = document_.size();
  if (offset < countedTo_) {
    // Behind what is counted (a group's attribute, an earlier element):
    // the line from the starts met so far.
    const auto after =
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const size_t line = static_cast<size_t>(after - lineStarts_.begin());
    const size_t start = line == 0 ? 0 : lineStarts_[line - 1];
    return Place{static_cast<int64_t>(line) + 1,
                 static_cast<int64_t>(offset - start) + 1};
  }
  // Line ends as XML has them: LF, CR LF, and CR alone.
  for (size_t i = countedTo_; i < offset; ++i) {
    const char c = document_[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= document_.size() ||
                                    document_[i + 1] != '\n'))) {
      ++line_;
      lineStart_ = i + 1;
      lineStarts_.push_back(lineStart_);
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
    if (!inherited_.empty()) inherited_.pop_back();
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
  // What the picture loses of an element that is written is no reason why
  // an element is lost: those findings explain no loss of content.
  const int firstRule = firstRule_;
  checkPicture(tok);
  firstRule_ = firstRule;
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

void SvgFindings::noteOnce(int which, RuleId id, size_t offset,
                           std::string message) {
  if (noted_[which]) return;
  noted_[which] = true;
  add(id, offset, std::move(message));
}

void SvgFindings::checkPicture(const Token& elem) {
  // What this element passes on: its parent's, and its own on top.
  Inherited mine = inherited_.empty() ? Inherited{} : inherited_.back();
  mine.said = false;
  const auto at = [&](const Attribute& a) { return offsetOf(a) + 1; };
  for (const Attribute& a : elem.attributes) {
    if (a.name == "stroke") mine.stroke = at(a);
    if (a.name == "fill") mine.fill = at(a);
    if (a.name == "stroke-width") mine.strokeWidth = at(a);
    if ((a.name == "opacity" || a.name == "fill-opacity" ||
         a.name == "stroke-opacity") &&
        vp::trim(a.value) != "1")
      mine.opacity = at(a);
    if (((a.name == "display" && vp::trim(a.value) == "none") ||
         (a.name == "visibility" && vp::trim(a.value) == "hidden")) &&
        mine.hidden == 0) {
      mine.hidden = at(a);
      mine.hiddenBy = "`" + std::string(a.name) + "=\"" +
                      std::string(vp::trim(a.value)) + "\"`";
    }
  }
  if (hidesContent(elem.name) && mine.hidden == 0) {
    mine.hidden = elem.offset + 1;
    mine.hiddenBy = "inside " + tag(elem.name);
  }
  const Inherited parentCopy =
      inherited_.empty() ? Inherited{} : inherited_.back();
  inherited_.push_back(mine);

  if (elem.name == "svg") {
    const Attribute* w = find(elem, "width");
    const Attribute* h = find(elem, "height");
    if (w) width_ = numberOr(w, 0);
    if (h) height_ = numberOr(h, 0);
    if (const Attribute* box = find(elem, "viewBox")) {
      std::vector<std::string_view> f;
      vp::splitFields(box->value, &f);
      const bool plain = f.size() == 4 && f[0] == "0" && f[1] == "0" &&
                         pixels(w) == vp::parseDecimal(f[2]).value &&
                         pixels(h) == vp::parseDecimal(f[3]).value;
      if (!plain)
        add(RuleId::kViewbox, offsetOf(*box),
            quoteText(box->value) +
                ": the `viewBox` is not read, so the picture is imported "
                "unscaled and unmoved, in the units its elements are "
                "written in");
    }
    return;
  }
  if (!isImported(elem.name) && !drawsUnread(elem.name)) return;
  // Only what is drawn can be covered.
  const bool drawn = mine.hidden == 0;
  if (!isImported(elem.name)) {
    if (drawn && firstDrawn_ == 0) firstDrawn_ = elem.offset + 1;
    return;
  }
  if (mine.hidden != 0) {
    add(RuleId::kHiddenContent, elem.offset,
        tag(elem.name) + " " + mine.hiddenBy +
            " is not shown in the picture, but svg2vorplex imports it and "
            "the drawing shows it");
  }
  // Paint an imported element takes from around it is not imported.
  if (!parentCopy.said && !inherited_.empty() && inherited_.size() >= 2) {
    const auto ownAttr = [&](std::string_view n) {
      return find(elem, n) != nullptr;
    };
    std::string what;
    size_t where = 0;
    const bool paints = elem.name != "text";
    if (paints && !ownAttr("stroke") && parentCopy.stroke != 0)
      what = "`stroke`", where = parentCopy.stroke;
    else if ((elem.name == "rect" || elem.name == "circle" ||
              elem.name == "polygon") &&
             !ownAttr("fill") && parentCopy.fill != 0)
      what = "`fill`", where = parentCopy.fill;
    else if (paints && !ownAttr("stroke-width") && parentCopy.strokeWidth != 0)
      what = "`stroke-width`", where = parentCopy.strokeWidth;
    if (where != 0) {
      add(RuleId::kInheritedStyle, where - 1,
          what + " is given to the elements inside (" + tag(elem.name) +
              " first): svg2vorplex reads only each element's own, so they "
              "are imported without it");
      inherited_[inherited_.size() - 2].said = true;
    }
  }
  // Said once for an opacity that a group gives all inside it.
  if (elem.name != "text") {
    // Strokes the renderer draws solid, with plain ends and corners.
    for (const Attribute& a : elem.attributes) {
      const std::string_view v = vp::trim(a.value);
      if ((a.name == "stroke-dasharray" && v != "none") ||
          (a.name == "stroke-linecap" && v != "butt") ||
          (a.name == "stroke-linejoin" && v != "miter")) {
        add(RuleId::kStrokeStyle, offsetOf(a),
            "`" + std::string(a.name) + "` is not imported: " + tag(elem.name) +
                " comes back with a solid stroke, plain ends and corners");
        break;
      }
    }
  }
  if (mine.opacity != 0 && elem.name != "text" &&
      mine.opacity != opacitySaid_) {
    opacitySaid_ = mine.opacity;
    add(RuleId::kOpacity, mine.opacity - 1,
        "opacity is not imported: " + tag(elem.name) +
            " is drawn fully opaque");
  }
  if (elem.name == "rect" || elem.name == "circle") checkPaint(elem);
  if (drawn && elem.name != "text" && firstDrawn_ == 0)
    firstDrawn_ = elem.offset + 1;
  if (elem.name == "path") checkPath(elem);
  if (elem.name == "polygon") checkPolygon(elem);
  if (elem.name == "text") checkText(elem);
  if (elem.name == "line")
    noteOnce(kLineAsCurve, RuleId::kLineAsCurve, elem.offset,
             "each `<line>` comes back as a segment, which the renderer draws "
             "as a curve bowed by the curve strength, 2 wide");
}

void SvgFindings::checkPaint(const Token& elem) {
  const Attribute* fill = find(elem, "fill");
  const Attribute* stroke = find(elem, "stroke");
  // One that writes nothing has its own finding.
  if (elem.name == "circle" && numberOr(find(elem, "r"), 0) <= 0) return;
  if (elem.name == "rect") {
    const Attribute* w = find(elem, "width");
    const Attribute* h = find(elem, "height");
    const int64_t wv = numberOr(w, 0), hv = numberOr(h, 0);
    const bool background = wv == width_ && hv == height_ && fill &&
                            vp::trim(fill->value) == "white";
    if (background && firstDrawn_ > 0) {
      const Place first = placeOf(firstDrawn_ - 1);
      add(RuleId::kHiddenContent, elem.offset,
          "this white rectangle covers the canvas and what is drawn before "
          "it (from line " +
              str(first.line) +
              "), but svg2vorplex drops it as the background: what it hides "
              "comes back");
    }
    if (background || wv <= 0 || hv <= 0) return;
    for (const char* corner : {"rx", "ry"}) {
      // Any size above 0, whole or not, rounds the corners.
      const Attribute* r = find(elem, corner);
      if (r == nullptr || numberOr(r, 1) <= 0) continue;
      add(RuleId::kRoundedCorners, offsetOf(*r),
          "`" + std::string(corner) +
              "` is not imported: the rect comes back with sharp corners");
      break;
    }
    if (wv != hv)
      add(RuleId::kRectNotSquare, offsetOf(*h),
          "a height of " + str(hv) + " beside a width of " + str(wv) +
              ": imported as a square of side " + str(wv));
  }
  const Attribute* width = find(elem, "stroke-width");
  if (stroke && width && vp::trim(width->value) != "2")
    add(RuleId::kStrokeWidth, offsetOf(*width),
        quoteText(width->value) + ": `stroke-width` is not imported; " +
            tag(elem.name) + " is drawn 2 wide");
  if (stroke == nullptr && fill == nullptr && inherited_.back().fill == 0 &&
      inherited_.back().stroke == 0)
    add(RuleId::kNoStroke, elem.offset,
        tag(elem.name) +
            " with neither `fill` nor `stroke` is filled black in SVG; it is "
            "imported as a black outline");
  // The renderer fills with the stroke's colour.
  if (stroke && fill && fill->value != "none" &&
      !sameColor(fill->value, stroke->value))
    add(RuleId::kFillColor, offsetOf(*fill),
        quoteText(fill->value) + " beside the stroke " +
            quoteText(stroke->value) +
            ": a square or circle is filled with its stroke's colour, so "
            "the fill comes back in " +
            quoteText(stroke->value));
  if (stroke && vp::trim(stroke->value) == "none" && fill &&
      fill->value != "none")
    add(RuleId::kNoStroke, offsetOf(*stroke),
        "`stroke=\"none\"`: " + tag(elem.name) +
            " is imported in black, with a black outline and fill");
}

void SvgFindings::checkPath(const Token& elem) {
  const Attribute* d = find(elem, "d");
  if (d == nullptr) return;
  std::vector<std::string_view> t;
  vp::splitFields(d->value, &t);
  // The curves the importer reads, held against the bow the renderer
  // gives them again: the control point at the chord's middle, 5 up.
  bool curves = false, reshaped = false;
  int64_t x1 = 0, y1 = 0;
  for (size_t i = 0; i < t.size();) {
    if (t[i] == "M" && i + 2 < t.size()) {
      x1 = vp::parseDecimal(t[i + 1]).value;
      y1 = vp::parseDecimal(t[i + 2]).value;
      i += 3;
    } else if (t[i] == "Q" && i + 4 < t.size()) {
      const int64_t cx = vp::parseDecimal(t[i + 1]).value;
      const int64_t cy = vp::parseDecimal(t[i + 2]).value;
      const int64_t x2 = vp::parseDecimal(t[i + 3]).value;
      const int64_t y2 = vp::parseDecimal(t[i + 4]).value;
      curves = true;
      const int64_t mx = vp::wrapAdd(x1, x2) / 2, my = vp::wrapAdd(y1, y2) / 2;
      reshaped = reshaped || cx != mx || cy != vp::wrapSub(my, 5);
      x1 = x2, y1 = y2;
      i += 5;
    } else {
      ++i;
    }
  }
  if (!curves) return;
  if (reshaped)
    add(RuleId::kCurveShape, offsetOf(*d),
        "the control points of `Q` are not imported: each curve comes back "
        "bowed by the curve strength 5, not as drawn here");
  const Attribute* fill = find(elem, "fill");
  if ((fill == nullptr && inherited_.back().fill == 0) ||
      (fill != nullptr && vp::trim(fill->value) != "none"))
    add(RuleId::kPathFill, fill ? offsetOf(*fill) : elem.offset,
        std::string(fill ? "a filled `<path>`"
                         : "a `<path>` without "
                           "`fill=\"none\"` is filled "
                           "black in SVG; it") +
            " comes back as curves without a fill");
  const Attribute* width = find(elem, "stroke-width");
  if (width && vp::trim(width->value) != "2")
    add(RuleId::kStrokeWidth, offsetOf(*width),
        quoteText(width->value) +
            ": `stroke-width` is not imported; the curves are drawn 2 wide");
}

void SvgFindings::checkPolygon(const Token& elem) {
  const Attribute* points = find(elem, "points");
  std::vector<std::string_view> items;
  if (points) vp::splitFields(points->value, &items);
  const size_t n = items.size();
  if (n == 0) return;
  if (n == 4) {
    noteOnce(kPolygonRing, RuleId::kPolygonRing, offsetOf(*points),
             "a four-point `<polygon>` comes back as three of its edges, "
             "drawn as open curves: its fill and closing edge are lost, as "
             "for every polygon the renderer writes");
    return;
  }
  add(RuleId::kPolygonOpen, offsetOf(*points),
      "a `<polygon>` of " + str(static_cast<int64_t>(n)) +
          " points comes back as " + str(static_cast<int64_t>(n - 1)) +
          (n == 2 ? " open edge" : " open edges") +
          ", drawn as curves: its fill and closing edge are lost");
}

void SvgFindings::checkText(const Token& elem) {
  const int64_t y = numberOr(find(elem, "y"), 0);
  const bool top = y < height_ / 2;
  // Where the renderer puts the caption again: margins 20, letters 16
  // (the bottom one wrapping as the writer's sum does).
  const int64_t wantY = top ? 36 : vp::wrapSub(height_, 20);
  const Attribute* x = find(elem, "x");
  const Attribute* size = find(elem, "font-size");
  const Attribute* fill = find(elem, "fill");
  std::string moved;
  if (numberOr(x, -1) != 10) moved += ", x=10";
  if (y != wantY) moved += ", y=" + str(wantY);
  if (size == nullptr || vp::trim(size->value) != "16")
    moved += ", 16 units high";
  if (fill != nullptr && !meansBlack(fill->value)) moved += ", in black";
  if (const Attribute* anchor = find(elem, "text-anchor"))
    if (vp::trim(anchor->value) != "start") moved += ", from its start";
  if (!moved.empty())
    add(RuleId::kCaptionPlace, elem.offset,
        "a `<text>` at y=" + str(y) + " becomes the " +
            (top ? "top" : "bottom") + " caption, drawn at" + moved.substr(1));
  noteOnce(kCaptionRule, RuleId::kCaptionRule, elem.offset,
           "each caption comes back with a rule line across the picture, "
           "and a rule line that was there comes back as a segment too");
}

void findSvgFindings(std::string_view bytes, PlaceOrder* out,
                     Picture* picture) {
  SvgFindings observer(out, picture);
  svg2vorplex::XmlTokens decoder;
  decoder.loadBytes(bytes);
  std::string drawing, err;
  if (svg2vorplex::importDocument(&decoder, &observer, &drawing, &err) !=
      svg2vorplex::ReadEnd::kRead)
    out->add(makeDiagnostic(RuleId::kReadFailed, 1, 1, 0,
                            "the document cannot be read: " + err));
  observer.finish();
}

bool findSvgFileFindings(const std::string& path, PlaceOrder* out,
                         std::string* err) {
  SvgFindings observer(out, nullptr);
  std::string drawing;
  if (svg2vorplex::importFile(path, &observer, &drawing, err) !=
      svg2vorplex::ReadEnd::kRead)
    return false;
  observer.finish();
  return true;
}

}  // namespace vplint
