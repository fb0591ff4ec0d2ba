// The filters run as a build rule runs them: the input from a file, from
// "-" or from standard input, the output on standard output or in the -o
// file, held against the bytes that vorplex --nojpg and svg2vorplex write
// for the same input and the lines that vorplex-lint prints for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sandbox.h"

namespace {

using vptest::RunResult;
using vptest::Sandbox;

const std::string kRender = vptest::buildPath(VORPLEX_RENDER_EXE);
const std::string kImport = vptest::buildPath(VORPLEX_IMPORT_EXE);
const std::string kRenderer = vptest::buildPath(VORPLEX_EXE);
const std::string kImporter = vptest::buildPath(SVG2VORPLEX_EXE);
const std::string kChecker = vptest::buildPath(VORPLEX_LINT_EXE);

std::string example(const std::string& name) {
  std::ifstream in(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of `text` that hold ": error: ", each behind `name` instead of
// `file`.
std::string errorLines(const std::string& text, const std::string& file,
                       const std::string& name) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.find(": error: ") != std::string::npos)
      out += name + line.substr(file.size()) + "\n";
  return out;
}

// How a filter is given its input: a name, "-", or nothing at all.
struct Way {
  const char* shown;
  std::vector<std::string> args;
  const char* input;     // the file standard input reads, or ""
  const char* name;      // the input's name in the findings
  const char* outFile;   // where the output lands, "" for standard output
};
const Way kWays[] = {
    {"a file to standard output", {"in"}, "", "in", ""},
    {"standard input to standard output", {}, "in", "<stdin>", ""},
    {"- into a file", {"-o", "out", "-"}, "in", "<stdin>", "out"},
    {"a file into a file", {"-o=out", "in"}, "", "in", "out"},
};

// Each way, for one job: the program's output file (`written`, or its
// fatal message on failure) against the filter's bytes and its lines.
void expectLikeTheProgram(const std::string& filter,
                          const std::string& program, const char* extension,
                          const char* written, const std::string& input) {
  const std::string shown = std::string(extension) + ": " + input.substr(0, 40);
  Sandbox box;
  const std::string file = std::string("in") + extension;
  box.write(file, input);
  const RunResult ran = program == kRenderer
                            ? box.run(program, {"--file", file, "--nojpg"})
                            : box.run(program, {"--file", file});
  const std::string expected = ran.status == 0 ? box.read(written) : "";
  const RunResult checked = box.run(kChecker, {file});
  for (const Way& way : kWays) {
    Sandbox run;
    run.write("in", input);
    run.setInput(way.input);
    const RunResult r = run.run(filter, way.args);
    const std::string where = shown + " (" + way.shown + ")";
    if (ran.status == 0) {
      EXPECT_EQ(0, r.status) << where << ": " << r.err;
      EXPECT_EQ("", r.err) << where;
      EXPECT_TRUE((*way.outFile == '\0' ? r.out : run.read(way.outFile)) ==
                  expected)
          << where;
    } else {
      EXPECT_EQ(1, r.status) << where;
      EXPECT_EQ("", r.out) << where;
      EXPECT_EQ(errorLines(checked.out, file, way.name), r.err) << where;
      EXPECT_NE("", r.err) << where;
      EXPECT_FALSE(run.exists("out")) << where;
    }
  }
}

TEST(RenderFilter, WritesTheRenderersBytesOrTheCheckersError) {
  const std::string inputs[] = {
      example("plan.vorplex"),
      example("house.vorplex"),
      "VORPLEX FILE FORMAT V1\r\n1,2,3,4..5,6,7\r\n",
      "VPFILE VERSION 2\nVPTXT.Top 'a & <b> \xFF'\n",
      "",
      "VPFILE VERSION 3\n",
      "VPFILE VERSION 2\n1,2,3,4\n" + std::string(70000, '7'),
  };
  for (const std::string& input : inputs)
    expectLikeTheProgram(kRender, kRenderer, ".vorplex", "in.svg", input);
}

TEST(ImportFilter, WritesTheImportersBytes) {
  const std::string inputs[] = {
      example("plan.svg"),
      "<svg width='30' height='20'><circle cx='1' cy='2' r='3'/>"
      "<text x='1' y='2'>t</text></svg>",
      "<svg><rect width='5'/><a></b></svg>",
      "",
  };
  for (const std::string& input : inputs)
    expectLikeTheProgram(kImport, kImporter, ".svg", "in.vorplex", input);
}

TEST(Filters, CheckFailsOnTheCheckersWarningsAndErrors) {
  const struct {
    std::string filter;
    const char* extension;
    std::string input;
    int status;
  } cases[] = {
      {kRender, ".vorplex", "VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n", 1},
      {kRender, ".vorplex", "VPFILE VERSION 2\n1,2,3,4\nVPRESDEFINEY 600\n", 0},
      {kRender, ".vorplex", example("plan.vorplex"), 0},
      {kRender, ".vorplex", "VPFILE VERSION 3\n", 1},
      {kImport, ".svg", "<svg width='242pt'/>", 1},
      {kImport, ".svg", "<svg><a></b></svg>", 1},
      // The example's curves, captions and polygon come back otherwise.
      {kImport, ".svg", example("plan.svg"), 1},
      {kImport, ".svg",
       "<svg><line x1='1' y1='2' x2='3' y2='4' stroke='rgb(255,0,0)'/></svg>",
       0},
  };
  for (const auto& c : cases) {
    const std::string shown = c.input.substr(0, 40);
    Sandbox box;
    const std::string file = std::string("in") + c.extension;
    box.write(file, c.input);
    const RunResult checked = box.run(kChecker, {file});
    const RunResult r = box.run(c.filter, {"--check", "-o", "out", file});
    EXPECT_EQ(c.status, r.status) << shown << ": " << r.err;
    EXPECT_EQ(checked.status, r.status) << shown;
    EXPECT_EQ(checked.out, r.err) << shown;  // every finding, notes too
    EXPECT_EQ(c.status == 0, box.exists("out")) << shown;
    // Without --check only a failure of the program fails the filter.
    const RunResult plain = box.run(c.filter, {file});
    EXPECT_EQ(c.input == "VPFILE VERSION 3\n" ? 1 : 0, plain.status) << shown;
  }
}

TEST(Filters, CommandLineAndFileErrors) {
  Sandbox box;
  box.write("plan.vorplex", example("plan.vorplex"));
  box.write("out.svg", "old");
  const std::string usage =
      "Usage: vorplex-render [--check] [-o FILE] [FILE]\n";
#ifdef _WIN32
  const std::string gone = "vorplex-render: open gone.vorplex: ";
#else
  const std::string gone =
      "vorplex-render: open gone.vorplex: No such file or directory\n";
#endif
  const struct {
    std::vector<std::string> args;
    int status;
    std::string errStart;
  } cases[] = {
      {{"--bogus", "plan.vorplex"}, 2,
       "flag provided but not defined: -bogus\n" + usage},
      {{"plan.vorplex", "plan.vorplex"}, 2, usage},
      {{"-o"}, 2, "flag needs an argument: -o\n" + usage},
      {{"gone.vorplex"}, 1, gone},
      {{"-o", "no/such/dir.svg", "plan.vorplex"}, 1, "vorplex-render: "},
      {{"--help"}, 0, ""},
  };
  for (const auto& c : cases) {
    const RunResult r = box.run(kRender, c.args);
    EXPECT_EQ(c.status, r.status) << c.args[0] << ": " << r.err;
    EXPECT_EQ(c.errStart, r.err.substr(0, c.errStart.size())) << c.args[0];
    EXPECT_EQ("old", box.read("out.svg")) << c.args[0];
  }
  // -o replaces the file only with the whole document.
  EXPECT_EQ(0, box.run(kRender, {"-o", "out.svg", "plan.vorplex"}).status);
  EXPECT_TRUE(box.read("out.svg") == example("plan.svg"));
}

}  // namespace
