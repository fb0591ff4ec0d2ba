// vorplex-lint: each file read as the programs read it, and every place
// where what it says and what they make of it part ways, one line each,
// printed as the file is read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/decimal.h"
#include "common/input_file.h"
#include "common/options.h"
#include "lint/checker.h"
#include "lint/fold.h"
#include "lint/report_formats.h"

namespace {

// Printed on standard error after an option error or when no file is named, and at the head of
// --help's text.
constexpr char kUsage[] = "Usage: vorplex-lint [OPTION]... FILE...\n";

// The output form; gcc is the one used when --format is not given.
enum class Format { kGcc, kJson, kSarif };

// Filled by readSettings from the option texts, then by main for showSource and stdinName; read by
// Printer and Fold for each file.
struct Settings {
  Format format = Format::kGcc;
  // Per rule and file, handed to Fold; readSettings replaces this with 0 for json and sarif unless
  // --max-findings is given.
  int64_t maxFindings = vplint::kDefaultMaxFindings;  // 0: all
  vplint::RuleSet rules;
  bool showSource = false;
  // When true, any warning makes the exit status 1; errors always do.
  bool warningsFail = true;
  // The name standard input is reported under, whose extension also decides whether it is read as
  // SVG.
  std::string stdinName = "-";
};

// The plural for every count but 1, so 3 gives "3 warnings" and 1 gives "1 warning"; the number
// goes through groupedNumber.
std::string count(int64_t n, const char* one, const char* many) {
  return vplint::groupedNumber(n) + " " + (n == 1 ? one : many);
}

// "plan.vorplex: 3 warnings, 1 note", or "plan.vorplex: no findings".
std::string summaryLine(const std::string& file, const vplint::Fold& fold) {
  std::string parts;
  // Adds a severity only when its count is above zero, so a file with only notes reads "1 note"
  // without a stray comma; errors, warnings and notes come in that order.
  const auto add = [&](vplint::Severity s, const char* one, const char* many) {
    const int64_t k = fold.count(s);
    if (k == 0) return;
    if (!parts.empty()) parts += ", ";
    parts += count(k, one, many);
  };
  add(vplint::Severity::kError, "error", "errors");
  add(vplint::Severity::kWarning, "warning", "warnings");
  add(vplint::Severity::kNote, "note", "notes");
  return file + ": " + (parts.empty() ? "no findings" : parts) + "\n";
}

// The lines of a file held whole, met in increasing order (as findings
// come): each is found by going on from the last.
class SourceLines {
 public:
  // Keeps only a view of the bytes, so they must outlive it; in main they are that loop pass's
  // input or whole. For a file read without --show-source the view is empty and line() gives empty
  // lines.
  SourceLines(std::string_view bytes, bool svg) : bytes_(bytes), svg_(svg) {}

  // Line `number` (from 1) without its line end; empty past the end.
  std::string_view line(int64_t number) {
    // Asked for an earlier line, the scan starts again from the top: still correct, only slower.
    if (number < lineNumber_) {
      lineNumber_ = 1;
      start_ = 0;
    }
    while (lineNumber_ < number && start_ < bytes_.size()) {
      start_ = lineEnd(start_).second;
      ++lineNumber_;
    }
    if (start_ >= bytes_.size()) return {};
    return bytes_.substr(start_, lineEnd(start_).first - start_);
  }

 private:
  // Where the line from `from` ends, and where the next one begins. A
  // drawing's lines end at a line feed (a carriage return before it is
  // part of the end); an SVG's also at a carriage return alone, as XML
  // counts them.
  std::pair<size_t, size_t> lineEnd(size_t from) const {
    const size_t at = bytes_.find_first_of(svg_ ? "\r\n" : "\n", from);
    if (at == std::string_view::npos) return {bytes_.size(), bytes_.size()};
    if (bytes_[at] == '\r') {
      const bool crlf = at + 1 < bytes_.size() && bytes_[at + 1] == '\n';
      return {at, at + (crlf ? 2 : 1)};
    }
    // at > from keeps a line that is just "\n" from looking back before its own start; for
    // "ab\r\n" in a drawing this gives {2, 4}.
    const bool cr = at > from && bytes_[at - 1] == '\r';
    return {cr ? at - 1 : at, at + 1};
  }

  std::string_view bytes_;
  bool svg_;
  int64_t lineNumber_ = 1;
  size_t start_ = 0;
};

// Prints each finding of one file as it comes, in the chosen form.
class Printer final : public vplint::FindingSink {
 public:
  // Holds file and settings by reference and source and firstResult by pointer; all must outlive
  // it. firstResult is one flag for the whole run, shared by each file's Printer, so the SARIF
  // results array gets commas between results of different files too.
  Printer(const std::string& file, const Settings& settings,
          SourceLines* source, bool* firstResult)
      : file_(file),
        settings_(settings),
        source_(source),
        firstResult_(firstResult) {}

  void add(vplint::Diagnostic d) override {
    switch (settings_.format) {
      // One gcc-form line, then, with --show-source, the finding's line and its caret marks from
      // the file's bytes.
      case Format::kGcc: {
        std::string text = vplint::formatDiagnostic(file_, d) + "\n";
        if (source_ != nullptr)
          text += vplint::sourceExcerpt(source_->line(d.line), d.column,
                                        d.endColumn);
        vp::printOut(text);
        break;
      }
      case Format::kJson:
        vp::printOut(vplint::jsonFinding(file_, d));
        break;
      case Format::kSarif:
        // Only the run's first result goes in without a leading comma; the flag then stays false
        // for every later result and file.
        vp::printOut(vplint::sarifResult(file_, d, *firstResult_));
        *firstResult_ = false;
        break;
    }
  }

 private:
  const std::string& file_;
  const Settings& settings_;
  SourceLines* source_;
  bool* firstResult_;
};

// The fold lines of one file: printed behind its findings, or (for SARIF)
// kept for the log's end.
void printFolds(const std::string& file, const vplint::Fold& fold,
                Format format, std::string* notifications) {
  // Each rule Fold held back, with how many; for SARIF they are joined with ", " into one list
  // that sarifEnd writes once, after all files.
  for (const vplint::Fold::Folded& f : fold.folded()) {
    switch (format) {
      case Format::kGcc:
        vp::printOut(file + ": " + vplint::foldMessage(f.rule, f.count) + "\n");
        break;
      case Format::kJson:
        vp::printOut(vplint::jsonFolded(file, f.rule, f.count));
        break;
      case Format::kSarif:
        if (!notifications->empty()) *notifications += ", ";
        *notifications += vplint::sarifNotification(file, f.rule, f.count);
        break;
    }
  }
}

// Reads the options' texts into `*settings`; false, with `*err`, for a
// value that is none of the option's.
bool readSettings(const std::string& format, const std::string& maxFindings,
                  bool all, const std::string& enable,
                  const std::string& disable, const std::string& failOn,
                  Settings* settings, std::string* err) {
  // An empty text is the option not given.
  if (format == "gcc" || format.empty()) {
    settings->format = Format::kGcc;
  } else if (format == "json") {
    settings->format = Format::kJson;
  } else if (format == "sarif") {
    settings->format = Format::kSarif;
  } else {
    *err = "--format takes gcc, json or sarif, not `" + format + "`";
    return false;
  }
  // Tools read every finding; people get the brief report.
  settings->maxFindings =
      settings->format == Format::kGcc ? vplint::kDefaultMaxFindings : 0;
  if (!maxFindings.empty()) {
    const vp::Decimal n = vp::parseDecimal(maxFindings);
    // Rejects text parseDecimal cannot read and negative counts; 0 stays allowed, meaning all.
    if (!n.ok || n.value < 0) {
      *err =
          "--max-findings takes a count, 0 or more, not `" + maxFindings + "`";
      return false;
    }
    settings->maxFindings = n.value;
  }
  if (all) settings->maxFindings = 0;
  if (!enable.empty()) {
    // --enable starts from no rule on, then turns on the ones listed; without it the RuleSet keeps
    // its defaults.
    for (bool& on : settings->rules.on) on = false;
    if (!vplint::applyRuleList(enable, true, &settings->rules, err)) {
      *err = "--enable: " + *err;
      return false;
    }
  }
  // --disable is applied after --enable, so a rule named in both ends up off.
  if (!vplint::applyRuleList(disable, false, &settings->rules, err)) {
    *err = "--disable: " + *err;
    return false;
  }
  // Only these two words are accepted; warning is the default, so by default warnings fail the
  // run.
  if (failOn == "warning" || failOn.empty()) {
    settings->warningsFail = true;
  } else if (failOn == "error") {
    settings->warningsFail = false;
  } else {
    *err = "--fail-on takes error or warning, not `" + failOn + "`";
    return false;
  }
  return true;
}

// "name<TAB>severity<TAB>summary" for each rule, in the table's order.
std::string ruleList() {
  std::string out;
  for (const vplint::Rule& r : vplint::kRules)
    out += std::string(r.name) + "\t" +
           std::string(vplint::severityName(r.severity)) + "\t" +
           std::string(r.summary) + "\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  vp::initConsole();
  bool version = false, all = false, showSource = false, listRules = false;
  std::string format, maxFindings, enable, disable, failOn, stdinName;
  vp::Options options;
  options.addFlag("version", "Print the version and exit", &version);
  options.addText("format", "How findings are written: gcc, json or sarif",
                  &format);
  options.addText("max-findings",
                  "Show at most this many findings of a rule in a file, 0 "
                  "for all (gcc: 5, json and sarif: all)",
                  &maxFindings);
  options.addFlag("all", "Show every finding, as --max-findings=0", &all);
  options.addText("enable", "Check only these rules (comma-separated)",
                  &enable);
  options.addText("disable", "Do not check these rules (comma-separated)",
                  &disable);
  options.addText("fail-on",
                  "The least severity that fails the status: warning or "
                  "error",
                  &failOn);
  options.addFlag("show-source",
                  "Show each finding's line with a caret under its column",
                  &showSource);
  options.addText("stdin-name",
                  "The name standard input (-) is reported and read as",
                  &stdinName);
  options.addFlag("list-rules", "Print the rules and exit", &listRules);
  // Skips argv[0], the program's name; with argc 0 the list is empty rather than starting past the
  // end.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  const std::string_view program = argc > 0 ? argv[0] : "vorplex-lint";
  const vp::Options::Result parsed = options.parse(args);
  // --help prints and exits 0, a bad option exits 2 with the usage, and only a clean parse goes
  // on.
  switch (parsed.outcome) {
    case vp::Options::Outcome::kHelp:
      vp::printOut(std::string(kUsage) +
                   "Checks drawings (.vorplex) and SVG documents (.svg) as "
                   "vorplex and svg2vorplex read them; - is standard input.\n"
                   "Each finding: FILE:LINE:COLUMN: SEVERITY: MESSAGE "
                   "[RULE]\n" +
                   options.summary(program));
      vp::flushOut();
      return 0;
    case vp::Options::Outcome::kError:
      vp::printErr(parsed.error + "\n" + kUsage);
      return 2;
    case vp::Options::Outcome::kOk:
      break;
  }
  std::string err;
  // Either flag answers before readSettings runs, so other option values go unchecked; with both,
  // only the version is printed. A failed write of that text exits 2.
  if (version || listRules) {
    vp::printOut(version ? "vorplex-lint " VP_VERSION "\n" : ruleList());
    if (!vp::outputWritten(&err)) {
      vp::printErr("vorplex-lint: " + err + "\n");
      return 2;
    }
    return 0;
  }
  Settings settings;
  // A bad value of --format, --max-findings, --enable, --disable or --fail-on exits 2 before any
  // file is read.
  if (!readSettings(format, maxFindings, all, enable, disable, failOn,
                    &settings, &err)) {
    vp::printErr("vorplex-lint: " + err + "\n" + kUsage);
    return 2;
  }
  // --show-source only takes effect for gcc output; for json or sarif it is dropped without a
  // message.
  settings.showSource = showSource && settings.format == Format::kGcc;
  if (!stdinName.empty()) settings.stdinName = stdinName;
  // parsed.rest indexes the first argument that is no option; equal to the size means no file was
  // named.
  if (parsed.rest == args.size()) {
    vp::printErr(kUsage);
    return 2;
  }

  // 0: no failing finding; 1: some file had an error, or a warning while warningsFail; 2: a file
  // could not be read or checked. A 2 is never lowered and 1 is set only over 0, so 2 wins.
  int status = 0;
  bool allRead = true;
  bool firstResult = true;
  std::string notifications;
  // The SARIF header goes out once, before any file, even if no file can be read, so sarifEnd
  // always has a log to close.
  if (settings.format == Format::kSarif)
    vp::printOut(vplint::sarifBegin(VP_VERSION));
  for (size_t i = parsed.rest; i < args.size(); ++i) {
    // Each "-" stands for standard input, reported under stdinName.
    const bool fromStdin = args[i] == "-";
    const std::string file(fromStdin ? settings.stdinName : args[i]);
    // Decided by the reported name, so for standard input --stdin-name chooses SVG or drawing
    // reading.
    const bool svg = vplint::isSvgName(file);
    std::string input;  // standard input's bytes, or the file's for its lines
    vp::FileBytes whole;
    // Stays empty for a named file unless --show-source is on: the checker reads such a file
    // itself through checkFile.
    std::string_view bytes;
    bool read = true;
    if (fromStdin) {
      read = vp::readStandardInput(&input, &err);
      bytes = input;
    } else {
      // A named file first passes refuseSpecialFile; a false from it, or from the whole read that
      // follows, is handled as a failed read.
      read = vp::refuseSpecialFile(file, &err);
      if (read && settings.showSource) {
        read = vp::readWholeFile(file, &whole, &err);
        bytes = whole.view();
      }
    }
    // A file that cannot be read gets no findings and no summary line; status goes to 2 and later
    // files are still checked.
    if (!read) {
      vp::printErr("vorplex-lint: " + err + "\n");
      status = 2;
      allRead = false;
      continue;
    }
    SourceLines source(bytes, svg);
    Printer printer(file, settings, settings.showSource ? &source : nullptr,
                    &firstResult);
    // Fold sits between the checker and the printer with the per-rule limit and the rule set; its
    // counts per severity and its folded rules are read after the check.
    vplint::Fold fold(&printer, settings.maxFindings, settings.rules);
    if (fromStdin) {
      // Standard input is checked from the bytes already read, since it cannot be read a second
      // time.
      vplint::checkBytes(bytes, file, &fold);
    } else if (!vplint::checkFile(file, &fold, &err)) {
      vp::printErr("vorplex-lint: " + err + "\n");
      status = 2;
      allRead = false;
      continue;
    }
    printFolds(file, fold, settings.format, &notifications);
    // Flushed before the summary, so the two streams keep their order.
    if (!vp::outputWritten(&err)) {
      vp::printErr("vorplex-lint: " + err + "\n");
      // A write failure stops the whole run at once: no further file and no SARIF end.
      return 2;
    }
    // The summary goes to standard error, once per file that was checked.
    vp::printErr(summaryLine(file, fold));
    // Errors always fail; warnings only when warningsFail, so with --fail-on=error a file with 3
    // warnings and no error leaves status 0.
    const bool failed =
        fold.count(vplint::Severity::kError) > 0 ||
        (settings.warningsFail && fold.count(vplint::Severity::kWarning) > 0);
    if (failed && status == 0) status = 1;
  }
  // Closes the results array and adds the folded notifications; allRead false marks the run as not
  // successful.
  if (settings.format == Format::kSarif)
    vp::printOut(vplint::sarifEnd(notifications, allRead));
  // The last flush: a failure here turns an otherwise finished run into status 2.
  if (!vp::outputWritten(&err)) {
    vp::printErr("vorplex-lint: " + err + "\n");
    return 2;
  }
  return status;
}
