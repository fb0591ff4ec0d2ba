/*
 * makeDiagnostic takes the severity from the rule's entry. formatDiagnostic prints the finding as
 * FILE:LINE:COLUMN: SEVERITY: MESSAGE [RULE].
 */
#include "lint/diagnostic.h"

#include <utility>

namespace vplint {

Diagnostic makeDiagnostic(RuleId id, int64_t line, int64_t column,
                          int64_t endColumn, std::string message) {
  return Diagnostic{
      line, column, endColumn, rule(id).severity, id, std::move(message)};
}

// endColumn is never printed, and the file name is written exactly as given, spaces included.
std::string formatDiagnostic(std::string_view file, const Diagnostic& d) {
  std::string text(file);
  text += ':';
  text += std::to_string(d.line);
  text += ':';
  text += std::to_string(d.column);
  text += ": ";
  text += severityName(d.severity);
  text += ": ";
  text += d.message;
  text += " [";
  text += rule(d.rule).name;
  text += ']';
  return text;
}

}  // namespace vplint
