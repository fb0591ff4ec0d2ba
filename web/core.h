// The playground's calls into the programs' own code: a drawing rendered as
// `vorplex --nojpg` renders it, an SVG imported as `svg2vorplex` imports it,
// and the checker's findings, all in memory. Bytes in, bytes out: no text
// is decoded or re-encoded on the way, so the output is byte for byte what
// the programs write into their files.
#ifndef VORPLEX_WEB_CORE_H_
#define VORPLEX_WEB_CORE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "web/scene.h"

namespace vpweb {

// One finding as the page shows it: where (1-based line and column; 0 for
// the whole input), how grave ("error", "warning", "note"), the message and
// the name of the rule that found it.
struct Finding {
  int64_t line;
  int64_t column;
  std::string severity;
  std::string message;
  std::string rule;
};

// The renderer's run over `drawing`, the file's bytes.
struct Rendered {
  bool ok = false;   // false where the renderer ends with a fatal message
  std::string svg;   // the SVG document's bytes; empty unless `ok`
  std::vector<Finding> findings;  // the fatal message first, then the checker's
  int64_t width = 0;  // the canvas
  int64_t height = 0;
  int64_t shapes = 0;  // circles and squares
  int64_t polygons = 0;
  int64_t curves = 0;
};
// The checker rides along the renderer's one reading of the drawing;
// without `withFindings` it does not run, and only the fatal message, if
// any, is among the findings.
Rendered render(std::string_view drawing, bool withFindings = true);

// The renderer's reading and outline assembly over `drawing`, the file's
// bytes, as the scene its SVG would show, with no SVG text made.
struct Drawn {
  bool ok = false;  // false where the renderer ends with a fatal message
  Scene scene;      // empty unless `ok`; its counts are the picture's
  std::vector<Finding> findings;  // as Rendered's
  int64_t width = 0;  // the canvas
  int64_t height = 0;
};
Drawn draw(std::string_view drawing, bool withFindings = true);

// The importer's run over `svg`, the document's bytes.
struct Imported {
  bool ok = false;       // false where the importer ends with a fatal message
  std::string drawing;   // the drawing file's bytes; empty unless `ok`
  std::vector<Finding> findings;  // the fatal message first, then the checker's
};
Imported importSvg(std::string_view svg);

// The checker's findings for `bytes` read as the file `name` (its
// extension chooses between a drawing and an SVG document).
std::vector<Finding> check(std::string_view bytes, std::string_view name);

}  // namespace vpweb

#endif  // VORPLEX_WEB_CORE_H_
