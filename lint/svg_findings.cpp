#include "lint/svg_findings.h"

namespace vplint {

void findSvgFindings(std::string_view, std::vector<Diagnostic>*, Picture*) {}

}  // namespace vplint
