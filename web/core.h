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

#include "lint/diagnostic.h"
#include "lint/fold.h"
#include "web/scene.h"

namespace vpweb {

// The checker's findings as vorplex-lint shows them by default: of each
// rule the first few, the rest folded.
struct Findings {
  std::vector<vplint::Diagnostic> shown;
  std::vector<vplint::Fold::Folded> folded;
};

// A program's fatal message: where (the line, 0 for the whole input) and
// the words its main prints.
struct Fatal {
  int64_t line = 0;
  std::string message;  // empty when the program does not fail
};

// The renderer's run over `drawing`, the file's bytes.
struct Rendered {
  bool ok = false;  // false where the renderer ends with a fatal message
  std::string svg;  // the SVG document's bytes; empty unless `ok`
  Fatal fatal;      // set unless `ok`
  Findings findings;
  int64_t width = 0;  // the canvas
  int64_t height = 0;
  int64_t shapes = 0;  // circles and squares
  int64_t polygons = 0;
  int64_t curves = 0;
};
// The checker rides along the renderer's one reading of the drawing;
// without `withFindings` it does not run: the findings are empty.
Rendered render(std::string_view drawing, bool withFindings = true);

// The renderer's reading and outline assembly over `drawing`, the file's
// bytes, as the scene its SVG would show, with no SVG text made.
struct Drawn {
  bool ok = false;  // false where the renderer ends with a fatal message
  Scene scene;      // empty unless `ok`; its counts are the picture's
  Fatal fatal;      // set unless `ok`
  Findings findings;  // as Rendered's
  int64_t width = 0;  // the canvas
  int64_t height = 0;
};
Drawn draw(std::string_view drawing, bool withFindings = true);

// The importer's run over `svg`, the document's bytes.
struct Imported {
  bool ok = false;      // false where the importer ends with a fatal message
  std::string drawing;  // the drawing file's bytes; empty unless `ok`
  Fatal fatal;          // set unless `ok`
  Findings findings;
};
Imported importSvg(std::string_view svg);

// The checker's findings for `bytes` read as the file `name` (its
// extension chooses between a drawing and an SVG document).
Findings check(std::string_view bytes, std::string_view name);

}  // namespace vpweb

#endif  // VORPLEX_WEB_CORE_H_
