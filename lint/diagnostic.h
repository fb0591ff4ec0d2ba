// One finding of the checker: where in the file, how grave, what, and the
// short stable name of the rule, printed as compilers print theirs so that
// editors and CI read it unchanged.
#ifndef VORPLEX_LINT_DIAGNOSTIC_H_
#define VORPLEX_LINT_DIAGNOSTIC_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vplint {

enum class Severity {
  kError,    // the program fails or stops reading there
  kWarning,  // the file says something the result does not show
  kNote,     // legal, but a surprise to many
};

// "error", "warning" or "note".
std::string_view severityName(Severity severity);

struct Diagnostic {
  int64_t line;    // from 1
  int64_t column;  // in bytes, from 1
  Severity severity;
  std::string message;  // one line, no line end
  std::string rule;     // e.g. "field-count"
};

// "FILE:LINE:COLUMN: SEVERITY: MESSAGE [RULE]", without a line end.
//   formatDiagnostic("a.vorplex", {3, 12, kWarning, "m", "read-as-zero"})
//   is "a.vorplex:3:12: warning: m [read-as-zero]"
std::string formatDiagnostic(std::string_view file, const Diagnostic& d);

}  // namespace vplint

#endif  // VORPLEX_LINT_DIAGNOSTIC_H_
