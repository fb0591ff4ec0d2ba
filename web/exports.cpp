// The C functions that web/src/vorplex.js calls in the WebAssembly module.
// Each call returns a result that JavaScript reads through the accessors
// below and then frees; input bytes are copied into the module's memory by
// the caller, which also frees them.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "lint/report_formats.h"
#include "svg2vorplex/translate.h"
#include "vorplex/drawing_reader.h"
#include "web/core.h"

namespace {

// A call's outcome as the module hands it over: the output bytes, and the
// findings as the checker's JSON Lines (vorplex-lint --format=json): the
// program's fatal message first (rule "fatal"), then each finding shown,
// then each fold.
struct Result {
  bool ok = false;
  std::string output;
  std::string findings;
  // width, height, shapes, polygons, curves; for a scene, the size of
  // its operations in the output (its captions' bytes follow them)
  double numbers[6] = {};
};

void putBytes(std::string* out, const void* data, size_t size) {
  out->append(static_cast<const char*>(data), size);
}

std::string findingLines(const vpweb::Fatal& fatal,
                         const vpweb::Findings& findings) {
  std::string out;
  if (!fatal.message.empty())
    out += "{\"line\": " + std::to_string(fatal.line) +
           ", \"column\": " + (fatal.line == 0 ? "0" : "1") +
           ", \"severity\": \"error\", \"rule\": \"fatal\", \"message\": " +
           vplint::jsonString(fatal.message) + "}\n";
  for (const vplint::Diagnostic& d : findings.shown)
    out += vplint::jsonFinding("", d);
  for (const vplint::Fold::Folded& f : findings.folded)
    out += vplint::jsonFolded("", f.rule, f.count);
  return out;
}

std::string_view bytes(const char* data, size_t size) {
  return size == 0 ? std::string_view() : std::string_view(data, size);
}

}  // namespace

extern "C" {

Result* vpw_render(const char* data, size_t size, int withFindings) {
  vpweb::Rendered rendered =
      vpweb::render(bytes(data, size), withFindings != 0);
  auto* result = new Result;
  result->ok = rendered.ok;
  result->output = std::move(rendered.svg);
  result->findings = findingLines(rendered.fatal, rendered.findings);
  const double numbers[5] = {static_cast<double>(rendered.width),
                             static_cast<double>(rendered.height),
                             static_cast<double>(rendered.shapes),
                             static_cast<double>(rendered.polygons),
                             static_cast<double>(rendered.curves)};
  std::memcpy(result->numbers, numbers, sizeof numbers);
  return result;
}

Result* vpw_draw(const char* data, size_t size, int withFindings) {
  vpweb::Drawn drawn = vpweb::draw(bytes(data, size), withFindings != 0);
  auto* result = new Result;
  result->ok = drawn.ok;
  const std::vector<double>& ops = drawn.scene.ops;
  putBytes(&result->output, ops.data(), ops.size() * sizeof(double));
  result->output += drawn.scene.texts;
  result->findings = findingLines(drawn.fatal, drawn.findings);
  const double numbers[6] = {
      static_cast<double>(drawn.width), static_cast<double>(drawn.height),
      static_cast<double>(drawn.scene.shapes),
      static_cast<double>(drawn.scene.polygons),
      static_cast<double>(drawn.scene.curves),
      static_cast<double>(ops.size() * sizeof(double))};
  std::memcpy(result->numbers, numbers, sizeof numbers);
  return result;
}

Result* vpw_import(const char* data, size_t size) {
  vpweb::Imported imported = vpweb::importSvg(bytes(data, size));
  auto* result = new Result;
  result->ok = imported.ok;
  result->output = std::move(imported.drawing);
  result->findings = findingLines(imported.fatal, imported.findings);
  return result;
}

Result* vpw_check(const char* data, size_t size, const char* name,
                  size_t nameSize) {
  auto* result = new Result;
  result->ok = true;
  result->findings = findingLines(
      vpweb::Fatal{}, vpweb::check(bytes(data, size), bytes(name, nameSize)));
  return result;
}

// The drawing format's words and the imported elements, as the readers
// have them, for the page's highlighting, and the checker's rules: one JSON
// object as the output.
Result* vpw_vocabulary() {
  const auto list = [](const auto& words, auto text) {
    std::string out = "[";
    for (const auto& w : words)
      out += (out.size() > 1 ? ", " : "") + vplint::jsonString(text(w));
    return out + "]";
  };
  const auto same = [](std::string_view w) { return w; };
  auto* result = new Result;
  result->ok = true;
  result->output =
      "{\"headers\": " +
      list(std::initializer_list<std::string_view>{vorplex::kHeaderV2,
                                                   vorplex::kHeaderV1},
           same) +
      ", \"endMarker\": " + vplint::jsonString(vorplex::kEndMarker) +
      ", \"keywords\": " +
      list(vorplex::kKeywords,
           [](const vorplex::Keyword& k) { return k.text; }) +
      ", \"importedElements\": " + list(svg2vorplex::kImportedElements, same);
  // The checker's rules: name, severity and summary of each row.
  result->output += ", \"rules\": [";
  for (size_t i = 0; i < vplint::kRuleCount; ++i) {
    const vplint::Rule& r = vplint::kRules[i];
    result->output += std::string(i == 0 ? "" : ", ") +
                      "{\"name\": " + vplint::jsonString(r.name) +
                      ", \"severity\": " +
                      vplint::jsonString(vplint::severityName(r.severity)) +
                      ", \"summary\": " + vplint::jsonString(r.summary) + "}";
  }
  result->output += "]}";
  return result;
}

int vpw_ok(const Result* r) { return r->ok ? 1 : 0; }
const char* vpw_output(const Result* r) { return r->output.data(); }
size_t vpw_output_size(const Result* r) { return r->output.size(); }
const char* vpw_findings(const Result* r) { return r->findings.data(); }
size_t vpw_findings_size(const Result* r) { return r->findings.size(); }
const double* vpw_numbers(const Result* r) { return r->numbers; }
void vpw_free(Result* r) { delete r; }

void* vpw_alloc(size_t size) { return new char[size == 0 ? 1 : size]; }
void vpw_release(void* bytes) { delete[] static_cast<char*>(bytes); }

}  // extern "C"
