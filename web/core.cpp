#include "web/core.h"

#include <cstring>

#include "common/output_file.h"
#include "lint/checker.h"
#include "lint/finding_sink.h"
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

// The checker's findings for `bytes` read as `name`, folded as the
// command line folds them.
Findings findingsFor(std::string_view bytes, std::string_view name) {
  Findings out;
  vplint::FindingList list;
  vplint::Fold fold(&list, vplint::kDefaultMaxFindings, vplint::RuleSet());
  vplint::checkBytes(bytes, name, &fold);
  out.shown = std::move(list.findings);
  out.folded = fold.folded();
  return out;
}

Fatal fatal(int64_t line, std::string message) {
  return Fatal{line, std::move(message)};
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
      out.fatal = fatal(1, vorplex::kEmptyFileMessage);
      break;
    case vorplex::ReadResult::kBadHeader:
      out.fatal = fatal(1, vorplex::kBadHeaderMessage);
      break;
    case vorplex::ReadResult::kReadFailed:
      out.fatal =
          fatal(unreadableLine(drawing), vorplex::kReadFailedMessage + err);
      break;
    case vorplex::ReadResult::kDone: {
      vp::OutputFile file(&out.svg);
      vorplex::writeDocument(parsed, &file);
      file.finish(&err);  // in memory: always succeeds
      out.ok = true;
      out.width = parsed.width;
      out.height = parsed.height;
      out.shapes = static_cast<int64_t>(parsed.paths.size());
      countOutlines(out.svg, &out);
      break;
    }
  }
  if (withFindings) out.findings = findingsFor(drawing, "drawing.vorplex");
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
    out.fatal = fatal(0, svg2vorplex::kReadFailedMessage + err);
  }
  out.findings = findingsFor(svg, "document.svg");
  return out;
}

Findings check(std::string_view bytes, std::string_view name) {
  return findingsFor(bytes, name);
}

}  // namespace vpweb
