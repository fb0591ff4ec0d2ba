// One finding of the checker: where in the file, how grave, what, and the
// rule that found it, printed as compilers print theirs so that editors and
// CI read it unchanged. The one record of a finding that every front (the
// command line, the playground, the library, the language server) uses.
#ifndef VORPLEX_LINT_DIAGNOSTIC_H_
#define VORPLEX_LINT_DIAGNOSTIC_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "lint/rules.h"

namespace vplint {

struct Diagnostic {
  int64_t line;       // from 1
  int64_t column;     // in bytes, from 1
  int64_t endColumn;  // one past the last byte it names; 0 when not known
  Severity severity;  // the rule's
  RuleId rule;
  std::string message;  // one line, no line end
};

// The finding of `id` at `line`:`column` (to `endColumn`, 0 when not
// known), with the rule's severity.
Diagnostic makeDiagnostic(RuleId id, int64_t line, int64_t column,
                          int64_t endColumn, std::string message);

// "FILE:LINE:COLUMN: SEVERITY: MESSAGE [RULE]", without a line end.
//   formatDiagnostic("a.vorplex", makeDiagnostic(kReadAsZero, 3, 12, 0, "m"))
//   is "a.vorplex:3:12: warning: m [read-as-zero]"
std::string formatDiagnostic(std::string_view file, const Diagnostic& d);

}  // namespace vplint

#endif  // VORPLEX_LINT_DIAGNOSTIC_H_
