#include "lint/checker.h"

#include <algorithm>
#include <string>

#include "lint/drawing_findings.h"
#include "lint/svg_findings.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"

namespace vplint {
namespace {

void sortByPlace(std::vector<Diagnostic>* findings) {
  std::stable_sort(findings->begin(), findings->end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return a.line != b.line ? a.line < b.line
                                             : a.column < b.column;
                   });
}

}  // namespace

namespace {

// The findings for the drawing in `lines`. A read that fails for a
// reason of the system's leaves that reason in `*readError`.
std::vector<Diagnostic> checkLines(vorplex::LineReader& lines, Picture* picture,
                                   std::string* readError) {
  std::vector<Diagnostic> findings;
  DrawingFindings observer(&findings, picture);
  vorplex::Drawing drawing;
  std::string err;
  switch (vorplex::readDrawing(lines, &observer, &drawing, &err)) {
    case vorplex::ReadResult::kEmpty:
      observer.empty();
      break;
    case vorplex::ReadResult::kBadHeader:
      break;  // the observer has seen it
    case vorplex::ReadResult::kReadFailed:
      *readError = err;
      observer.readFailed(err);
      break;
    case vorplex::ReadResult::kLineTooLong:
      observer.readFailed(err);
      break;
    case vorplex::ReadResult::kDone:
      if (observer.sawExit()) {
        // What the renderer never reads: counted only, never read.
        int64_t count = 0;
        std::string_view rest;
        vorplex::LineReader::Result r;
        while ((r = lines.next(&rest, &err)) ==
               vorplex::LineReader::Result::kLine)
          ++count;
        const bool counted = r == vorplex::LineReader::Result::kEnd;
        if (count > 0 || !counted) observer.afterExit(count, counted);
      }
      observer.traceOutlines(&drawing);
      break;
  }
  sortByPlace(&findings);
  return findings;
}

}  // namespace

std::vector<Diagnostic> checkDrawing(std::string_view bytes, Picture* picture) {
  vorplex::LineReader lines;
  lines.openMemory(bytes);
  std::string unused;
  return checkLines(lines, picture, &unused);
}

std::vector<Diagnostic> checkSvg(std::string_view bytes, Picture* picture) {
  std::vector<Diagnostic> findings;
  findSvgFindings(bytes, &findings, picture);
  sortByPlace(&findings);
  return findings;
}

std::vector<Diagnostic> checkDrawing(std::string_view bytes) {
  return checkDrawing(bytes, nullptr);
}

std::vector<Diagnostic> checkSvg(std::string_view bytes) {
  return checkSvg(bytes, nullptr);
}

bool isSvgName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view end = name.substr(name.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 's' && (end[2] | 0x20) == 'v' &&
         (end[3] | 0x20) == 'g';
}

std::vector<Diagnostic> checkBytes(std::string_view bytes,
                                   std::string_view name) {
  return isSvgName(name) ? checkSvg(bytes) : checkDrawing(bytes);
}

bool checkFile(const std::string& path, std::vector<Diagnostic>* findings,
               std::string* err) {
  findings->clear();
  if (isSvgName(path)) {
    if (!findSvgFileFindings(path, findings, err)) return false;
    sortByPlace(findings);
    return true;
  }
  // Read as the renderer reads it, a line at a time.
  vorplex::LineReader lines;
  if (!lines.open(path, err)) return false;
  std::string readError;
  *findings = checkLines(lines, nullptr, &readError);
  if (readError.empty()) return true;
  *err = readError;
  return false;
}

}  // namespace vplint
