#include "web/core.h"

#include "common/output_file.h"
#include "lint/checker.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"
#include "vorplex/outline.h"
#include "vorplex/svg_writer.h"

namespace vpweb {
namespace {

void addFindings(const std::vector<vplint::Diagnostic>& diagnostics,
                 std::vector<Finding>* out) {
  for (const vplint::Diagnostic& d : diagnostics)
    out->push_back(Finding{d.line, d.column,
                           std::string(vplint::severityName(d.severity)),
                           d.message, d.rule});
}

Finding fatal(int64_t line, std::string message) {
  return Finding{line, line == 0 ? 0 : 1, "error", std::move(message),
                 "fatal"};
}

}  // namespace

Rendered render(std::string_view drawing, bool withFindings) {
  Rendered out;
  vorplex::LineReader lines;
  lines.openMemory(drawing);
  vorplex::Drawing parsed;
  std::string err;
  // The renderer's own fatal messages, as its main words them.
  switch (vorplex::readDrawing(lines, nullptr, &parsed, &err)) {
    case vorplex::ReadResult::kEmpty:
      out.findings.push_back(fatal(1, "File is empty!"));
      break;
    case vorplex::ReadResult::kBadHeader:
      out.findings.push_back(fatal(1, "Invalid file header!"));
      break;
    case vorplex::ReadResult::kLineTooLong:
    case vorplex::ReadResult::kReadFailed:
      // The line the reader could not read: the one after those it took.
      out.findings.push_back(
          fatal(lines.lineNumber() + 1, "Error reading file: " + err));
      break;
    case vorplex::ReadResult::kDone: {
      vp::OutputFile file(&out.svg);
      vorplex::OutlineCounter outlines;
      vorplex::writeDocument(parsed, &file, &outlines);
      file.finish(&err);  // in memory: always succeeds
      out.ok = true;
      out.width = parsed.width;
      out.height = parsed.height;
      out.shapes = static_cast<int64_t>(parsed.paths.size());
      out.polygons = outlines.polygons;
      out.curves = outlines.curves;
      break;
    }
  }
  if (withFindings) addFindings(vplint::checkDrawing(drawing), &out.findings);
  return out;
}

Imported importSvg(std::string_view svg) {
  Imported out;
  svg2vorplex::XmlTokens decoder;
  decoder.loadBytes(svg);
  std::string err;
  if (svg2vorplex::importDocument(&decoder, nullptr, &out.drawing, &err) ==
      svg2vorplex::ReadEnd::kRead) {
    out.ok = true;
  } else {
    out.drawing.clear();
    out.findings.push_back(fatal(0, "Failed to read SVG file: " + err));
  }
  addFindings(vplint::checkSvg(svg), &out.findings);
  return out;
}

std::vector<Finding> check(std::string_view bytes, std::string_view name) {
  std::vector<Finding> out;
  addFindings(vplint::checkBytes(bytes, name), &out);
  return out;
}

}  // namespace vpweb
