/*
 * Tests the option parser on a fixture that registers the renderer's four options, each bound to
 * one of its fields. Table-driven cases check every accepted form and where parsing stops, each
 * truth spelling, the exact complaint for malformed lines, and the summary's order.
 */
#include "common/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

// The renderer's four options, as a fixture for the parser's rules.
struct Parsed {
  // A start value that no case supplies, so a file that was never set differs from one set to "".
  std::string file = "unset";
  bool nojpg = false, nosvg = false, verbose = false;
  Options options;
  Parsed() {
    options.addText("file", "Path to the .vorplex file (required)", &file);
    options.addFlag("nojpg", "Do not generate JPG output", &nojpg);
    options.addFlag("nosvg", "Delete SVG output after generating JPG", &nosvg);
    options.addFlag("verbose", "Enable verbose output", &verbose);
  }
};

using Outcome = Options::Outcome;

// The rows cover both dash forms, '=' and next-argument values, repeats, "--", and the stop at a
// non-option, each with the index where reading stopped.
TEST(Options, ReadsValuesByEveryAcceptedForm) {
  const struct {
    std::vector<std::string_view> args;
    std::string file;
    bool verbose;
    size_t rest;  // the first argument not read
  } cases[] = {
      {{}, "unset", false, 0},
      {{"-file", "a.vorplex"}, "a.vorplex", false, 2},
      {{"--file", "a.vorplex"}, "a.vorplex", false, 2},
      {{"--file=a=b"}, "a=b", false, 1},
      {{"-file="}, "", false, 1},
      {{"-file", "-verbose"}, "-verbose", false, 2},  // the next argument
      {{"-file", "a", "-file", "b"}, "b", false, 4},  // the last one counts
      {{"-verbose"}, "unset", true, 1},
      {{"--verbose=true"}, "unset", true, 1},
      {{"-verbose", "-verbose=F"}, "unset", false, 2},
      {{"-verbose=1", "--", "-file", "x"}, "unset", true, 2},   // "--" ends
      {{"-verbose", "false", "-file", "x"}, "unset", true, 1},  // at "false"
      {{"plan.vorplex", "-bogus"}, "unset", false, 0},          // stops there
      {{"-", "-file", "x"}, "unset", false, 0},  // a lone "-" too
  };
  // A fresh Parsed for each case, so no target keeps a value from an earlier row.
  for (const auto& c : cases) {
    Parsed p;
    const Options::Result result = p.options.parse(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(Outcome::kOk, result.outcome) << shown;
    EXPECT_EQ(c.file, p.file) << shown;
    EXPECT_EQ(c.verbose, p.verbose) << shown;
    EXPECT_EQ(c.rest, result.rest) << shown;
  }
}

TEST(Options, AcceptsEveryTruthValue) {
  for (const char* t : {"1", "t", "T", "TRUE", "true", "True"}) {
    Parsed p;
    // The temporary string lives until the end of the full expression, which outlasts the parse
    // call viewing it.
    p.options.parse({std::string("-nojpg=") + t});
    EXPECT_TRUE(p.nojpg) << t;
  }
  for (const char* f : {"0", "f", "F", "FALSE", "false", "False"}) {
    Parsed p;
    // Starts true, so that each false spelling has to clear it.
    p.nojpg = true;
    const std::string arg = std::string("-nojpg=") + f;
    p.options.parse({arg});
    EXPECT_FALSE(p.nojpg) << f;
  }
}

// The last two rows show that help wins only when it is reached first: "-help=x" ends parsing
// before "-bogus", while "-bogus" fails before "-h".
TEST(Options, RejectsMalformedCommandLines) {
  const struct {
    std::vector<std::string_view> args;
    Outcome outcome;
    std::string error;
  } cases[] = {
      {{"---file", "x"}, Outcome::kError, "bad flag syntax: ---file"},
      {{"-=x"}, Outcome::kError, "bad flag syntax: -=x"},
      {{"--=x"}, Outcome::kError, "bad flag syntax: --=x"},
      {{"-bogus"}, Outcome::kError, "flag provided but not defined: -bogus"},
      {{"--bogus=1"}, Outcome::kError, "flag provided but not defined: -bogus"},
      {{"-File"}, Outcome::kError, "flag provided but not defined: -File"},
      {{"--file"}, Outcome::kError, "flag needs an argument: -file"},
      {{"-verbose=yes"},
       Outcome::kError,
       "invalid boolean value \"yes\" for -verbose: parse error"},
      {{"-nosvg="},
       Outcome::kError,
       "invalid boolean value \"\" for -nosvg: parse error"},
      {{"-nosvg=a\"b\\\n"},
       Outcome::kError,
       "invalid boolean value \"a\\\"b\\\\\\n\" for -nosvg: parse error"},
      {{"-h"}, Outcome::kHelp, ""},
      {{"--help"}, Outcome::kHelp, ""},
      {{"-verbose", "-help=x", "-bogus"}, Outcome::kHelp, ""},
      {{"-bogus", "-h"},
       Outcome::kError,
       "flag provided but not defined: -bogus"},
  };
  for (const auto& c : cases) {
    Parsed p;
    const Options::Result result = p.options.parse(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(c.outcome, result.outcome) << shown;
    EXPECT_EQ(c.error, result.error) << shown;
  }
}

TEST(Options, SummaryListsOptionsByName) {
  Parsed p;
  // Registered in a different order from the fixture, so that sorting is what the second summary
  // shows.
  Options reordered;  // registration order does not matter
  std::string s;
  bool b = false;
  reordered.addFlag("verbose", "Enable verbose output", &b);
  reordered.addText("file", "Path to the SVG file (required)", &s);
  EXPECT_EQ(
      "Usage of ./vorplex:\n"
      "  -file string\n    \tPath to the .vorplex file (required)\n"
      "  -nojpg\n    \tDo not generate JPG output\n"
      "  -nosvg\n    \tDelete SVG output after generating JPG\n"
      "  -verbose\n    \tEnable verbose output\n",
      p.options.summary("./vorplex"));
  EXPECT_EQ(
      "Usage of svg2vorplex:\n"
      "  -file string\n    \tPath to the SVG file (required)\n"
      "  -verbose\n    \tEnable verbose output\n",
      reordered.summary("svg2vorplex"));
}

}  // namespace
}  // namespace vp
