#include "svg2vorplex/translate.h"

#include <charconv>
#include <initializer_list>

#include "common/decimal.h"
#include "common/large_pages.h"
#include "common/whitespace.h"

namespace svg2vorplex {

// What the translation reads and changes from element to element, over one
// whole document.
struct Translation::RunState {
  int64_t width = 640;        // canvas width, set by "svg"
  int64_t height = 480;       // canvas height, set by "svg"; flips every Y
  std::string_view lastFill;  // the last fill line's "ON" or "OFF"; "" first
  std::string output;         // the drawing lines so far, joined by "\n"
  ImportObserver* observer = nullptr;  // told what each token comes to
  bool captionNext = false;  // the next token is a "text" element's caption
  int64_t captionY = 0;      // that element's y

  // Scratch space for splitting attribute values, reused by every element.
  std::vector<std::string_view> fields, pieces, otherPieces;
};

namespace {

using vp::wrapSub;
using RunState = Translation::RunState;

constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";

// Every number an element holds: `text`, all or part of the value of `a`,
// read whole, or 0; the observer hears of a text that is no number.
inline int64_t readInteger(const Attribute& a, std::string_view text,
                           RunState* state) {
  // The usual number decided inline; any other text as parseDecimal reads it.
  const char* p = text.data();
  const char* const end = p + text.size();
  int64_t value = 0;
  bool inRange = false;
  if (vp::scanDecimal(&p, end, &value, &inRange) && p == end && inRange)
    return value;
  const vp::Decimal number = vp::parseDecimal(text);
  if (!number.ok && state->observer)
    state->observer->readAsZero(a, text, number.value);
  return number.value;
}

int64_t readInteger(const Attribute& a, RunState* state) {
  return readInteger(a, a.value, state);
}

// parseRGB(); `*whole` tells whether it read three numbers.
Color parseColor(std::string_view rgb, bool* whole);

Color readColor(const Attribute& a, RunState* state) {
  bool whole = true;
  const Color color = parseColor(a.value, &whole);
  if (!whole && state->observer) state->observer->colorUnread(a, color);
  return color;
}

void unread(const Attribute& a, RunState* state) {
  if (state->observer) state->observer->attributeUnread(a);
}

// Opens a new line of the output.
std::string& newLine(RunState* state) {
  if (!state->output.empty()) state->output.push_back('\n');
  return state->output;
}

// Room for one number, at most 20 characters, and the separator before it.
constexpr size_t kNumberRoom = 24;

// Formats numbers into a fixed buffer, so that a line costs one append.
class LineBuffer {
 public:
  void put(char c) { chars_[size_++] = c; }
  void put(int64_t value) {
    size_ =
        static_cast<size_t>(vp::formatDecimal(chars_ + size_, value) - chars_);
  }
  std::string_view text() const { return {chars_, size_}; }

 private:
  char chars_[7 * kNumberRoom];
  size_t size_ = 0;
};

// v1,v2,...,vn..R,G,B for up to four values.
void appendValues(std::string& out, std::initializer_list<int64_t> values,
                  Color color) {
  LineBuffer line;
  bool first = true;
  for (const int64_t v : values) {
    if (!first) line.put(',');
    first = false;
    line.put(v);
  }
  line.put('.');
  line.put('.');
  line.put(color.R);
  line.put(',');
  line.put(color.G);
  line.put(',');
  line.put(color.B);
  out.append(line.text());
}

// "none" exactly is unfilled; anything else, even " none", is filled.
std::string_view fillStateOf(std::string_view fill) {
  return fill == "none" ? kOff : kOn;
}

// Writes the fill line when `fillState` differs from the last one written.
void setFill(std::string_view fillState, RunState* state) {
  if (state->lastFill == fillState) return;
  newLine(state).append("VPFILL ").append(fillState);
  state->lastFill = fillState;
}

// x1,y1,x2,y2..R,G,B, the Ys already flipped.
void appendSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Color color,
                   RunState* state, bool fromPath = false) {
  appendValues(newLine(state), {x1, y1, x2, y2}, color);
  if (state->observer)
    state->observer->segment(x1, y1, x2, y2, color, fromPath);
}

void translateSvg(const Token& elem, RunState* state) {
  for (const Attribute& a : elem.attributes) {
    if (a.name == "width") {
      state->width = readInteger(a, state);
      vp::appendDecimal(newLine(state).append("VPRESDEFINEX "), state->width);
      if (state->observer) state->observer->canvas(true, state->width);
    } else if (a.name == "height") {
      state->height = readInteger(a, state);
      vp::appendDecimal(newLine(state).append("VPRESDEFINEY "), state->height);
      if (state->observer) state->observer->canvas(false, state->height);
    } else {
      unread(a, state);
    }
  }
}

void translateRect(const Token& elem, RunState* state) {
  int64_t x = 0, y = 0, w = 0, h = 0;
  std::string_view fill = "none";
  Color color{0, 0, 0};
  for (const Attribute& a : elem.attributes) {
    if (a.name == "x") {
      x = readInteger(a, state);
    } else if (a.name == "y") {
      y = readInteger(a, state);
    } else if (a.name == "width") {
      w = readInteger(a, state);
    } else if (a.name == "height") {
      h = readInteger(a, state);
    } else if (a.name == "fill") {
      fill = a.value;
    } else if (a.name == "stroke") {
      color = readColor(a, state);
    } else {
      unread(a, state);
    }
  }
  // The renderer's white background covers the canvas: no square.
  if (w == state->width && h == state->height && vp::trim(fill) == "white") {
    if (state->observer) state->observer->dropped(elem, Drop::kBackground);
    return;
  }
  if (w <= 0 || h <= 0) {
    if (state->observer) state->observer->dropped(elem, Drop::kNoSize);
    return;
  }
  setFill(fillStateOf(fill), state);
  // The square's lower left corner, in drawing coordinates.
  const int64_t bottom = wrapSub(wrapSub(state->height, y), h);
  appendValues(newLine(state).append("VPSQUARE "), {x, bottom, w}, color);
  if (state->observer)
    state->observer->shape(false, x, bottom, w, color, state->lastFill == kOn);
}

void translateCircle(const Token& elem, RunState* state) {
  int64_t x = 0, y = 0, r = 0;
  std::string_view fill = "none";
  Color color{0, 0, 0};
  for (const Attribute& a : elem.attributes) {
    if (a.name == "cx") {
      x = readInteger(a, state);
    } else if (a.name == "cy") {
      y = readInteger(a, state);
    } else if (a.name == "r") {
      r = readInteger(a, state);
    } else if (a.name == "fill") {
      fill = a.value;
    } else if (a.name == "stroke") {
      color = readColor(a, state);
    } else {
      unread(a, state);
    }
  }
  if (r <= 0) {
    if (state->observer) state->observer->dropped(elem, Drop::kNoSize);
    return;
  }
  setFill(fillStateOf(fill), state);
  const int64_t flippedY = wrapSub(state->height, y);
  appendValues(newLine(state).append("VPCIRCLE "), {x, flippedY, r}, color);
  if (state->observer)
    state->observer->shape(true, x, flippedY, r, color, state->lastFill == kOn);
}

void translateLine(const Token& elem, RunState* state) {
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Color color{0, 0, 0};
  for (const Attribute& a : elem.attributes) {
    if (a.name == "x1") {
      x1 = readInteger(a, state);
    } else if (a.name == "y1") {
      y1 = readInteger(a, state);
    } else if (a.name == "x2") {
      x2 = readInteger(a, state);
    } else if (a.name == "y2") {
      y2 = readInteger(a, state);
    } else if (a.name == "stroke") {
      color = readColor(a, state);
    } else {
      unread(a, state);
    }
  }
  setFill(kOff, state);
  appendSegment(x1, wrapSub(state->height, y1), x2, wrapSub(state->height, y2),
                color, state);
}

// Reads a plain number at `*p` and the one blank behind it unless the
// data ends there; a blank at the very end is not the plain form.
bool scanPlainItem(const char** p, const char* end, int64_t* value) {
  bool inRange = false;
  if (!vp::scanDecimal(p, end, value, &inRange) || !inRange) return false;
  if (*p == end) return true;
  if (**p != ' ') return false;
  return ++*p != end;
}

// Reads the command letter `command` and the blank behind it.
bool scanCommand(const char** p, const char* end, char command) {
  if (end - *p < 2 || (*p)[0] != command || (*p)[1] != ' ') return false;
  *p += 2;
  return true;
}

// Path data as the renderer writes it, "M x y Q cx cy x y ..." with one
// blank between items and plain numbers, translated in one scan; false,
// with the output as it was, for any other data (the general reading then
// decides). Only for a run that nobody observes: it tells no events.
bool translatePlainPath(std::string_view data, Color color, RunState* state) {
  const char* p = data.data();
  const char* const end = p + data.size();
  int64_t x1 = 0, y1 = 0;
  if (!scanCommand(&p, end, 'M') || !scanPlainItem(&p, end, &x1) ||
      !scanPlainItem(&p, end, &y1))
    return false;
  const size_t saved = state->output.size();
  const std::string_view savedFill = state->lastFill;
  while (p != end) {
    int64_t c[4];
    bool ok = scanCommand(&p, end, 'Q');
    for (int i = 0; ok && i < 4; ++i) ok = scanPlainItem(&p, end, &c[i]);
    if (!ok) {
      state->output.resize(saved);
      state->lastFill = savedFill;
      return false;
    }
    setFill(kOff, state);
    appendSegment(x1, wrapSub(state->height, y1), c[2],
                  wrapSub(state->height, c[3]), color, state, true);
    x1 = c[2];
    y1 = c[3];
  }
  return true;
}

void translatePath(const Token& elem, RunState* state) {
  static const Attribute kNoData{"d", ""};
  const Attribute* d = &kNoData;
  Color color{0, 0, 0};
  for (const Attribute& a : elem.attributes) {
    if (a.name == "d") {
      d = &a;
    } else if (a.name == "stroke") {
      color = readColor(a, state);
    } else {
      unread(a, state);
    }
  }
  if (!state->observer && translatePlainPath(d->value, color, state)) return;
  // M x y, then any number of Q cx cy x y; the control points are not read
  // and every other command or stray token is stepped over.
  std::vector<std::string_view>& tokens = state->fields;
  vp::splitFields(d->value, &tokens);
  const size_t n = tokens.size();
  int64_t x1 = 0, y1 = 0;
  for (size_t i = 0; i < n;) {
    if (tokens[i] == "M" && i + 2 < n) {
      x1 = readInteger(*d, tokens[i + 1], state);
      y1 = readInteger(*d, tokens[i + 2], state);
      i += 3;
    } else if (tokens[i] == "Q" && i + 4 < n) {
      const int64_t x2 = readInteger(*d, tokens[i + 3], state);
      const int64_t y2 = readInteger(*d, tokens[i + 4], state);
      const int64_t y1i = wrapSub(state->height, y1);
      const int64_t y2i = wrapSub(state->height, y2);
      setFill(kOff, state);
      appendSegment(x1, y1i, x2, y2i, color, state, true);
      x1 = x2;
      y1 = y2;
      i += 5;
    } else {
      if (state->observer) state->observer->pathTokenUnread(*d, tokens[i]);
      ++i;
    }
  }
}

void translatePolygon(const Token& elem, RunState* state) {
  static const Attribute kNoPoints{"points", ""};
  const Attribute* points = &kNoPoints;
  const Attribute* fillAttribute = nullptr;
  std::string_view fill = "none";
  for (const Attribute& a : elem.attributes) {
    if (a.name == "points") {
      points = &a;
    } else if (a.name == "fill") {
      fill = a.value;
      fillAttribute = &a;
    } else {
      unread(a, state);
    }
  }
  // "none" is read for the fill state; any other colour should read.
  const Color color = fillAttribute != nullptr && fill != "none"
                          ? readColor(*fillAttribute, state)
                          : parseRGB(fill);
  setFill(fillStateOf(fill), state);
  // "x,y x,y ...": each point joined to the next, the last to none. A
  // point without a comma has no Y: the pairs it is part of are passed
  // over rather than given an invented value.
  std::vector<std::string_view>& items = state->fields;
  std::vector<std::string_view>& p1 = state->pieces;
  std::vector<std::string_view>& p2 = state->otherPieces;
  vp::splitFields(points->value, &items);
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    vp::splitAt(items[i], ",", &p1);
    vp::splitAt(items[i + 1], ",", &p2);
    if (p1.size() < 2 || p2.size() < 2) {
      if (state->observer && p1.size() < 2)
        state->observer->pointUnread(*points, items[i]);
      if (state->observer && p2.size() < 2 && i + 2 == items.size())
        state->observer->pointUnread(*points, items[i + 1]);
      continue;
    }
    appendSegment(readInteger(*points, p1[0], state),
                  wrapSub(state->height, readInteger(*points, p1[1], state)),
                  readInteger(*points, p2[0], state),
                  wrapSub(state->height, readInteger(*points, p2[1], state)),
                  color, state);
  }
}

void translateText(const Token& elem, RunState* state) {
  int64_t y = 0;
  for (const Attribute& a : elem.attributes) {
    if (a.name == "y") {
      y = readInteger(a, state);
    } else {
      unread(a, state);
    }
  }
  state->captionNext = true;
  state->captionY = y;
}

// The caption is the token right behind the start tag when that is
// character data; whatever else it is (the end tag, a child element, a
// comment, or none at the end of the document) gives an empty caption and
// is used up here.
void translateCaption(const Token* next, RunState* state) {
  state->captionNext = false;
  const int64_t y = state->captionY;
  const std::string_view content =
      next != nullptr && next->kind == TokenKind::kCharData ? next->text : "";
  std::string& out = newLine(state);
  const bool top = y < state->height / 2;
  out.append(top ? "VPTXT.Top '" : "VPTXT.Bottom '");
  const size_t start = out.size();
  // A line break would end the caption line and start a drawing line of
  // the document's choosing: each one becomes a blank.
  for (const char c : content) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
  if (state->observer)
    state->observer->caption(top, content, std::string_view(out).substr(start),
                             y, next);
  out.push_back('\'');
}

// Each token in document order: a start element translated by its local
// name, the token behind a "text" start taken as its caption.
void translateToken(const Token& tok, RunState* state) {
  if (state->observer) state->observer->token(tok);
  if (state->captionNext) return translateCaption(&tok, state);
  if (tok.kind != TokenKind::kStartElement) return;
  const Token& elem = tok;
  const std::string_view name = elem.name;
  if (name == "svg") {
    translateSvg(elem, state);
  } else if (name == "rect") {
    translateRect(elem, state);
  } else if (name == "circle") {
    translateCircle(elem, state);
  } else if (name == "line") {
    translateLine(elem, state);
  } else if (name == "path") {
    translatePath(elem, state);
  } else if (name == "polygon") {
    translatePolygon(elem, state);
  } else if (name == "text") {
    translateText(elem, state);
  } else if (state->observer) {
    state->observer->elementPassedOver(elem);
  }
}

}  // namespace

bool isImportedElement(std::string_view name) {
  for (const std::string_view n : kImportedElements)
    if (name == n) return true;
  return false;
}

Color parseRGB(std::string_view rgb) {
  bool whole = true;
  return parseColor(rgb, &whole);
}

namespace {

// "rgb(r,g,b)" with plain numbers, as the renderer writes every colour, or
// false. Nothing else is decided here.
bool readPlainColor(std::string_view rgb, Color* color) {
  if (rgb.size() < 10 || rgb.substr(0, 4) != "rgb(" || rgb.back() != ')')
    return false;
  const char* p = rgb.data() + 4;
  const char* const end = rgb.data() + rgb.size() - 1;
  int64_t c[3];
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && (p == end || *p++ != ',')) return false;
    bool inRange = false;
    if (!vp::scanDecimal(&p, end, &c[i], &inRange) || !inRange) return false;
  }
  if (p != end) return false;
  *color = Color{c[0], c[1], c[2]};
  return true;
}

Color parseColor(std::string_view rgb, bool* whole) {
  Color plain;
  if (readPlainColor(rgb, &plain)) {
    *whole = true;
    return plain;
  }
  *whole = false;
  if (rgb.substr(0, 4) == "rgb(") rgb.remove_prefix(4);
  if (!rgb.empty() && rgb.back() == ')') rgb.remove_suffix(1);
  // Split by hand: three parts, no more, and no storage.
  std::string_view parts[3];
  size_t count = 0;
  for (;;) {
    const size_t comma = rgb.find(',');
    if (count == 3) return Color{0, 0, 0};
    parts[count++] = rgb.substr(0, comma);
    if (comma == std::string_view::npos) break;
    rgb.remove_prefix(comma + 1);
  }
  if (count != 3) return Color{0, 0, 0};
  const vp::Decimal r = vp::parseDecimal(vp::trim(parts[0]));
  const vp::Decimal g = vp::parseDecimal(vp::trim(parts[1]));
  const vp::Decimal b = vp::parseDecimal(vp::trim(parts[2]));
  *whole = r.ok && g.ok && b.ok;
  return Color{r.value, g.value, b.value};
}

}  // namespace

Translation::Translation(ImportObserver* observer, size_t sizeHint)
    : state_(new RunState) {
  state_->observer = observer;
  // As a rule the drawing is a fraction of its SVG: room reserved up front
  // (untouched until written) spares copying it at every growth, and large
  // pages spare a fault at every few kilobytes as it fills.
  state_->output.reserve(sizeHint / 2);
  vp::adviseLargePages(state_->output.data(), state_->output.capacity());
  state_->output = "VPFILE VERSION 2\nVPMARGIN 20 20\nVPFONTSIZE 16\nVPCURVE 5";
}

Translation::~Translation() = default;

void Translation::onToken(const Token& token) {
  translateToken(token, state_.get());
}

std::string_view Translation::lines() const { return state_->output; }

std::string Translation::finish() {
  if (state_->captionNext) translateCaption(nullptr, state_.get());
  state_->output += "\nVPEXIT";
  return std::move(state_->output);
}

ReadEnd importDocument(XmlTokens* decoder, ImportObserver* observer,
                       std::string* drawing, std::string* err) {
  const std::string_view document = decoder->document();
  if (observer) {
    observer->document(document);
    decoder->keepPlaces();
  }
  Translation translation(observer, document.size());
  // The end of the input and a malformed place end the reading alike.
  if (const ReadEnd end = decoder->readAll(&translation, err);
      end != ReadEnd::kRead)
    return end;
  if (observer && decoder->stop().early) observer->stopped(decoder->stop());
  *drawing = translation.finish();
  return ReadEnd::kRead;
}

ReadEnd importFile(const std::string& path, ImportObserver* observer,
                   std::string* drawing, std::string* err) {
  // The document goes straight into the reader's buffer: held once, and
  // read in one pass.
  XmlTokens decoder;
  if (!decoder.loadFile(path, err)) return ReadEnd::kFailed;
  return importDocument(&decoder, observer, drawing, err);
}

}  // namespace svg2vorplex
