// The importer run as a user runs it: command line, messages, exit
// statuses and the exact bytes of the drawing file it leaves behind; and a
// drawing's trip through the renderer, the importer and the renderer again.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/sandbox.h"
#ifdef _WIN32
#include <windows.h>

#include "common/win32.h"
#endif

namespace {

using vptest::isLogLine;
using vptest::RunResult;
using vptest::Sandbox;
using Names = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Paths of the importer under test and of the renderer, which only the round trip uses;
// vptest::buildPath resolves the build-time names SVG2VORPLEX_EXE and VORPLEX_EXE.
const std::string kExe = vptest::buildPath(SVG2VORPLEX_EXE);
const std::string kRenderer = vptest::buildPath(VORPLEX_EXE);

// What the system says of a missing file and of a directory in the way.
#ifdef _WIN32
const std::string kNotFound = vp::windowsErrorText(ERROR_FILE_NOT_FOUND);
const std::string kIsADirectory = vp::windowsErrorText(ERROR_ACCESS_DENIED);
// The step named in the message differs by platform: on Windows the expected text names the open,
// elsewhere it names the read that follows a successful open.
const std::string kReadDirectory = "open dir.svg: ";
#else
const std::string kNotFound = "No such file or directory";
const std::string kIsADirectory = "Is a directory";
const std::string kReadDirectory = "read dir.svg: ";
#endif

// Expected on standard output, with status 1, whenever --file is missing or empty or a positional
// argument is given.
const char kUsage[] = "Usage: svg2vorplex --file input.svg [--verbose]\n";

// The four lines every drawing file starts with.
const std::string kHead =
    "VPFILE VERSION 2\nVPMARGIN 20 20\nVPFONTSIZE 16\nVPCURVE 5\n";

// The flag summary expected on standard error for -h and --help and after every flag parse error.
// It names the program by the exact path the test runs, so it is built from kExe rather than
// fixed.
std::string summary() {
  return "Usage of " + kExe +
         ":\n"
         "  -file string\n    \tPath to the SVG file (required)\n"
         "  -verbose\n    \tEnable verbose output\n";
}

// Splits on '\n' only and always keeps the piece after the last newline, so "a\nb\n" gives {"a",
// "b", ""} and an empty text gives {""}; a '\r' stays part of its line.
Lines splitLines(const std::string& text) {
  Lines lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Whole-line equality, not a substring search.
bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Exit statuses split three ways: 1 with the short usage on standard output when no input is
// named; 0 with the summary on standard error for help; 2 with the parser's message plus the
// summary for a malformed flag.
TEST(ImporterCommandLine, UsageHelpAndRejectedOptions) {
  Sandbox box;
  box.write("pic.svg", "<svg/>");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{}, 1, kUsage, ""},
      {{"--file="}, 1, kUsage, ""},
      {{"--verbose"}, 1, kUsage, ""},
      {{"pic.svg"}, 1, kUsage, ""},  // no positional arguments
      {{"-h"}, 0, "", summary()},
      {{"--help", "--file", "pic.svg"}, 0, "", summary()},
      {{"--nojpg"},
       2,
       "",
       "flag provided but not defined: -nojpg\n" + summary()},
      {{"-file"}, 2, "", "flag needs an argument: -file\n" + summary()},
      {{"-verbose=yes"},
       2,
       "",
       "invalid boolean value \"yes\" for -verbose: parse error\n" + summary()},
      {{"---file=pic.svg"},
       2,
       "",
       "bad flag syntax: ---file=pic.svg\n" + summary()},
  };
  for (const auto& c : cases) {
    const RunResult run = box.run(kExe, c.args);
    // PrintToString renders the argument vector, so a failure shows which row went wrong.
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(c.status, run.status) << shown;
    EXPECT_EQ(c.out, run.out) << shown;
    EXPECT_EQ(c.err, run.err) << shown;
  }
  // All rows share one sandbox, so this listing shows that no row wrote a drawing or left a file
  // behind, not even help given a valid --file.
  EXPECT_EQ(Names{"pic.svg"}, box.listing());
}

// Each case runs in its own sandbox with an earlier drawing already under the output name; a
// failed read must leave that drawing's bytes as they were.
TEST(ImporterInput, UnreadableInputIsFatalAndTouchesNothing) {
  const struct {
    const char* name;
    bool directory;
    const char* outName;
    std::string message;
  } cases[] = {
      {"missing.svg", false, "missing.vorplex",
       "Failed to read SVG file: open missing.svg: " + kNotFound},
      {"dir.svg", true, "dir.vorplex",
       "Failed to read SVG file: " + kReadDirectory + kIsADirectory},
  };
  for (const auto& c : cases) {
    Sandbox box;
    if (c.directory) box.mkdir(c.name);
    box.write(c.outName, "earlier drawing");
    const RunResult run = box.run(kExe, {"--file", c.name});
    EXPECT_EQ(1, run.status) << c.name;
    EXPECT_EQ("", run.out) << c.name;
    // The message is checked with isLogLine rather than equality; the write-failure test below
    // matches the same kind of line with vptest::kStamp in front of it.
    EXPECT_TRUE(isLogLine(run.err, c.message)) << run.err;
    EXPECT_EQ("earlier drawing", box.read(c.outName)) << c.name;
    // Two names in the directory case (dir.svg itself and dir.vorplex) and one in the missing
    // case, so no new output or temporary file appeared.
    EXPECT_EQ(c.directory ? 2u : 1u, box.listing().size()) << c.name;
  }
}

TEST(ImporterRun, EmptyInputGivesTheFiveFixedLines) {
  Sandbox box;
  box.write("empty.svg", "");
  const RunResult run = box.run(kExe, {"--file", "empty.svg"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("Generated empty.vorplex successfully\n", run.out);
  EXPECT_EQ("", run.err);
  // No newline follows VPEXIT, and no VPRESDEFINEX or VPRESDEFINEY line appears when nothing set a
  // size.
  EXPECT_EQ(kHead + "VPEXIT", box.read("empty.vorplex"));
}

// An SVG in the renderer's form, with a little of what others write.
const char kPictureSvg[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE svg>\n"
    "<!-- drawn by hand -->\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"240\">\n"
    "<rect width=\"320\" height=\"240\" fill=\"white\"/>\n"
    "<line x1=\"0\" y1=\"28\" x2=\"320\" y2=\"28\" stroke=\"black\"/>\n"
    "<text x=\"10\" y=\"24\" font-size=\"14\" fill=\"black\">A &amp; B "
    "&lt;plan&gt;</text>\n"
    "<g transform=\"scale(2)\"><circle cx=\"100\" cy=\"140\" r=\"50\" "
    "fill=\"rgb(255,0,0)\" stroke=\"rgb(255,0,0)\"/></g>\n"
    "<rect x=\"10\" y=\"190\" width=\"30\" height=\"30\" fill=\"none\" "
    "stroke=\"rgb(0,0,0)\"/>\n"
    "<path d=\"M 10 220 Q 20 213 30 200\" stroke=\"rgb(0,128,0)\" "
    "fill=\"none\"/>\n"
    "<polygon points=\"50,50 60,50 60,60 50,60\" fill=\"rgb(1,2,3)\"/>\n"
    "<text x=\"10\" y=\"228\">It's\nhere</text>\n"
    "</svg>\n";

// Expected importer output for kPictureSvg, with y flipped against the canvas height. The line at
// y=28 of 240 becomes 212; the circle at cy=140 becomes 100, with the group's scale(2) not
// applied; the square's bottom edge, 190+30, becomes 240-220=20. The full-canvas white rect gives
// no line. The path keeps only its end points, so 220 and 200 become 20 and 40. The polygon yields
// three of its four edges, and the newline inside the last text becomes a space.
const char kPictureDrawing[] =
    "VPFILE VERSION 2\n"
    "VPMARGIN 20 20\n"
    "VPFONTSIZE 16\n"
    "VPCURVE 5\n"
    "VPRESDEFINEX 320\n"
    "VPRESDEFINEY 240\n"
    "VPFILL OFF\n"
    "0,212,320,212..0,0,0\n"
    "VPTXT.Top 'A & B <plan>'\n"
    "VPFILL ON\n"
    "VPCIRCLE 100,100,50..255,0,0\n"
    "VPFILL OFF\n"
    "VPSQUARE 10,20,30..0,0,0\n"
    "10,20,30,40..0,128,0\n"
    "VPFILL ON\n"
    "50,190,60,190..1,2,3\n"
    "60,190,60,180..1,2,3\n"
    "60,180,50,180..1,2,3\n"
    "VPTXT.Bottom 'It's here'\n"
    "VPEXIT";

TEST(ImporterRun, WritesTheDrawingIntoTheCurrentDirectory) {
#ifdef _WIN32
  const unsigned masks[] = {022u};  // no permission bits to look at
#else
  const unsigned masks[] = {022u, 077u};
#endif
  for (unsigned mask : masks) {
    Sandbox box;
    box.mkdir("art");
    box.write("art/picture.svg", kPictureSvg);
    // Set before the run, so the mode check below sees the importer's file created under this
    // mask.
    box.setUmask(mask);
    // The single-dash form with an equals sign is accepted like --file. The input sits in art/,
    // but the output name carries no directory.
    const RunResult run = box.run(kExe, {"-file=art/picture.svg"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("Generated picture.vorplex successfully\n", run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(kPictureDrawing, box.read("picture.vorplex"));
    EXPECT_EQ((Names{"art", "picture.vorplex"}), box.listing());
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(0, ::stat((box.dir() + "/picture.vorplex").c_str(), &info));
    // With umask 077 the expected mode is 0644 & ~077 = 0600; with 022 it stays 0644.
    EXPECT_EQ(0644u & ~mask, info.st_mode & 0777u) << mask;
#endif
  }
}

// With height 50, each Q segment keeps only its end points, flipped: (1,2) to (3,4) becomes (1,48)
// to (3,46). The line with only x2 takes 0 for the other coordinates and black as its stroke,
// giving 0,50,9,50. Text at y=10 is Top and text at y=30 is Bottom, as 24 and 228 of 240 were in
// kPictureDrawing.
TEST(ImporterRun, VerboseShowsPathSegmentsAndTextAsRead) {
  Sandbox box;
  box.write("v.svg",
            "<svg width=\"100\" height=\"50\">"
            "<path d=\"M 1 2 Q 0 0 3 4 Q 0 0 5 6\" stroke=\"rgb(1,2,3)\"/>"
            "<line x2=\"9\"/>"
            "<text y=\"10\">two&#13;&#10;lines</text><text y=\"30\"/></svg>");
  const RunResult run = box.run(kExe, {"--file", "v.svg", "--verbose"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(
      "Parsed path segment: (1,48) to (3,46) rgb(1,2,3)\n"
      "Parsed path segment: (3,46) to (5,44) rgb(1,2,3)\n"
      "Parsed text: 'two\r\nlines' at y=10\n"
      "Parsed text: '' at y=30\n"
      "Generated v.vorplex successfully\n",
      run.out);
  // Verbose output prints the text raw with its CR LF, while the drawing holds each of the two
  // characters as a space, hence the two spaces in 'two  lines'. The line element gets no verbose
  // message.
  EXPECT_EQ(kHead +
                "VPRESDEFINEX 100\nVPRESDEFINEY 50\nVPFILL OFF\n"
                "1,48,3,46..1,2,3\n3,46,5,44..1,2,3\n0,50,9,50..0,0,0\n"
                "VPTXT.Top 'two  lines'\nVPTXT.Bottom ''\nVPEXIT",
            box.read("v.vorplex"));
}

TEST(ImporterRun, NamesTheOutputAfterTheInput) {
  const struct {
    const char* input;
    const char* output;
  } cases[] = {
      {"dir/sub/pic.svg", "pic.vorplex"},
      {"dir\\sub\\pic.svg", "pic.vorplex"},  // one odd file name here
      {"archive.tar.svg", "archive.tar.vorplex"},
      {"noext", "noext.vorplex"},
      {".svg", ".vorplex"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    // dir/sub is made in every case so the first row's path exists; the other rows do not use it.
    box.mkdir("dir/sub");
    box.write(c.input, "<svg width=\"7\"/>");
    // Where backslashes are not separators, the second row's input is a single file in the sandbox
    // root, yet the output is still pic.vorplex, so the name is also split at backslashes.
    const RunResult run = box.run(kExe, {"--file", c.input});
    EXPECT_EQ(0, run.status) << c.input;
    EXPECT_EQ("Generated " + std::string(c.output) + " successfully\n",
              run.out);
    // A width without a height gives VPRESDEFINEX alone.
    EXPECT_EQ(kHead + "VPRESDEFINEX 7\nVPEXIT", box.read(c.output)) << c.input;
  }
}

// Everything parsed before the first XML error is kept, and the run still succeeds with nothing on
// standard error. The default height is 480, so in twoSquares a 10-high rect at y=0 gives
// 480-10=470 and the one at y=5 gives 480-5-10=465.
TEST(ImporterRun, StopsQuietlyAtTheFirstXmlError) {
  const std::string twoSquares =
      "VPFILL OFF\nVPSQUARE 0,470,10..0,0,0\nVPSQUARE 5,465,10..0,0,0\n";
  const struct {
    const char* what;
    std::string svg;
    std::string lines;          // between the fixed lines and VPEXIT
    std::string messages = "";  // verbose, before the success line
  } cases[] = {
      {"no end tag",
       "<svg><rect width='10' height='10'/>"
       "<rect x='5' y='5' width='10' height='10'/>\n",
       twoSquares},
      {"Latin-1",
       "<?xml version='1.0' encoding='ISO-8859-1'?>"
       "<svg><rect width='10' height='10'/></svg>",
       ""},
      {"not UTF-8",
       "<svg><rect width='10' height='10'/>"
       "<rect x='5' y='5' width='10' height='10'/><text>\xE9t\xE9</text>"
       "<line/></svg>",
       twoSquares + "VPTXT.Top ''\n", "Parsed text: '' at y=0\n"},
      {"undefined entity",
       "<svg><rect width='10' height='10'/>"
       "<rect x='5' y='5' width='10' height='10'/><line x1='&x;'/></svg>",
       twoSquares},
      {"internal entity",
       "<!DOCTYPE svg [<!ENTITY w '10'>]><svg>"
       "<rect width='10' height='10'/><rect x='5' y='5' width='10' "
       "height='10'/><rect width='&w;' height='10'/><line/></svg>",
       twoSquares},
      {"mismatched tag",
       "<svg><rect width='10' height='10'/><g>"
       "<rect x='5' y='5' width='10' height='10'/></svg></g>",
       twoSquares},
      {"text cut off by the end of the input",
       "<svg width=\"10\" height=\"20\"><text y=\"1\">abc",
       "VPRESDEFINEX 10\nVPRESDEFINEY 20\nVPTXT.Top 'abc'\n",
       "Parsed text: 'abc' at y=1\n"},
      {"text cut off by a broken reference", "<svg><text y='300'>abc&am",
       "VPTXT.Bottom ''\n", "Parsed text: '' at y=300\n"},
  };
  // Each case runs with --verbose so the messages show how far parsing got. For example, text of
  // bytes that are not UTF-8 still yields an empty Top caption, and the line element after it is
  // never reached.
  for (const auto& c : cases) {
    Sandbox box;
    box.write("bad.svg", c.svg);
    const RunResult run = box.run(kExe, {"--file", "bad.svg", "--verbose"});
    EXPECT_EQ(0, run.status) << c.what;
    EXPECT_EQ("", run.err) << c.what;
    EXPECT_EQ(c.messages + "Generated bad.vorplex successfully\n", run.out)
        << c.what;
    EXPECT_EQ(kHead + c.lines + "VPEXIT", box.read("bad.vorplex")) << c.what;
  }
}

// Elements and attributes are matched by the part after a single colon, and an undeclared prefix
// does not stop parsing; a name with two colons matches nothing. A circle with no position lands
// at 0,480 on the default height.
TEST(ImporterRun, ComparesLocalNamesWhateverThePrefixes) {
  const struct {
    const char* what;
    std::string svg;
    std::string lines;  // between the fixed lines and VPEXIT
  } cases[] = {
      {"an undeclared prefix, then more elements",
       "<svg width='50'><inkscape:circle r='3'/><circle r='4'/>"
       "<line x2='5'/></svg>",
       "VPRESDEFINEX 50\nVPFILL OFF\nVPCIRCLE 0,480,3..0,0,0\n"
       "VPCIRCLE 0,480,4..0,0,0\n0,480,5,480..0,0,0\n"},
      {"xlink:href undeclared",
       "<svg height='100'><use xlink:href='#c'/><rect width='2' height='2'/>"
       "</svg>",
       "VPRESDEFINEY 100\nVPFILL OFF\nVPSQUARE 0,98,2..0,0,0\n"},
      {"xmlns:xmlns", "<svg xmlns:xmlns='urn:x' width='7'><line/></svg>",
       "VPRESDEFINEX 7\nVPFILL OFF\n0,480,0,480..0,0,0\n"},
      {"xmlns:width counts as width",
       "<svg xmlns='http://www.w3.org/2000/svg' xmlns:width='30'/>",
       "VPRESDEFINEX 30\n"},
      {"a name with two colons is no circle",
       "<svg><a:b:circle r='3'/><circle r='3' a:b:r='4'/></svg>",
       "VPFILL OFF\nVPCIRCLE 0,480,3..0,0,0\n"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("ns.svg", c.svg);
    const RunResult run = box.run(kExe, {"--file", "ns.svg"});
    EXPECT_EQ(0, run.status) << c.what;
    EXPECT_EQ("", run.err) << c.what;
    EXPECT_EQ("Generated ns.vorplex successfully\n", run.out) << c.what;
    EXPECT_EQ(kHead + c.lines + "VPEXIT", box.read("ns.vorplex")) << c.what;
  }
}

TEST(ImporterOutput, ReplacesAnEarlierFileEvenTheInputItself) {
  Sandbox box;
  box.write("a.svg", "<svg width='1'/>");
  box.write("a.vorplex", std::string(10000, 'o'));
  // The earlier file is 10000 bytes, far longer than the new drawing, so an exact match below
  // shows it was replaced whole and not overwritten from its start.
  ASSERT_EQ(0, box.run(kExe, {"--file", "a.svg"}).status);
  EXPECT_EQ(kHead + "VPRESDEFINEX 1\nVPEXIT", box.read("a.vorplex"));

  // An SVG stored under the output's own name is read whole, then replaced.
  box.write("b.vorplex", "<svg width='2'/>");
  // Input and output are one path here: the SVG must be read completely before the drawing is
  // written over it.
  const RunResult run = box.run(kExe, {"--file", "b.vorplex"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("Generated b.vorplex successfully\n", run.out);
  EXPECT_EQ(kHead + "VPRESDEFINEX 2\nVPEXIT", box.read("b.vorplex"));
  // Nothing beyond the inputs and outputs is left, so no temporary file stays.
  EXPECT_EQ((Names{"a.svg", "a.vorplex", "b.vorplex"}), box.listing());
}

TEST(ImporterOutput, FailedWritesAreFatalAndLoseNothing) {
  {
    Sandbox box;
    box.write("p.svg", "<svg width='1'/>");
    box.mkdir("p.vorplex");
    box.write("p.vorplex/keep", "kept");
    const RunResult run = box.run(kExe, {"--file", "p.svg"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out);
    EXPECT_TRUE(isLogLine(run.err,
                          "Failed to write output file: rename p.vorplex: " +
                              kIsADirectory))
        << run.err;
    // A non-empty directory under the output name makes the rename step fail; the listing shows
    // nothing left beside the input and the directory.
    EXPECT_EQ((Names{"p.svg", "p.vorplex"}), box.listing());
    EXPECT_EQ("kept", box.read("p.vorplex/keep"));
  }
#ifndef _WIN32
  if (::geteuid() != 0) {  // root writes into a read-only directory anyway
    Sandbox box;
    box.write("p.svg", "<svg width='1'/>");
    box.write("p.vorplex", "earlier drawing");
    ::chmod(box.dir().c_str(), 0555);
    // The sandbox directory lost its write permission just above, so opening a new file there
    // fails and the earlier drawing must survive.
    const RunResult run = box.run(kExe, {"--file", "p.svg"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out);
    // The file named in the message is not required to be p.vorplex, so any name without spaces is
    // accepted after the stamp.
    const std::regex message(
        std::string(vptest::kStamp) +
        R"(Failed to write output file: open \S+: Permission denied\n)");
    EXPECT_TRUE(std::regex_match(run.err, message)) << run.err;
    EXPECT_EQ("earlier drawing", box.read("p.vorplex"));
    EXPECT_EQ((Names{"p.svg", "p.vorplex"}), box.listing());
  }
#endif
}

// Every feature of a drawing, with settings away from the defaults.
const char kTripDrawing[] =
    "VPFILE VERSION 2\n"
    "VPRESDEFINEX 800\n"
    "VPRESDEFINEY 600\n"
    "VPMARGIN 30 40\n"
    "VPFONTSIZE 12\n"
    "VPCURVE 9\n"
    "VPTXT.Top 'House & <garden>'\n"
    "VPTXT.Bottom 'Scale 1:100'\n"
    "VPFILL ON\n"
    "VPCIRCLE 100,100,50..255,0,0\n"
    "VPSQUARE 200,300,40..0,128,0\n"
    "VPFILL OFF\n"
    "VPCIRCLE 400,400,20\n"
    "VPSQUARE 500,100,60..0,0,255\n"
    "10,20,300,40..12,34,56\n"
    "600,100,700,100..1,2,3\n"
    "700,100,700,200..1,2,3\n"
    "700,200,600,200..1,2,3\n"
    "600,200,600,100..1,2,3\n"
    "VPFILL ON\n"
    "VPEXIT\n";

TEST(RoundTrip, RenderImportRenderKeepsWhatTheFormatCanCarry) {
  Sandbox box;
  box.mkdir("first");
  // The original sits in first/ because the import writes trip.vorplex into the current directory
  // and would otherwise replace it.
  box.write("first/trip.vorplex", kTripDrawing);
  ASSERT_EQ(
      0,
      box.run(kRenderer, {"--file", "first/trip.vorplex", "--nojpg"}).status);
  // Read before the second render, which writes trip.svg again.
  const Lines firstSvg = splitLines(box.read("trip.svg"));
  ASSERT_EQ(0, box.run(kExe, {"--file", "trip.svg"}).status);
  // The circle given no colour in kTripDrawing must come back with an explicit ..0,0,0, as the
  // list below expects.
  const Lines imported = splitLines(box.read("trip.vorplex"));
  ASSERT_EQ(0,
            box.run(kRenderer, {"--file", "trip.vorplex", "--nojpg"}).status);
  const Lines secondSvg = splitLines(box.read("trip.svg"));

  // The drawing that came back: canvas, shapes, curve and captions kept;
  // margins, font size and curve strength at their defaults; the rule
  // lines as black segments; the polygon as three of its four edges.
  for (const char* line :
       {"VPMARGIN 20 20", "VPFONTSIZE 16", "VPCURVE 5", "VPRESDEFINEX 800",
        "VPRESDEFINEY 600", "VPTXT.Top 'House & <garden>'",
        "VPTXT.Bottom 'Scale 1:100'", "0,554,800,554..0,0,0",
        "0,56,800,56..0,0,0", "VPCIRCLE 100,100,50..255,0,0",
        "VPSQUARE 200,300,40..0,128,0", "VPCIRCLE 400,400,20..0,0,0",
        "VPSQUARE 500,100,60..0,0,255", "10,20,300,40..12,34,56"})
    EXPECT_TRUE(contains(imported, line)) << line;
  const Lines edges = {"600,100,700,100", "700,100,700,200", "700,200,600,200",
                       "600,200,600,100"};
  int polygonEdges = 0;
  for (const std::string& line : imported) {
    // Only polygon edges carry rgb(1,2,3), so the suffix picks them out; the length check keeps
    // substr from throwing on short lines.
    if (line.size() < 7 || line.substr(line.size() - 7) != "..1,2,3") continue;
    ++polygonEdges;
    int x1, y1, x2, y2;
    ASSERT_EQ(4, std::sscanf(line.c_str(), "%d,%d,%d,%d", &x1, &y1, &x2, &y2));
    const auto edge = [](int a, int b, int c, int d) {
      return std::to_string(a) + "," + std::to_string(b) + "," +
             std::to_string(c) + "," + std::to_string(d);
    };
    EXPECT_TRUE(contains(edges, edge(x1, y1, x2, y2)) ||
                contains(edges, edge(x2, y2, x1, y1)))  // either way round
        << line;
  }
  // Three, not four: one edge of the closed outline is not written, as in kPictureDrawing.
  EXPECT_EQ(3, polygonEdges);

  // Rendered again: the same canvas, background, circles and squares (fill
  // and colour included); captions at the default margins and size; the
  // curve with the default strength; no polygon, but curves in its colour.
  for (const std::string& line : firstSvg) {
    // rfind at position 0 is a starts-with test. Only the svg, rect and circle lines are compared;
    // the rects cover the background and the squares.
    if (line.rfind("<svg", 0) == 0 || line.rfind("<rect", 0) == 0 ||
        line.rfind("<circle", 0) == 0) {
      EXPECT_TRUE(contains(secondSvg, line)) << line;
    }
  }
  // The numbers follow from the defaults. The top caption's y=36 is margin 20 plus font size 16,
  // and the bottom caption sits at 600-20=580. The segment 10,20,300,40 is drawn from 580 to 560;
  // its control point is the midpoint (155, 570) raised by the curve strength 5 to 565. The rule
  // line at 46 gets 41 the same way.
  for (const char* line : {
           "<text x=\"10\" y=\"36\" font-size=\"16\" fill=\"black\">House "
           "&amp; &lt;garden&gt;</text>",
           "<text x=\"10\" y=\"580\" font-size=\"16\" fill=\"black\">Scale "
           "1:100</text>",
           "<path d=\"M 10 580 Q 155 565 300 560\" stroke=\"rgb(12,34,56)\" "
           "fill=\"none\" stroke-width=\"2\"/>",
           "<path d=\"M 0 46 Q 400 41 800 46\" stroke=\"rgb(0,0,0)\" "
           "fill=\"none\" stroke-width=\"2\"/>",
       })
    EXPECT_TRUE(contains(secondSvg, line)) << line;
  // One stroke in the polygon's colour for each of the three imported edges.
  EXPECT_EQ(3, std::count_if(secondSvg.begin(), secondSvg.end(),
                             [](const std::string& line) {
                               return line.find("stroke=\"rgb(1,2,3)\"") !=
                                      std::string::npos;
                             }));
  for (const std::string& line : secondSvg)
    EXPECT_EQ(std::string::npos, line.find("<polygon")) << line;
}

}  // namespace
