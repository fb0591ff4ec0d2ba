// The checker run as a user runs it: the command line, one finding per
// line on standard output, the summary on standard error and the status;
// and the checker held against the programs on the same files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sandbox.h"

namespace {

using vptest::RunResult;
using vptest::Sandbox;

// The checker and the renderer, as paths built from the names the build passes in; every case
// below runs one of these two programs inside a Sandbox.
const std::string kExe = vptest::buildPath(VORPLEX_LINT_EXE);
const std::string kRenderer = vptest::buildPath(VORPLEX_EXE);

const char kUsage[] = "Usage: vorplex-lint [OPTION]... FILE...\n";

#ifdef _WIN32
// The test only checks that standard error starts with "vorplex-lint: " and this text, so on
// Windows any system message may follow the colon and blank.
const char kNotFound[] = "open gone.vorplex: ";
#else
const char kNotFound[] =
    "open gone.vorplex: No such file or directory";
#endif

// kFaulty's findings fall where the columns count from 1: "VPCIRCLE " takes columns 1 to 9 and
// "330," columns 10 to 13, so the blank before 240 is column 14. The blank before 30 is column 19,
// after "240" at 15 to 17 and the comma at 18.
const char kClean[] = "VPFILE VERSION 2\nVPCIRCLE 10,20,5..1,2,3\nVPEXIT\n";
const char kFaulty[] =
    "VPFILE VERSION 2\n"
    "VPCIRCLE 330, 240, 30\n"
    "VPSQAURE 10,10,5\n";
const char kNoted[] = "VPFILE VERSION 2\n1,2,3,4\nVPRESDEFINEY 600\n";

TEST(LintCommandLine, StatusesStreamsAndTheFindingsForm) {
  Sandbox box;
  box.write("clean.vorplex", kClean);
  box.write("faulty.vorplex", kFaulty);
  box.write("noted.vorplex", kNoted);
  box.write("pic.SVG", "<svg>\n<a></b>");
  // Each row gives the arguments and the exact status, standard output and standard error; the
  // loop checks two rows only in part, since their messages carry system text.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{}, 2, "", kUsage},
      {{"--"}, 2, "", kUsage},
      {{"clean.vorplex"}, 0, "", "clean.vorplex: no findings\n"},
      {{"noted.vorplex"},
       0,
       "noted.vorplex:3:1: note: the height becomes 600 after 1 shape or "
       "segment (from line 2) were flipped with the height 480; set the "
       "height before them for it to apply to them [before-height]\n",
       "noted.vorplex: 1 note\n"},
      {{"faulty.vorplex", "clean.vorplex"},
       1,
       "faulty.vorplex:2:14: warning: ` 240`: a blank before the digits; y "
       "reads as 0 [read-as-zero]\n"
       "faulty.vorplex:2:19: warning: ` 30`: a blank before the digits; the "
       "radius reads as 0 [read-as-zero]\n"
       "faulty.vorplex:3:1: warning: `VPSQAURE`: did you mean `VPSQUARE`? "
       "The line is read as a segment line and passed over "
       "[unknown-keyword]\n",
       "faulty.vorplex: 3 warnings\nclean.vorplex: no findings\n"},
      {{"pic.SVG"},
       1,
       "pic.SVG:2:6: error: XML error: mismatched tag; svg2vorplex stops "
       "reading here and everything behind it is lost [xml-error]\n",
       "pic.SVG: 1 error\n"},
      // A file that cannot be read: 2, and the others are still checked.
      {{"gone.vorplex", "faulty.vorplex"}, 2, "", ""},
      {{"--version"}, 0, "vorplex-lint 0.1.0\n", ""},
      {{"--version=false", "clean.vorplex"}, 0, "", "clean.vorplex: no findings\n"},
      {{"--bogus", "clean.vorplex"},
       2,
       "",
       "flag provided but not defined: -bogus\n" + std::string(kUsage)},
      // Options end at the first file, as in the other programs.
      {{"--", "--version"}, 2, "", "vorplex-lint: open --version: "},
  };
  for (const auto& c : cases) {
    const RunResult run = box.run(kExe, c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(c.status, run.status) << shown << "\n" << run.err;
    // Only the missing-file row matches here. The system's message varies, so only the start of
    // standard error is checked. The row also checks that faulty.vorplex is still read: its
    // summary and first finding appear. Status 2 wins over the 1 its warnings would give.
    if (c.args.size() == 2 && c.args[0] == "gone.vorplex") {
      EXPECT_EQ(0u, run.err.find("vorplex-lint: " + std::string(kNotFound)))
          << run.err;
      EXPECT_NE(std::string::npos, run.err.find("faulty.vorplex: 3 warnings\n"))
          << run.err;
      EXPECT_NE(std::string::npos, run.out.find("faulty.vorplex:2:14: "));
      continue;
    }
    // Only the last row matches, because "--" ends the options and "--version" is then opened as a
    // file; only the prefix before the system's message is compared.
    if (c.args.size() == 2 && c.args[0] == "--") {
      EXPECT_EQ(0u, run.err.find(c.err)) << run.err;
      continue;
    }
    EXPECT_EQ(c.out, run.out) << shown;
    EXPECT_EQ(c.err, run.err) << shown;
  }
}

// Eight lines of one fault and one of another: the brief report shows five
// of the first and folds the rest.
const char kRepeated[] =
    "VPFILE VERSION 2\n"
    "1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n"
    "VPTXT.Top Hi\n"
    "1,2,3\n";

std::string fieldCount(int line) {
  return "r.vorplex:" + std::to_string(line) +
         ":1: warning: a segment line takes 4 values x1,y1,x2,y2, not 3: the "
         "line is passed over [field-count]\n";
}
const char kCaption[] =
    "r.vorplex:9:1: warning: no caption between two apostrophes: the top "
    "caption becomes empty [caption-quotes]\n";

TEST(LintCommandLine, FoldsSelectsAndFormatsFindings) {
  Sandbox box;
  box.write("r.vorplex", kRepeated);
  box.write("faulty.vorplex", kFaulty);
  box.write("noted.vorplex", kNoted);
  std::string firstFive;
  for (int line = 2; line <= 6; ++line) firstFive += fieldCount(line);
  std::string all;
  for (int line = 2; line <= 8; ++line) all += fieldCount(line);
  all += kCaption + fieldCount(10);
  const std::string folded =
      "r.vorplex: \xE2\x80\xA6 and 3 more `field-count` findings\n";
  // Cases: --max-findings=0 means no limit, the same as --all, and --max-findings 1 leaves 7 to
  // fold. --enable keeps only the named rules. A rule that is both enabled and disabled, in that
  // order, gives no findings. --fail-on=error lets warnings pass with status 0. In JSON each
  // finding is one object per line, with endColumn one past the span: 14 + 4 = 18 for " 240". The
  // fold record has no line or column and carries a "folded" count. With --show-source, the caret
  // stands under the start column and tildes fill the rest of the span.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"r.vorplex"}, 1, firstFive + kCaption + folded,
       "r.vorplex: 9 warnings\n"},
      {{"--all", "r.vorplex"}, 1, all, "r.vorplex: 9 warnings\n"},
      {{"--max-findings=0", "r.vorplex"}, 1, all, "r.vorplex: 9 warnings\n"},
      {{"--max-findings", "1", "r.vorplex"},
       1,
       fieldCount(2) + kCaption +
           "r.vorplex: \xE2\x80\xA6 and 7 more `field-count` findings\n",
       "r.vorplex: 9 warnings\n"},
      {{"--disable=field-count", "r.vorplex"}, 1, kCaption,
       "r.vorplex: 1 warning\n"},
      {{"--disable=field-count,caption-quotes", "r.vorplex"}, 0, "",
       "r.vorplex: no findings\n"},
      {{"--enable=caption-quotes", "r.vorplex"}, 1, kCaption,
       "r.vorplex: 1 warning\n"},
      {{"--enable=caption-quotes", "--disable=caption-quotes", "r.vorplex"},
       0, "", "r.vorplex: no findings\n"},
      // Warnings fail the status unless told otherwise; errors always do.
      {{"--fail-on=error", "r.vorplex"}, 0, firstFive + kCaption + folded,
       "r.vorplex: 9 warnings\n"},
      {{"--fail-on=warning", "noted.vorplex"}, 0,
       "noted.vorplex:3:1: note: the height becomes 600 after 1 shape or "
       "segment (from line 2) were flipped with the height 480; set the "
       "height before them for it to apply to them [before-height]\n",
       "noted.vorplex: 1 note\n"},
      {{"--format=json", "--max-findings=1", "faulty.vorplex"},
       1,
       "{\"file\": \"faulty.vorplex\", \"line\": 2, \"column\": 14, "
       "\"endColumn\": 18, \"severity\": \"warning\", \"rule\": "
       "\"read-as-zero\", \"message\": \"` 240`: a blank before the digits; "
       "y reads as 0\"}\n"
       "{\"file\": \"faulty.vorplex\", \"line\": 3, \"column\": 1, "
       "\"endColumn\": 9, \"severity\": \"warning\", \"rule\": "
       "\"unknown-keyword\", \"message\": \"`VPSQAURE`: did you mean "
       "`VPSQUARE`? The line is read as a segment line and passed over\"}\n"
       "{\"file\": \"faulty.vorplex\", \"severity\": \"warning\", \"rule\": "
       "\"read-as-zero\", \"folded\": 1, \"message\": \"\xE2\x80\xA6 and 1 "
       "more `read-as-zero` finding\"}\n",
       "faulty.vorplex: 3 warnings\n"},
      {{"--show-source", "faulty.vorplex"},
       1,
       "faulty.vorplex:2:14: warning: ` 240`: a blank before the digits; y "
       "reads as 0 [read-as-zero]\n"
       "VPCIRCLE 330, 240, 30\n"
       "             ^~~~\n"
       "faulty.vorplex:2:19: warning: ` 30`: a blank before the digits; the "
       "radius reads as 0 [read-as-zero]\n"
       "VPCIRCLE 330, 240, 30\n"
       "                  ^~~\n"
       "faulty.vorplex:3:1: warning: `VPSQAURE`: did you mean `VPSQUARE`? "
       "The line is read as a segment line and passed over "
       "[unknown-keyword]\n"
       "VPSQAURE 10,10,5\n"
       "^~~~~~~~\n",
       "faulty.vorplex: 3 warnings\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = box.run(kExe, c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(c.status, run.status) << shown << "\n" << run.err;
    EXPECT_EQ(c.out, run.out) << shown;
    EXPECT_EQ(c.err, run.err) << shown;
  }
}

// A bad value always gives status 2, nothing on standard output, and one error line followed by
// the usage on standard error.
TEST(LintCommandLine, RejectsValuesNoOptionTakes) {
  Sandbox box;
  box.write("clean.vorplex", kClean);
  // --disable fails on its second name even though the first is valid, and "5x" fails because the
  // whole value must be a count.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--format=xml", "clean.vorplex"},
       "vorplex-lint: --format takes gcc, json or sarif, not `xml`\n"},
      {{"--disable=field-count,fieldcount", "clean.vorplex"},
       "vorplex-lint: --disable: no rule is named `fieldcount`\n"},
      {{"--enable=Header", "clean.vorplex"},
       "vorplex-lint: --enable: no rule is named `Header`\n"},
      {{"--max-findings=-1", "clean.vorplex"},
       "vorplex-lint: --max-findings takes a count, 0 or more, not `-1`\n"},
      {{"--max-findings=5x", "clean.vorplex"},
       "vorplex-lint: --max-findings takes a count, 0 or more, not `5x`\n"},
      {{"--fail-on=note", "clean.vorplex"},
       "vorplex-lint: --fail-on takes error or warning, not `note`\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = box.run(kExe, c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(2, run.status) << shown;
    EXPECT_EQ("", run.out) << shown;
    EXPECT_EQ(c.err + kUsage, run.err) << shown;
  }
}

// The rule list the completions offer is the rule table, row by row.
TEST(LintCommandLine, ListsTheRules) {
  // --list-rules needs no file. Each row is name, tab, severity, tab and more text, and the first
  // row is empty-file. The other two names are searched after a newline, so each must begin a row.
  Sandbox box;
  const RunResult run = box.run(kExe, {"--list-rules"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(0u, run.out.find("empty-file\terror\t")) << run.out;
  EXPECT_NE(std::string::npos, run.out.find("\nfield-count\twarning\t"))
      << run.out;
  EXPECT_NE(std::string::npos, run.out.find("\npolygon-edges\tnote\t"))
      << run.out;
}

TEST(LintCommandLine, HelpIsTheUsageAndTheOptions) {
  Sandbox box;
  // All three spellings print the usage and then the options on standard output and exit 0. The
  // file argument given with them is not checked. The options list shows the single-dash form
  // "-version".
  for (const char* help : {"-h", "--help", "-help"}) {
    const RunResult run = box.run(kExe, {help, "x.vorplex"});
    EXPECT_EQ(0, run.status) << help;
    EXPECT_EQ(0u, run.out.find(kUsage)) << run.out;
    EXPECT_NE(std::string::npos,
              run.out.find("  -version\n    \tPrint the version and exit\n"))
        << run.out;
    EXPECT_EQ("", run.err) << help;
  }
}

// The checker's view of a line against the renderer's own verbose words
// for it: where the renderer passes a line over, the checker says so.
TEST(LintAgainstRenderer, WarnsWhereTheRendererSkipsALine) {
  Sandbox box;
  const std::string drawing =
      "VPFILE VERSION 2\n"
      "VPCIRCLE 1,2\n"
      "VPSQUARE\t1,2,3\n"
      "1,2,3..4,5,6\n"
      "VPCIRCLE 1,2,3\n";
  box.write("d.vorplex", drawing);
  const RunResult render =
      box.run(kRenderer, {"--file", "d.vorplex", "--nojpg", "--verbose"});
  ASSERT_EQ(0, render.status) << render.err;
  const RunResult lint = box.run(kExe, {"d.vorplex"});
  EXPECT_EQ(1, lint.status);
  // Each "Skipping" of the renderer follows the "Processing" of its line.
  int64_t line = 0;
  std::vector<int64_t> skipped;
  size_t start = 0;
  // Splits the output at each newline; any text after the last newline is not looked at.
  for (size_t end; (end = render.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string text = render.out.substr(start, end - start);
    // "Processing line " is 16 characters, so substr(16) starts at the number, and stoll stops at
    // the first character that is not a digit.
    if (text.rfind("Processing line ", 0) == 0)
      line = std::stoll(text.substr(16));
    if (text.rfind("Skipping", 0) == 0) skipped.push_back(line);
  }
  ASSERT_EQ((std::vector<int64_t>{2, 3, 4}), skipped) << render.out;
  // Any finding on a skipped line is enough; the test checks only the "d.vorplex:N:" prefix, not
  // the rule or message.
  for (const int64_t n : skipped)
    EXPECT_NE(std::string::npos,
              lint.out.find("d.vorplex:" + std::to_string(n) + ":"))
        << n << "\n"
        << lint.out;
  EXPECT_EQ(std::string::npos, lint.out.find("d.vorplex:5:")) << lint.out;
}

}  // namespace
