/*
 * Turns the checker's findings for one version of a document into a publishDiagnostics
 * notification. It runs the SVG or drawing checker on the job's text and drops findings of
 * disabled rules. It finds each finding's line by walking forward through the text and takes the
 * end from the checker or from findingEnd. Both byte columns are then turned into the client's
 * units. A closed job, or one without text, gives an empty list and no version.
 */
#include "lsp/diagnostics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lint/checker.h"
#include "lint/rules.h"
#include "lsp/json.h"

namespace vplsp {
namespace {

// Maps the checker's severities to the protocol's numbers: 1 error, 2 warning, 3 information; any
// other value falls to information.
int severityOf(vplint::Severity s) {
  switch (s) {
    case vplint::Severity::kError:
      return 1;
    case vplint::Severity::kWarning:
      return 2;
    case vplint::Severity::kNote:
      return 3;  // Information
  }
  return 3;
}

// Carriage return counts as space, so it ends a value and is trimmed from a line's end.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

Json position(int64_t line, int64_t character) {
  return Json{{"line", line}, {"character", character}};
}

}  // namespace

size_t findingEnd(std::string_view line, size_t column, std::string_view rule) {
  if (column >= line.size()) return line.size();
  // The rules whose findings stand on one value or word.
  constexpr std::string_view kValueRules[] = {
      "read-as-zero", "out-of-range", "unit-suffix",     "setting-value",
      "fill-value",   "v2-keyword",   "unknown-keyword",
  };
  bool value = false;
  for (const std::string_view r : kValueRules) value = value || r == rule;
  size_t end = column;
  if (value) {
    while (end < line.size() && line[end] != ',' && !isSpace(line[end]) &&
           line.compare(end, 2, "..") != 0)
      ++end;
  } else {
    end = line.size();
    while (end > column && isSpace(line[end - 1])) --end;
  }
  // An empty value still gets one byte: in "a,,b" at column 2 the loop stops at once, so the end
  // is 3.
  return end > column ? end : column + 1;
}

std::string publishDiagnostics(const CheckJob& job) {
  Json list = Json::array();
  if (!job.closed && job.text) {
    const std::string& text = *job.text;
    const std::vector<vplint::Diagnostic> findings =
        job.svg ? vplint::checkSvg(text) : vplint::checkDrawing(text);
    // The findings come in line order: one walk down the text finds the
    // lines they stand on.
    int64_t lineNumber = 0;  // from 0; the line starting at `start`
    size_t start = 0;
    // lineAt only moves forward, which needs the findings in line order. A line asked for past the
    // last one stops on the last line, and lineNumber, which is what gets reported, then holds the
    // line really reached.
    const auto lineAt = [&](int64_t wanted) {
      while (lineNumber < wanted) {
        const void* lf =
            std::memchr(text.data() + start, '\n', text.size() - start);
        if (lf == nullptr) break;  // the last line
        start =
            static_cast<size_t>(static_cast<const char*>(lf) - text.data()) + 1;
        ++lineNumber;
      }
      const void* lf =
          std::memchr(text.data() + start, '\n', text.size() - start);
      size_t end =
          lf == nullptr
              ? text.size()
              : static_cast<size_t>(static_cast<const char*>(lf) - text.data());
      // A CRLF line loses its carriage return here, so columns and ends never reach it.
      if (end > start && text[end - 1] == '\r') --end;
      return std::string_view(text).substr(start, end - start);
    };
    for (const vplint::Diagnostic& d : findings) {
      const std::string rule(vplint::rule(d.rule).name);
      if (job.disabled && job.disabled->count(rule) > 0) continue;
      const std::string_view line = lineAt(d.line - 1);
      // Checker columns count from 1; 0 or less is taken as the line start.
      const size_t column =
          d.column < 1 ? 0 : static_cast<size_t>(d.column - 1);
      // Where the checker knows the culprit's end, that; else a guess.
      const size_t end =
          d.endColumn > d.column
              ? std::min(line.size(), static_cast<size_t>(d.endColumn - 1))
              : findingEnd(line, column, rule);
      list.push_back(Json{
          {"range",
           {{"start",
             position(lineNumber, unitsBefore(line, column, job.encoding))},
            {"end",
             position(lineNumber, unitsBefore(line, end, job.encoding))}}},
          {"severity", severityOf(d.severity)},
          {"code", rule},
          {"source", "vorplex-lint"},
          {"message", d.message}});
    }
  }
  Json params{{"uri", job.uri}, {"diagnostics", std::move(list)}};
  if (!job.closed) params["version"] = job.version;
  return dumpJson(Json{{"jsonrpc", "2.0"},
                       {"method", "textDocument/publishDiagnostics"},
                       {"params", std::move(params)}});
}

}  // namespace vplsp
