#include "lint/diagnostic.h"

namespace vplint {

std::string_view severityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  return "note";
}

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
  text += d.rule;
  text += ']';
  return text;
}

}  // namespace vplint
