/*
 * Writes the --verbose lines for path segments and captions, each built into one string and
 * printed at once.
 */
#include "svg2vorplex/import_log.h"

#include <string>

#include "common/console.h"
#include "common/decimal.h"

namespace svg2vorplex {

void ImportLog::segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                        Color color, bool fromPath) {
  // Segments from line and polygon elements reach here too and print nothing.
  if (!fromPath) return;
  std::string message = "Parsed path segment: (";
  vp::appendDecimal(message, x1);
  message.push_back(',');
  vp::appendDecimal(message, y1);
  message.append(") to (");
  vp::appendDecimal(message, x2);
  message.push_back(',');
  vp::appendDecimal(message, y2);
  message.append(") rgb(");
  vp::appendDecimal(message, color.R);
  message.push_back(',');
  vp::appendDecimal(message, color.G);
  message.push_back(',');
  vp::appendDecimal(message, color.B);
  message.append(")\n");
  vp::printOut(message);
}

void ImportLog::caption(bool /*top*/, std::string_view content,
                        std::string_view /*written*/, int64_t y,
                        const Token* /*used*/) {
  // The content is printed as the document has it, line breaks included, not as it is written into
  // the drawing.
  std::string message = "Parsed text: '";
  message.append(content).append("' at y=");
  vp::appendDecimal(message, y);
  message.push_back('\n');
  vp::printOut(message);
}

}  // namespace svg2vorplex
