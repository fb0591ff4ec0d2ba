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
#include "lint/drawing_findings.h"
#include "lint/picture.h"
#include "vorplex/drawing.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"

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

// The checker riding along a reading that another front makes, so that a
// drawing is read once for its picture and its findings alike: hand
// observer() to readDrawing(), then finish() with what that gave.
class DrawingCheck {
 public:
  // With `picture`, what the reader takes in is gathered there too.
  explicit DrawingCheck(Picture* picture = nullptr);
  DrawingCheck(const DrawingCheck&) = delete;
  DrawingCheck& operator=(const DrawingCheck&) = delete;

  vorplex::ReadingObserver* observer() { return &observer_; }
  // Once the read is complete: a sink to hand the front's own trace of
  // `drawing` beside its own, so that finish() need not trace it again
  // where that trace is the one it needs; null where it is not.
  vorplex::OutlineSink* outlineWatcher(const vorplex::Drawing& drawing) {
    return observer_.outlineWatcher(drawing);
  }

  // The findings, in file order, once readDrawing() gave `result` (and
  // `err`) on `lines`, which it left where it stopped: the lines after
  // "VPEXIT" are counted from there, and `*drawing` is traced once more
  // for the notes on rings (its fields are as read again afterwards). A
  // read that failed for a reason of the system's, not for a line too
  // long, leaves that reason in `*readError` when it is given.
  std::vector<Diagnostic> finish(vorplex::ReadResult result,
                                 const std::string& err,
                                 vorplex::LineReader& lines,
                                 vorplex::Drawing* drawing,
                                 std::string* readError = nullptr);

 private:
  std::vector<Diagnostic> findings_;
  DrawingFindings observer_;  // fills findings_
};

// True when `name` ends in ".svg" in any letter case.
bool isSvgName(std::string_view name);

}  // namespace vplint

#endif  // VORPLEX_LINT_CHECKER_H_
