#include "web/core.h"

#include <cstring>
#include <optional>

#include "common/output_file.h"
#include "lint/checker.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"
#include "vorplex/svg_writer.h"

namespace vpweb {
namespace {

// The line the reader could not read: the one after every line it took in.
int64_t unreadableLine(std::string_view drawing) {
  vorplex::LineReader lines;
  lines.openMemory(drawing);
  std::string_view line;
  std::string ignored;
  int64_t number = 1;
  while (lines.next(&line, &ignored) == vorplex::LineReader::Result::kLine)
    ++number;
  return number;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Counts the outlines of a document the writer made: one element a line,
// each line starting with its tag (a caption holds no line feed).
void countOutlines(std::string_view svg, Rendered* out) {
  for (size_t at = 0; at < svg.size();) {
    size_t end = svg.find('\n', at);
    if (end == std::string_view::npos) end = svg.size();
    const std::string_view line = svg.substr(at, end - at);
    if (startsWith(line, "<polygon "))
      ++out->polygons;
    else if (startsWith(line, "<path "))
      ++out->curves;
    at = end + 1;
  }
}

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

namespace {

// One reading of `drawing` by the renderer's reader, the checker riding
// along when `withFindings`: the fatal message first, then the checker's
// findings. True when the drawing was read completely into `*parsed`;
// `then` runs on it before the checker's last step, which traces it again.
template <typename Then>
bool readOnce(std::string_view drawing, bool withFindings,
              vorplex::Drawing* parsed, std::vector<Finding>* findings,
              Then&& then) {
  vorplex::LineReader lines;
  lines.openMemory(drawing);
  std::optional<vplint::DrawingCheck> check;
  if (withFindings) check.emplace();
  std::string err;
  const vorplex::ReadResult result = vorplex::readDrawing(
      lines, check ? check->observer() : nullptr, parsed, &err);
  // The renderer's own fatal messages, as its main words them.
  switch (result) {
    case vorplex::ReadResult::kEmpty:
      findings->push_back(fatal(1, "File is empty!"));
      break;
    case vorplex::ReadResult::kBadHeader:
      findings->push_back(fatal(1, "Invalid file header!"));
      break;
    case vorplex::ReadResult::kReadFailed:
      findings->push_back(
          fatal(unreadableLine(drawing), "Error reading file: " + err));
      break;
    case vorplex::ReadResult::kDone:
      then();
      break;
  }
  if (check) addFindings(check->finish(result, err, lines, parsed), findings);
  return result == vorplex::ReadResult::kDone;
}

}  // namespace

Rendered render(std::string_view drawing, bool withFindings) {
  Rendered out;
  vorplex::Drawing parsed;
  out.ok = readOnce(drawing, withFindings, &parsed, &out.findings, [&] {
    vp::OutputFile file(&out.svg);
    vorplex::writeDocument(parsed, &file);
    std::string err;
    file.finish(&err);  // in memory: always succeeds
    out.width = parsed.width;
    out.height = parsed.height;
    out.shapes = static_cast<int64_t>(parsed.paths.size());
    countOutlines(out.svg, &out);
  });
  return out;
}

Drawn draw(std::string_view drawing, bool withFindings) {
  Drawn out;
  vorplex::Drawing parsed;
  out.ok = readOnce(drawing, withFindings, &parsed, &out.findings, [&] {
    buildScene(parsed, &out.scene);
    out.width = parsed.width;
    out.height = parsed.height;
  });
  return out;
}

Imported importSvg(std::string_view svg) {
  Imported out;
  svg2vorplex::XmlTokens decoder;
  // As the importer reads a file: into the reader's room, one byte spare.
  char* room = decoder.room(svg.size() + 1);
  if (!svg.empty()) std::memcpy(room, svg.data(), svg.size());
  std::string err;
  if (svg2vorplex::importDocument(&decoder, svg.size(), nullptr, &out.drawing,
                                  &err)) {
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
