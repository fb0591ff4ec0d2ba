/*
 * Runs one filter program from its command line: it parses the options, reads one input file or
 * standard input, runs the checker when asked, runs the filter, and writes the output to a file or
 * to standard output. The exit status is 0 on success and after help or version, 1 when reading,
 * checking, running or writing fails, and 2 on a usage error. The Filter supplies the program's
 * name, usage and summary texts, and its check and run functions.
 */
#include "filters/filter.h"

#include <string>
#include <vector>

#include "common/console.h"
#include "common/input_file.h"
#include "common/interrupt.h"
#include "common/limits.h"
#include "common/options.h"
#include "common/output_file.h"
#include "common/replace_file.h"

namespace vpfilter {
namespace {

// How standard input is named in the findings, as compilers name it.
constexpr char kStandardInputName[] = "<stdin>";

// Every severity except kNote counts as a finding and fails --check.
bool isFinding(const vplint::Diagnostic& d) {
  return d.severity != vplint::Severity::kNote;
}

// Every finding of `findings` (or only its errors), one line each.
std::string findingLines(const std::string& name,
                         const std::vector<vplint::Diagnostic>& findings,
                         bool errorsOnly) {
  // The result is empty when nothing qualifies, and runFilter relies on that to decide whether to
  // write its own message.
  std::string lines;
  for (const vplint::Diagnostic& d : findings) {
    if (errorsOnly && d.severity != vplint::Severity::kError) continue;
    lines += vplint::formatDiagnostic(name, d);
    lines += '\n';
  }
  return lines;
}

}  // namespace

int runFilter(const Filter& filter, int argc, char** argv) {
  vp::initConsole();
  vp::handleInterrupts();
  vp::handleSystemLimits(
      "Out of memory: the system refused to give the run more memory");
  std::string outFile;
  bool check = false;
  bool version = false;
  vp::Options options;
  options.addText("o", "Write the output to FILE (- for standard output)",
                  &outFile);
  options.addFlag("check", "Fail on the checker's errors and warnings",
                  &check);
  options.addFlag("version", "Print the version and exit", &version);
  // argv[0] is the program's name and is skipped; with argc 0 the list stays empty.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  const std::string usage = std::string(filter.usage) + "\n";
  const vp::Options::Result parsed = options.parse(args);
  switch (parsed.outcome) {
    case vp::Options::Outcome::kHelp:
      vp::printOut(usage + filter.summary + "\n" +
                   options.summary(filter.program));
      vp::flushOut();
      return 0;
    case vp::Options::Outcome::kError:
      vp::printErr(parsed.error + "\n" + usage);
      return 2;
    case vp::Options::Outcome::kOk:
      break;
  }
  if (version) {
    vp::printOut(std::string(filter.program) + " " VP_VERSION "\n");
    vp::flushOut();
    return 0;
  }
  // More than one argument left after the options is a usage error.
  if (args.size() - parsed.rest > 1) {
    vp::printErr(usage);
    return 2;
  }
  const std::string input =
      parsed.rest < args.size() ? std::string(args[parsed.rest]) : "-";
  const bool fromStandardInput = input == "-";
  const std::string name = fromStandardInput ? kStandardInputName : input;

  const std::string program = filter.program;
  std::string err;
  vp::FileBytes bytes;
  if (!(fromStandardInput ? vp::readStandardInput(&bytes, &err)
                          : vp::readWholeFile(input, &bytes, &err))) {
    vp::printErr(program + ": " + err + "\n");
    return 1;
  }
  if (check) {
    const std::vector<vplint::Diagnostic> findings = filter.check(bytes.view());
    vp::printErr(findingLines(name, findings, false));
    // All findings, notes included, are printed first; any non-note then ends the run with 1
    // before the filter runs.
    for (const vplint::Diagnostic& d : findings)
      if (isFinding(d)) return 1;
  }

  std::string output;
  vorplex::JobFailure failure;
  if (filter.run(bytes.view(), &output, &failure) != vorplex::JobEnd::kDone) {
    // Where the program fails the checker has its error, in its words.
    std::string lines =
        findingLines(name, filter.check(bytes.view()), /*errorsOnly=*/true);
    if (lines.empty())
      lines = name + ":" + std::to_string(failure.line) + ":" +
              (failure.line == 0 ? "0" : "1") + ": error: " +
              failure.message + "\n";
    vp::printErr(lines);
    return 1;
  }

  // An -o of "-", or none at all, means standard output; a file is replaced atomically with mode
  // 0666, so it is left writable.
  if (!outFile.empty() && outFile != "-") {
    if (!vp::writeFileAtomically(outFile, output, 0666, &err)) {
      vp::printErr(program + ": " + err + "\n");
      return 1;
    }
    return 0;
  }
  if (!vp::writeStandardOutput(output, &err)) {
    vp::printErr(program + ": " + err + "\n");
    return 1;
  }
  return 0;
}

}  // namespace vpfilter
