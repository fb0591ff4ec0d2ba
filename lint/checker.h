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
#include "lint/drawing_findings.h"
#include "lint/picture.h"
#include "lint/place_order.h"
#include "vorplex/drawing.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"
#include "vorplex/outline.h"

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

// The checker riding along a reading that another front makes, so that a
// drawing is read once for its picture and its findings alike: hand
// observer() to readDrawing(), then finish() with what that gave.
class DrawingCheck {
 public:
  // Findings go to `*out` in file order; with `picture`, what the reader
  // takes in is gathered there too.
  explicit DrawingCheck(FindingSink* out, Picture* picture = nullptr);
  DrawingCheck(const DrawingCheck&) = delete;
  DrawingCheck& operator=(const DrawingCheck&) = delete;

  vorplex::ReadingObserver* observer() { return &observer_; }
  // Once the read is complete: a sink to hand the front's own trace of
  // `drawing` beside its own, so that finish() need not trace it again;
  // null where that trace is not the one it needs. The notes on colour
  // groups follow each group's segments to their lines as the checker's
  // own trace tells them, so it traces again: always null for now.
  vorplex::OutlineSink* outlineWatcher(const vorplex::Drawing& /*drawing*/) {
    return nullptr;
  }

  // Once readDrawing() gave `result` (and `err`) on `lines`, which it left
  // where it stopped: the lines after "VPEXIT" are counted from there, and
  // `*drawing` is traced once more for the notes on rings (its fields are
  // as read again afterwards); the last findings then reach the sink. A
  // read that failed for a reason of the system's, not for a line too
  // long, leaves that reason in `*readError` when it is given.
  void finish(vorplex::ReadResult result, const std::string& err,
              vorplex::LineReader& lines, vorplex::Drawing* drawing,
              std::string* readError = nullptr);

 private:
  PlaceOrder order_;
  DrawingFindings observer_;  // hands its findings to order_
};

// True when `name` ends in ".svg" in any letter case.
bool isSvgName(std::string_view name);

}  // namespace vplint

#endif  // VORPLEX_LINT_CHECKER_H_
