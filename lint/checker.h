// The checker's entry points: a drawing or an SVG document, read by the
// programs' own readers with an observer that turns what they pass over,
// read as 0 or stop at into findings. Findings reach a FindingSink in file
// order as the file is read; the forms that return them all are for
// callers that hold the whole input anyway. Nothing here touches a file
// but checkFile().
#ifndef VORPLEX_LINT_CHECKER_H_
#define VORPLEX_LINT_CHECKER_H_

#include <string>
#include <string_view>
#include <vector>

#include "lint/diagnostic.h"
#include "lint/finding_sink.h"
#include "lint/picture.h"

namespace vplint {

// The findings for a drawing's whole bytes, to `*out` in file order (line,
// then column).
void checkDrawing(std::string_view bytes, FindingSink* out);

// The findings for an SVG document's whole bytes, in file order.
void checkSvg(std::string_view bytes, FindingSink* out);

// checkSvg when `name` ends in ".svg" in any letter case, else
// checkDrawing.
//   checkBytes(b, "Plan.SVG", out) is checkSvg(b, out)
void checkBytes(std::string_view bytes, std::string_view name,
                FindingSink* out);

// checkBytes() for the file at `path`, read as the programs read it (a
// drawing a line at a time, an SVG through the importer's own
// importFile()). False, with `*err` saying why ("open a.svg: No such file
// or directory"), when it cannot be read; the findings of what was read
// before a failed read have reached `*out`.
bool checkFile(const std::string& path, FindingSink* out, std::string* err);

// The same, each returning all the findings at once.
std::vector<Diagnostic> checkDrawing(std::string_view bytes);
std::vector<Diagnostic> checkSvg(std::string_view bytes);
std::vector<Diagnostic> checkBytes(std::string_view bytes,
                                   std::string_view name);
bool checkFile(const std::string& path, std::vector<Diagnostic>* findings,
               std::string* err);

// The same, also gathering into `*picture` what the file draws, as the
// readers' events tell it (for the fuzzers' agreement checks).
std::vector<Diagnostic> checkDrawing(std::string_view bytes, Picture* picture);
std::vector<Diagnostic> checkSvg(std::string_view bytes, Picture* picture);

// True when `name` ends in ".svg" in any letter case.
bool isSvgName(std::string_view name);

}  // namespace vplint

#endif  // VORPLEX_LINT_CHECKER_H_
