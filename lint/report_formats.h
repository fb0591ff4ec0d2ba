// The checker's findings written out for people and for tools: the source
// line with a caret under the finding, JSON Lines, and SARIF 2.1.0 (a log
// whose results are written one at a time, so nothing need be held). Each
// function gives text; printing is the caller's.
#ifndef VORPLEX_LINT_REPORT_FORMATS_H_
#define VORPLEX_LINT_REPORT_FORMATS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "lint/diagnostic.h"

namespace vplint {

// `text` as a JSON string, quotes included; bytes that are no valid UTF-8
// become U+FFFD as browsers decode them (one for each maximal run that
// could start a character), so the output is always valid JSON.
//   jsonString("a\"\tb") is "\"a\\\"\\tb\""
std::string jsonString(std::string_view text);

// One JSON object on one line, with a line end: file, line, column,
// endColumn (only where known), severity, rule, message.
std::string jsonFinding(std::string_view file, const Diagnostic& d);

// The object, with its line end, that stands for `count` folded findings
// of `id`: file, severity, rule, folded (the count) and the fold message.
std::string jsonFolded(std::string_view file, RuleId id, int64_t count);

// `line` (the source line, without its line end) and under it a caret at
// `column`, a tilde under each further byte up to `endColumn` (0: none),
// as compilers show theirs; two lines, each with its line end. A line of
// more than 160 bytes is shown in part, 160 bytes from 60 before the
// column, with "…" where it is cut. Tabs stay
// tabs in the caret line so that the caret stands under its byte, and a
// character of several bytes takes one place.
//   sourceExcerpt("VPCIRCLE 1, 2", 12, 14) is
//   "VPCIRCLE 1, 2\n           ^~\n"
std::string sourceExcerpt(std::string_view line, int64_t column,
                          int64_t endColumn);

// A SARIF log in three parts: sarifBegin(), then sarifResult() for each
// finding (`first` for the first one: no comma before it), then
// sarifEnd() with the fold messages as the run's notifications (each
// already a JSON object; may be empty) and whether every file could be
// read.
std::string sarifBegin(std::string_view version);
std::string sarifResult(std::string_view file, const Diagnostic& d, bool first);
std::string sarifNotification(std::string_view file, RuleId id, int64_t count);
std::string sarifEnd(std::string_view notifications, bool allRead);

// `path` as a relative URI reference: each byte other than letters,
// digits, "-._~/" percent-encoded.
//   uriReference("my plans/a b.svg") is "my%20plans/a%20b.svg"
std::string uriReference(std::string_view path);

}  // namespace vplint

#endif  // VORPLEX_LINT_REPORT_FORMATS_H_
