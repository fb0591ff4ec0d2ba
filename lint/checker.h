// The checker's entry points: a drawing or an SVG document, whole in
// memory, read by the programs' own readers with an observer that turns
// what they pass over, read as 0 or stop at into findings. Nothing here
// touches a file.
#ifndef VORPLEX_LINT_CHECKER_H_
#define VORPLEX_LINT_CHECKER_H_

#include <string>
#include <string_view>
#include <vector>

#include "lint/diagnostic.h"
#include "lint/picture.h"

namespace vplint {

// The findings for a drawing's whole bytes, in file order (line, then
// column).
std::vector<Diagnostic> checkDrawing(std::string_view bytes);

// The findings for an SVG document's whole bytes, in file order.
std::vector<Diagnostic> checkSvg(std::string_view bytes);

// checkSvg when `name` ends in ".svg" in any letter case, else
// checkDrawing.
//   checkBytes(b, "Plan.SVG") is checkSvg(b)
std::vector<Diagnostic> checkBytes(std::string_view bytes,
                                   std::string_view name);

// The same, also gathering into `*picture` what the file draws, as the
// readers' events tell it (for the fuzzers' agreement checks).
std::vector<Diagnostic> checkDrawing(std::string_view bytes, Picture* picture);
std::vector<Diagnostic> checkSvg(std::string_view bytes, Picture* picture);

// checkBytes() for the file at `path`, read as the programs read it (an
// SVG through the importer's own importFile()). False, with `*err` saying
// why ("open a.svg: No such file or directory"), when it cannot be read.
bool checkFile(const std::string& path, std::vector<Diagnostic>* findings,
               std::string* err);

// True when `name` ends in ".svg" in any letter case.
bool isSvgName(std::string_view name);

}  // namespace vplint

#endif  // VORPLEX_LINT_CHECKER_H_
