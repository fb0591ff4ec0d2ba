// The checker's findings for one version of a document, as the protocol's
// publishDiagnostics notification: rules the user turned off left out,
// byte columns turned into the client's units.
#ifndef VORPLEX_LSP_DIAGNOSTICS_H_
#define VORPLEX_LSP_DIAGNOSTICS_H_

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "lsp/positions.h"

namespace vplsp {

// One document to check, as it stood when the job was made.
struct CheckJob {
  std::string uri;
  int64_t version = 0;
  bool svg = false;     // read as an SVG document, else as a drawing
  bool closed = false;  // the document was closed: its findings are cleared
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const std::set<std::string>> disabled;  // rule names
  Encoding encoding = Encoding::kUtf16;
};

// The notification's JSON text for `job`: every finding the checker makes
// of the text, but those of disabled rules; none for a closed document.
std::string publishDiagnostics(const CheckJob& job);

// Where a finding of `rule` at byte `column` (from 0) of `line` ends. A
// finding on a value (a number, a keyword) covers that value, up to a
// comma, "..", or white space; any other covers the rest of the line but
// its trailing white space. At least one byte long where the line has one.
//   findingEnd("10,2x,30,40", 3, "read-as-zero") is 5
size_t findingEnd(std::string_view line, size_t column, std::string_view rule);

}  // namespace vplsp

#endif  // VORPLEX_LSP_DIAGNOSTICS_H_
