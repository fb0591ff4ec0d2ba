// The importer's --verbose lines: each path segment and caption as the
// translation writes it, printed on standard output.
#ifndef VORPLEX_SVG2VORPLEX_IMPORT_LOG_H_
#define VORPLEX_SVG2VORPLEX_IMPORT_LOG_H_

#include "svg2vorplex/import_events.h"

namespace svg2vorplex {

// Prints "Parsed path segment: (x1,y1) to (x2,y2) rgb(r,g,b)" and
// "Parsed text: '<content>' at y=<y>", each with its line feed.
class ImportLog final : public ImportObserver {
 public:
  void document(std::string_view) override {}
  void stopped(const XmlStop&) override {}
  void token(const Token&) override {}
  void elementPassedOver(const Token&) override {}
  void attributeUnread(const Attribute&) override {}
  void readAsZero(const Attribute&, std::string_view, int64_t) override {}
  void colorUnread(const Attribute&, Color) override {}
  void dropped(const Token&, Drop) override {}
  void pathTokenUnread(const Attribute&, std::string_view) override {}
  void pointUnread(const Attribute&, std::string_view) override {}
  void canvas(bool, int64_t) override {}
  void shape(bool, int64_t, int64_t, int64_t, Color, bool) override {}
  void segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Color color,
               bool fromPath) override;
  void caption(bool top, std::string_view content, std::string_view written,
               int64_t y, const Token* used) override;
};

}  // namespace svg2vorplex

#endif  // VORPLEX_SVG2VORPLEX_IMPORT_LOG_H_
