/*
 * Routes a drawing or an SVG document through the checks and delivers the findings to a
 * FindingSink. A drawing goes through readDrawing() with a DrawingCheck's observer, an SVG through
 * findSvgFindings() or findSvgFileFindings(), and in every path the findings pass through a
 * PlaceOrder. That PlaceOrder's finish() must come last, since the final findings reach the sink
 * only then. The forms that return a vector collect into a FindingList and move its findings out;
 * checkFile() also separates a read that failed from one that merely produced findings.
 */
#include "lint/checker.h"

#include <string>

#include "lint/drawing_findings.h"
#include "lint/place_order.h"
#include "lint/svg_findings.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"

namespace vplint {
namespace {

// The findings for the drawing in `lines`, to `*out`. A read that fails
// for a reason of the system's, not for a line too long, leaves that
// reason in `*readError`.
void checkLines(vorplex::LineReader& lines, Picture* picture, FindingSink* out,
                std::string* readError) {
  // The check's observer sees the reader's events as they happen, so most findings arise during
  // readDrawing(); finish() adds the ones that need the read's outcome.
  DrawingCheck check(out, picture);
  vorplex::Drawing drawing;
  std::string err;
  const vorplex::ReadResult result =
      vorplex::readDrawing(lines, check.observer(), &drawing, &err);
  check.finish(result, err, lines, &drawing, readError);
}

void checkSvgInto(std::string_view bytes, Picture* picture, FindingSink* out) {
  // The SVG findings are handed to the PlaceOrder rather than to the sink directly, and
  // order.finish() must run before the sink is complete.
  PlaceOrder order(out);
  findSvgFindings(bytes, &order, picture);
  order.finish();
}

}  // namespace

DrawingCheck::DrawingCheck(FindingSink* out, Picture* picture)
    : order_(out), observer_(&order_, picture) {}

void DrawingCheck::finish(vorplex::ReadResult result, const std::string& err,
                          vorplex::LineReader& lines, vorplex::Drawing* drawing,
                          std::string* readError) {
  // Each ReadResult case is handled once; the shared order_.finish() after the switch runs in
  // every case.
  switch (result) {
    case vorplex::ReadResult::kEmpty:
      observer_.empty();
      break;
    case vorplex::ReadResult::kBadHeader:
      break;  // the observer has seen it
    case vorplex::ReadResult::kReadFailed:
      // Only a read that failed sets *readError, and only when it is given; a line too long
      // becomes a finding but leaves *readError empty, so checkFile() still returns true for it.
      if (readError != nullptr) *readError = err;
      observer_.readFailed(err);
      break;
    case vorplex::ReadResult::kLineTooLong:
      observer_.readFailed(err);
      break;
    case vorplex::ReadResult::kDone:
      // The lines after the exit are only counted, from wherever readDrawing() left the reader.
      if (observer_.sawExit()) {
        // What the renderer never reads: counted only, never read.
        int64_t count = 0;
        std::string_view rest;
        std::string ignored;
        vorplex::LineReader::Result r;
        while ((r = lines.next(&rest, &ignored)) ==
               vorplex::LineReader::Result::kLine)
          ++count;
        // counted is false when counting stopped on anything other than the end, such as a failed
        // read. afterExit() is then called even with a count of zero, and a clean end with no
        // lines after the exit gives no finding.
        const bool counted = r == vorplex::LineReader::Result::kEnd;
        if (count > 0 || !counted) observer_.afterExit(count, counted);
      }
      // Every completed read is traced again for the notes on rings, whether or not an exit was
      // seen.
      observer_.traceOutlines(drawing);
      break;
  }
  order_.finish();
}

void checkDrawing(std::string_view bytes, FindingSink* out) {
  vorplex::LineReader lines;
  lines.openMemory(bytes);
  std::string unused;
  // From memory a read can fail only for a line too long, so the reason is not needed here.
  checkLines(lines, nullptr, out, &unused);
}

void checkSvg(std::string_view bytes, FindingSink* out) {
  checkSvgInto(bytes, nullptr, out);
}

void checkBytes(std::string_view bytes, std::string_view name,
                FindingSink* out) {
  if (isSvgName(name))
    checkSvg(bytes, out);
  else
    checkDrawing(bytes, out);
}

bool checkFile(const std::string& path, FindingSink* out, std::string* err) {
  if (isSvgName(path)) {
    PlaceOrder order(out);
    const bool read = findSvgFileFindings(path, &order, err);
    order.finish();
    return read;
  }
  // Read as the renderer reads it, a line at a time.
  vorplex::LineReader lines;
  // An open that fails returns false with open()'s own *err and produces no findings.
  if (!lines.open(path, err)) return false;
  std::string readError;
  checkLines(lines, nullptr, out, &readError);
  // An empty readError means the read reached its end or stopped for a line too long.
  if (readError.empty()) return true;
  *err = readError;
  return false;
}

std::vector<Diagnostic> checkDrawing(std::string_view bytes, Picture* picture) {
  vorplex::LineReader lines;
  lines.openMemory(bytes);
  FindingList list;
  std::string unused;
  checkLines(lines, picture, &list, &unused);
  return std::move(list.findings);
}

std::vector<Diagnostic> checkSvg(std::string_view bytes, Picture* picture) {
  FindingList list;
  checkSvgInto(bytes, picture, &list);
  return std::move(list.findings);
}

std::vector<Diagnostic> checkDrawing(std::string_view bytes) {
  // The cast selects the Picture* overload; a bare nullptr would fit the FindingSink* one equally
  // well.
  return checkDrawing(bytes, static_cast<Picture*>(nullptr));
}

std::vector<Diagnostic> checkSvg(std::string_view bytes) {
  return checkSvg(bytes, static_cast<Picture*>(nullptr));
}

std::vector<Diagnostic> checkBytes(std::string_view bytes,
                                   std::string_view name) {
  FindingList list;
  checkBytes(bytes, name, &list);
  return std::move(list.findings);
}

bool checkFile(const std::string& path, std::vector<Diagnostic>* findings,
               std::string* err) {
  FindingList list;
  const bool read = checkFile(path, &list, err);
  *findings = std::move(list.findings);
  return read;
}

bool isSvgName(std::string_view name) {
  // Exactly ".svg" (4 bytes) qualifies; "svg" (3) does not.
  if (name.size() < 4) return false;
  const std::string_view end = name.substr(name.size() - 4);
  // OR-ing in 0x20 lowercases an ASCII letter: 'S' 0x53 becomes 's' 0x73, so "Plan.SVG" matches.
  // The dot is compared as it stands.
  return end[0] == '.' && (end[1] | 0x20) == 's' && (end[2] | 0x20) == 'v' &&
         (end[3] | 0x20) == 'g';
}

}  // namespace vplint
