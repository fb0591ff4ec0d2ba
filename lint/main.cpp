// vorplex-lint: each file read as the programs read it, and every place
// where what it says and what they make of it part ways, one line each.
#include <string>
#include <vector>

#include "common/console.h"
#include "common/options.h"
#include "lint/checker.h"

namespace {

constexpr char kUsage[] = "Usage: vorplex-lint [--version] FILE...\n";

std::string count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "plan.vorplex: 3 warnings, 1 note", or "plan.vorplex: no findings".
std::string summaryLine(const std::string& file,
                        const std::vector<vplint::Diagnostic>& findings) {
  int64_t n[3] = {0, 0, 0};
  for (const vplint::Diagnostic& d : findings)
    ++n[static_cast<int>(d.severity)];
  std::string parts;
  const auto add = [&](int64_t k, const char* one, const char* many) {
    if (k == 0) return;
    if (!parts.empty()) parts += ", ";
    parts += count(k, one, many);
  };
  add(n[0], "error", "errors");
  add(n[1], "warning", "warnings");
  add(n[2], "note", "notes");
  return file + ": " + (parts.empty() ? "no findings" : parts) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  vp::initConsole();
  bool version = false;
  vp::Options options;
  options.addFlag("version", "Print the version and exit", &version);
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  const std::string_view program = argc > 0 ? argv[0] : "vorplex-lint";
  const vp::Options::Result parsed = options.parse(args);
  switch (parsed.outcome) {
    case vp::Options::Outcome::kHelp:
      vp::printOut(std::string(kUsage) +
                   "Checks drawings (.vorplex) and SVG documents (.svg) as "
                   "vorplex and svg2vorplex read them.\nEach finding: "
                   "FILE:LINE:COLUMN: SEVERITY: MESSAGE [RULE]\n" +
                   options.summary(program));
      vp::flushOut();
      return 0;
    case vp::Options::Outcome::kError:
      vp::printErr(parsed.error + "\n" + kUsage);
      return 2;
    case vp::Options::Outcome::kOk:
      break;
  }
  if (version) {
    vp::printOut("vorplex-lint " VP_VERSION "\n");
    vp::flushOut();
    return 0;
  }
  if (parsed.rest == args.size()) {
    vp::printErr(kUsage);
    return 2;
  }

  int status = 0;
  for (size_t i = parsed.rest; i < args.size(); ++i) {
    const std::string file(args[i]);
    std::vector<vplint::Diagnostic> findings;
    std::string err;
    if (!vplint::checkFile(file, &findings, &err)) {
      vp::printErr("vorplex-lint: " + err + "\n");
      status = 2;
      continue;
    }
    std::string out;
    for (const vplint::Diagnostic& d : findings) {
      out += vplint::formatDiagnostic(file, d);
      out += '\n';
      if (d.severity != vplint::Severity::kNote && status == 0) status = 1;
    }
    vp::printOut(out);
    vp::printErr(summaryLine(file, findings));
  }
  vp::flushOut();
  return status;
}
