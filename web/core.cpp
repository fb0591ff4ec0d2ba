#include "web/core.h"

#include <optional>

#include "common/output_file.h"
#include "lint/checker.h"
#include "lint/finding_sink.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"
#include "vorplex/outline.h"
#include "vorplex/svg_writer.h"

namespace vpweb {
namespace {

// The checker's findings, folded as the command line folds them: the
// checker hands them to `fold`, which keeps the shown ones in `list`.
struct Folding {
  vplint::FindingList list;
  vplint::Fold fold{&list, vplint::kDefaultMaxFindings, vplint::RuleSet()};

  Findings take() {
    Findings out;
    out.shown = std::move(list.findings);
    out.folded = fold.folded();
    return out;
  }
};

// The checker's findings for `bytes` read as `name`.
Findings findingsFor(std::string_view bytes, std::string_view name) {
  Folding folding;
  vplint::checkBytes(bytes, name, &folding.fold);
  return folding.take();
}

Fatal fatal(int64_t line, std::string message) {
  return Fatal{line, std::move(message)};
}

// Hands each outline to a first sink and, when given, a second.
class Both final : public vorplex::OutlineSink {
 public:
  Both(vorplex::OutlineSink* first, vorplex::OutlineSink* second)
      : first_(first), second_(second) {}
  void group(const vorplex::ColorGroups::Group& g) override {
    first_->group(g);
    if (second_) second_->group(g);
  }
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
// along when `withFindings`: the fatal message into `*fatalOut`, the
// checker's findings into `*findings`. True when the drawing was read
// completely into `*parsed`; then(watcher) runs on it before the checker's
// last step, and hands its trace to `watcher` too where that is not null,
// so that the checker need not trace the drawing again.
template <typename Then>
bool readOnce(std::string_view drawing, bool withFindings,
              vorplex::Drawing* parsed, Fatal* fatalOut, Findings* findings,
              Then&& then) {
  vorplex::LineReader lines;
  lines.openMemory(drawing);
  Folding folding;
  std::optional<vplint::DrawingCheck> check;
  if (withFindings) check.emplace(&folding.fold);
  std::string err;
  const vorplex::ReadResult result = vorplex::readDrawing(
      lines, check ? check->observer() : nullptr, parsed, &err);
  // The renderer's own fatal messages, as its main words them.
  switch (result) {
    case vorplex::ReadResult::kEmpty:
      *fatalOut = fatal(1, vorplex::kEmptyFileMessage);
      break;
    case vorplex::ReadResult::kBadHeader:
      *fatalOut = fatal(1, vorplex::kBadHeaderMessage);
      break;
    case vorplex::ReadResult::kLineTooLong:
    case vorplex::ReadResult::kReadFailed:
      // The line the reader could not read: the one after those it took.
      *fatalOut =
          fatal(lines.lineNumber() + 1, vorplex::kReadFailedMessage + err);
      break;
    case vorplex::ReadResult::kDone:
      then(check ? check->outlineWatcher(*parsed) : nullptr);
      break;
  }
  if (check) {
    check->finish(result, err, lines, parsed);
    *findings = folding.take();
  }
  return result == vorplex::ReadResult::kDone;
}

}  // namespace

Rendered render(std::string_view drawing, bool withFindings) {
  Rendered out;
  vorplex::Drawing parsed;
  out.ok = readOnce(drawing, withFindings, &parsed, &out.fatal, &out.findings,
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
  out.ok = readOnce(drawing, withFindings, &parsed, &out.fatal, &out.findings,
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
    out.fatal = fatal(0, svg2vorplex::kReadFailedMessage + err);
  }
  out.findings = findingsFor(svg, "document.svg");
  return out;
}

Findings check(std::string_view bytes, std::string_view name) {
  return findingsFor(bytes, name);
}

}  // namespace vpweb
