#include "web/core.h"

#include <optional>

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

// Hands each outline to a first sink and, when given, a second.
class Both final : public vorplex::OutlineSink {
 public:
  Both(vorplex::OutlineSink* first, vorplex::OutlineSink* second)
      : first_(first), second_(second) {}
  void polygon(const vorplex::Point (&c)[4], vorplex::Rgb color) override {
    first_->polygon(c, color);
    if (second_) second_->polygon(c, color);
  }
  void curve(vorplex::Point start, vorplex::Point end, int64_t strength,
             vorplex::Rgb color) override {
    first_->curve(start, end, strength, color);
    if (second_) second_->curve(start, end, strength, color);
  }

 private:
  vorplex::OutlineSink* first_;
  vorplex::OutlineSink* second_;
};

// One reading of `drawing` by the renderer's reader, the checker riding
// along when `withFindings`: the fatal message first, then the checker's
// findings. True when the drawing was read completely into `*parsed`;
// then(watcher) runs on it before the checker's last step, and hands its
// trace to `watcher` too where that is not null, so that the checker need
// not trace the drawing again.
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
    case vorplex::ReadResult::kLineTooLong:
    case vorplex::ReadResult::kReadFailed:
      // The line the reader could not read: the one after those it took.
      findings->push_back(
          fatal(lines.lineNumber() + 1, "Error reading file: " + err));
      break;
    case vorplex::ReadResult::kDone:
      then(check ? check->outlineWatcher(*parsed) : nullptr);
      break;
  }
  if (check) addFindings(check->finish(result, err, lines, parsed), findings);
  return result == vorplex::ReadResult::kDone;
}

}  // namespace

Rendered render(std::string_view drawing, bool withFindings) {
  Rendered out;
  vorplex::Drawing parsed;
  out.ok = readOnce(drawing, withFindings, &parsed, &out.findings,
                    [&](vorplex::OutlineSink* watcher) {
    vp::OutputFile file(&out.svg);
    vorplex::OutlineCounter counter;
    Both outlines(&counter, watcher);
    vorplex::writeDocument(parsed, &file, &outlines);
    std::string err;
    file.finish(&err);  // in memory: always succeeds
    out.width = parsed.width;
    out.height = parsed.height;
    out.shapes = static_cast<int64_t>(parsed.paths.size());
    out.polygons = counter.polygons;
    out.curves = counter.curves;
  });
  return out;
}

Drawn draw(std::string_view drawing, bool withFindings) {
  Drawn out;
  vorplex::Drawing parsed;
  out.ok = readOnce(drawing, withFindings, &parsed, &out.findings,
                    [&](vorplex::OutlineSink* watcher) {
    buildScene(parsed, &out.scene, watcher);
    out.width = parsed.width;
    out.height = parsed.height;
  });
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
