// What the translation does with a document, told to an observer as it
// happens: every token, the elements and attributes it does not read, the
// values that read as 0, the colours and path commands it cannot read,
// and each line it writes. The importer's --verbose lines are one
// observer (ImportLog), the checker another. Attributes and tokens are
// those of the element being translated, valid during the call.
#ifndef VORPLEX_SVG2VORPLEX_IMPORT_EVENTS_H_
#define VORPLEX_SVG2VORPLEX_IMPORT_EVENTS_H_

#include <cstdint>
#include <string_view>

#include "svg2vorplex/xml_tokens.h"

namespace svg2vorplex {

struct Color {
  int64_t R, G, B;
};

// Why a "rect" or "circle" writes nothing.
enum class Drop {
  kBackground,  // the white rectangle that covers the canvas
  kNoSize,      // a width, height or radius of 0 or less
};

class ImportObserver {
 public:
  virtual ~ImportObserver() = default;

  // The whole document, once, before its first token.
  virtual void document(std::string_view bytes) = 0;
  // The token reader stopped early: at a place that is not well-formed,
  // or at once; nothing behind that place is translated.
  virtual void stopped(const XmlStop& stop) = 0;
  // Every token, before it is translated.
  virtual void token(const Token& token) = 0;
  // A start element of a name the translation does not know.
  virtual void elementPassedOver(const Token& elem) = 0;
  // An attribute of a known element that its translation does not read.
  virtual void attributeUnread(const Attribute& attribute) = 0;
  // A value, or a piece of one (`text`), that is no number: read as
  // `value` (0, or the nearest end of the range).
  virtual void readAsZero(const Attribute& attribute, std::string_view text,
                          int64_t value) = 0;
  // A colour parseRGB cannot read whole: `color` is what it gives.
  virtual void colorUnread(const Attribute& attribute, Color color) = 0;
  // A "rect" or "circle" that writes nothing.
  virtual void dropped(const Token& elem, Drop why) = 0;
  // A token of a path's data that the commands M and Q do not take.
  virtual void pathTokenUnread(const Attribute& d, std::string_view token) = 0;
  // A polygon point without a comma: the pairs it is part of write nothing.
  virtual void pointUnread(const Attribute& points, std::string_view item) = 0;

  // The lines written, with their values as written (Y upwards).
  virtual void canvas(bool width, int64_t value) = 0;
  virtual void shape(bool circle, int64_t x, int64_t y, int64_t size,
                     Color color, bool filled) = 0;
  // `fromPath` for a segment of a "path".
  virtual void segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                       Color color, bool fromPath) = 0;
  // A caption: `content` as the document has it, `written` as it stands
  // between the apostrophes, the element's y, and the token used up for it
  // (null at the end of the document).
  virtual void caption(bool top, std::string_view content,
                       std::string_view written, int64_t y,
                       const Token* used) = 0;
};

}  // namespace svg2vorplex

#endif  // VORPLEX_SVG2VORPLEX_IMPORT_EVENTS_H_
