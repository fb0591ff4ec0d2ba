// The checker's reading of an SVG document: the importer's token reader
// and translation, with an observer that turns what they pass over, read
// as 0 or stop at into findings placed by line and byte column.
#ifndef VORPLEX_LINT_SVG_FINDINGS_H_
#define VORPLEX_LINT_SVG_FINDINGS_H_

#include <string_view>
#include <vector>

#include "lint/diagnostic.h"
#include "lint/picture.h"

namespace vplint {

// Appends the findings for the document `bytes` to `*out` (in the order
// met); with `picture`, gathers what the importer writes there too.
void findSvgFindings(std::string_view bytes, std::vector<Diagnostic>* out,
                     Picture* picture);

}  // namespace vplint

#endif  // VORPLEX_LINT_SVG_FINDINGS_H_
