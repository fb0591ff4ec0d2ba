// The renderer run as a user runs it: command line, messages, exit
// statuses and the exact bytes of the SVG it leaves behind.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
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

// The renderer under test, by the path buildPath gives; it is also argv[0] of each run, so
// summary() repeats it word for word.
const std::string kExe = vptest::buildPath(VORPLEX_EXE);

// What the system says when a file is missing, or a directory stands where
// a file should be (Windows refuses to open a directory for reading at all):
// the same words as the importer's for the same failure.
#ifdef _WIN32
const std::string kNotFound = vp::windowsErrorText(ERROR_FILE_NOT_FOUND);
// On Windows a directory cannot be opened at all, so both reading one and creating p.svg over one
// fail with this text.
const std::string kIsADirectory = vp::windowsErrorText(ERROR_ACCESS_DENIED);
// Windows fails at the open; POSIX below opens the directory and fails only at the read, hence the
// different prefixes.
const std::string kReadDirectory =
    "Failed to open file: open dir.vorplex: " + kIsADirectory;
#else
const std::string kNotFound = "No such file or directory";
const std::string kIsADirectory = "Is a directory";
const std::string kReadDirectory =
    "Error reading file: read dir.vorplex: Is a directory";
#endif

// Printed on standard output with status 1 when no usable --file is given, unlike summary(), which
// goes to standard error.
const char kUsage[] =
    "Usage: vorplex --file filename.vorplex [--nojpg] [--nosvg] [--verbose]\n";

// Shown alone with status 0 for -h or --help, and after the error line with status 2 for each flag
// the parser rejects.
std::string summary() {
  return "Usage of " + kExe +
         ":\n"
         "  -file string\n    \tPath to the .vorplex file (required)\n"
         "  -nojpg\n    \tDo not generate JPG output\n"
         "  -nosvg\n    \tDelete SVG output after generating JPG\n"
         "  -verbose\n    \tEnable verbose output\n";
}

// An empty --file value or a bare positional argument counts as no file, and --help wins over a
// given --file.
TEST(RendererCommandLine, UsageHelpAndRejectedOptions) {
  Sandbox box;
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{}, 1, kUsage, ""},
      {{"--file="}, 1, kUsage, ""},
      {{"plan.vorplex"}, 1, kUsage, ""},  // no positional arguments
      {{"-h"}, 0, "", summary()},
      {{"--help", "--file", "x"}, 0, "", summary()},
      {{"--bogus"},
       2,
       "",
       "flag provided but not defined: -bogus\n" + summary()},
      {{"-file"}, 2, "", "flag needs an argument: -file\n" + summary()},
      {{"-nojpg=maybe"},
       2,
       "",
       "invalid boolean value \"maybe\" for -nojpg: parse error\n" + summary()},
      {{"---file=x"}, 2, "", "bad flag syntax: ---file=x\n" + summary()},
  };
  for (const auto& c : cases) {
    const RunResult run = box.run(kExe, c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(c.status, run.status) << shown;
    EXPECT_EQ(c.out, run.out) << shown;
    EXPECT_EQ(c.err, run.err) << shown;
  }
  // No run, not even help or a flag error, may leave a file behind.
  EXPECT_EQ(Names{}, box.listing());
}

// Each row must fail with status 1, no standard output and one log line; the header has to match
// exactly, so a byte order mark, a trailing blank or lower case is refused.
TEST(RendererInput, BadInputIsFatalAndLeavesNoFile) {
  // In longhead the 65536 bytes plus LF make 65537, one over the limit; in longbody the same bytes
  // end the file without LF and still fail, as an unterminated last line may hold only 65535.
  const std::string longLine(65536, 'x');  // 65537 bytes with its line end
  const struct {
    const char* name;
    std::string content;  // a directory when "<dir>"
    std::string message;
  } cases[] = {
      {"missing.vorplex", "", ""},
      {"empty.vorplex", "", "File is empty!"},
      {"lf.vorplex", "\n", "Invalid file header!"},
      {"bom.vorplex", "\xEF\xBB\xBFVPFILE VERSION 2\n", "Invalid file header!"},
      {"blank.vorplex", "VPFILE VERSION 2 \n", "Invalid file header!"},
      {"case.vorplex", "vpfile version 2\n", "Invalid file header!"},
      {"longhead.vorplex", longLine + "\n",
       "Error reading file: line 1 is too long: a line may hold at most "
       "65536 bytes with its line end"},
      {"longbody.vorplex",
       "VPFILE VERSION 2\nVPRESDEFINEX 10\n0,0,1,1\n" + longLine,
       "Error reading file: line 4 is too long: a line may hold at most "
       "65536 bytes with its line end"},
      {"dir.vorplex", "<dir>", kReadDirectory},
  };
  for (const auto& c : cases) {
    Sandbox box;
    const std::string name = c.name;
    // missing.vorplex is never written, and "<dir>" makes a directory of that name instead.
    if (c.content == "<dir>") {
      box.mkdir(name);
    } else if (name != "missing.vorplex") {
      box.write(name, c.content);
    }
    const RunResult run = box.run(kExe, {"--file", name, "--nojpg"});
    // The missing file's text comes from the system, so it is built from kNotFound here.
    const std::string message =
        name == "missing.vorplex"
            ? "Failed to open file: open missing.vorplex: " + kNotFound
            : c.message;
    EXPECT_EQ(1, run.status) << name;
    EXPECT_EQ("", run.out) << name;
    EXPECT_TRUE(isLogLine(run.err, message)) << name << ": " << run.err;
    EXPECT_FALSE(box.exists(box.listing().empty() ? "x" : "x.svg"));
    // No name containing .svg may remain, so a fatal input leaves no partial document.
    for (const std::string& f : box.listing())
      EXPECT_EQ(std::string::npos, f.find(".svg")) << name << " left " << f;
  }
}

TEST(RendererInput, LineLimitIsExact) {
  // 65535 bytes and LF fit; so does a last line of 65535 bytes without one.
  const std::string body = "VPTXT.Top '" + std::string(65535 - 12, 'a') + "'";
  ASSERT_EQ(65535u, body.size());
  // The body with LF is exactly 65536 bytes; the CRLF row drops one byte so that body, CR and LF
  // again total 65536, so CR counts toward the limit; the 70000 bytes after VPEXIT are never read
  // and so cannot fail the run.
  for (const std::string& content :
       {"VPFILE VERSION 2\n" + body + "\n", "VPFILE VERSION 2\n" + body,
        "VPFILE VERSION 2\r\n" + body.substr(1) + "\r\n",
        "VPFILE VERSION 2\nVPEXIT\n" + std::string(70000, 'z')}) {
    Sandbox box;
    box.write("p.vorplex", content);
    const RunResult run = box.run(kExe, {"--file", "p.vorplex", "--nojpg"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("Generated p.svg successfully\n", run.out);
  }
}

// A drawing with every feature, and the document it renders to.
const char kPlan[] =
    "VPFILE VERSION 2\r\n"
    "VPRESDEFINEX 320\r\n"
    "VPRESDEFINEY 240\n"
    "VPMARGIN 10 12\n"
    "VPFONTSIZE 14\n"
    "VPCURVE -3\n"
    "  VPTXT.Top 'A & B <plan>'  \n"
    "VPTXT.Bottom 'It's here'\n"
    "VPFILL on\n"
    "VPCIRCLE 100,100,50..255,0,0\n"
    "VPFILL OFF\n"
    "VPSQUARE 10,20,30\n"
    "10,20,30,40..0,128,0\n"
    "bogus line\n"
    "\n"
    "VPEXIT\n"
    "this line is never read\n";

// Traced: y is flipped against the height, so the circle at y 100 gets cy 240 - 100 = 140, the
// size-30 square at y 20 gets 240 - 20 - 30 = 190, and the curve runs from (10, 240 - 20) to (30,
// 240 - 40). The unfilled square gets fill none and the default black; the bogus and blank lines
// draw nothing.
const char kPlanSvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"240\">\n"
    "<rect width=\"320\" height=\"240\" fill=\"white\"/>\n"
    "<line x1=\"0\" y1=\"28\" x2=\"320\" y2=\"28\" stroke=\"black\" "
    "stroke-width=\"1\"/>\n"
    "<text x=\"10\" y=\"24\" font-size=\"14\" fill=\"black\">A &amp; B "
    "&lt;plan&gt;</text>\n"
    "<line x1=\"0\" y1=\"210\" x2=\"320\" y2=\"210\" stroke=\"black\" "
    "stroke-width=\"1\"/>\n"
    "<text x=\"10\" y=\"228\" font-size=\"14\" fill=\"black\">It's "
    "here</text>\n"
    "<circle cx=\"100\" cy=\"140\" r=\"50\" fill=\"rgb(255,0,0)\" "
    "stroke=\"rgb(255,0,0)\" stroke-width=\"2\"/>\n"
    "<rect x=\"10\" y=\"190\" width=\"30\" height=\"30\" fill=\"none\" "
    "stroke=\"rgb(0,0,0)\" stroke-width=\"2\"/>\n"
    "<path d=\"M 10 220 Q 20 213 30 200\" stroke=\"rgb(0,128,0)\" "
    "fill=\"none\" stroke-width=\"2\"/>\n"
    "</svg>\n";

// The input lies in a subdirectory, yet the SVG is written to the current directory under the
// input's base name; single-dash flags with = work too.
TEST(RendererRun, WritesTheDocumentIntoTheCurrentDirectory) {
  Sandbox box;
  box.mkdir("plans");
  box.write("plans/house.vorplex", kPlan);
  box.write("house.svg", std::string(10000, 'o'));  // emptied, overwritten
  const RunResult run = box.run(kExe, {"-file=plans/house.vorplex", "-nojpg"});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ("Generated house.svg successfully\n", run.out);
  EXPECT_EQ("", run.err);
  // Comparing the whole file shows the old 10000 bytes left no tail.
  EXPECT_EQ(kPlanSvg, box.read("house.svg"));
  EXPECT_EQ((Names{"house.svg", "plans"}), box.listing());
}

TEST(RendererRun, VerboseReportsEveryLine) {
  Sandbox box;
  box.write("v.vorplex",
            "VPFILE VERSION 2\n"
            "VPMARGIN 5 x\n"
            "VPRESDEFINEX 800 600\n"
            "VPTXT.Top Hello\n"
            "VPFILL On\n"
            "VPCIRCLE 100,100,50..255,0,0\n"
            "VPSQUARE 10,20,30\n"
            "VPCIRCLE\t10,20,5\n"
            "VPSQUARE 1,2\n"
            "1,2,3..9,9,9\n"
            "\n"
            " VPEXIT \n"
            "never read\n");
  const RunResult run =
      box.run(kExe, {"--file", "v.vorplex", "--verbose", "--nojpg"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(
      "Detected VPFILE VERSION 2\n"
      "Processing line 2: VPMARGIN 5 x\n"
      "Set marginTop to 5\n"
      "Processing line 3: VPRESDEFINEX 800 600\n"
      "Processing line 4: VPTXT.Top Hello\n"
      "Set topText: \n"
      "Processing line 5: VPFILL On\n"
      "Fill mode enabled\n"
      "Processing line 6: VPCIRCLE 100,100,50..255,0,0\n"
      "Added circle at (100,380) radius 50 color rgb(255,0,0) fillMode true\n"
      "Processing line 7: VPSQUARE 10,20,30\n"
      "Added square at (10,460) size 30 color rgb(0,0,0) fillMode true\n"
      "Processing line 8: VPCIRCLE\t10,20,5\n"
      "Skipping malformed VPCIRCLE line\n"
      "Processing line 9: VPSQUARE 1,2\n"
      "Skipping malformed VPSQUARE parameters\n"
      "Processing line 10: 1,2,3..9,9,9\n"
      "Skipping malformed line: 1,2,3\n"
      "Processing line 11: \n"
      "Skipping malformed line: \n"
      "Processing line 12: VPEXIT\n"
      "Found VPEXIT, stopping parse.\n"
      "Generated v.svg successfully\n",
      run.out);

  // A second accepted header, echoed as written, and a final VPEXIT without a line end is still
  // read.
  box.write("one.vorplex", "VORPLEX FILE FORMAT V1\nVPEXIT");
  EXPECT_EQ(
      "Detected VORPLEX FILE FORMAT V1\n"
      "Processing line 2: VPEXIT\n"
      "Found VPEXIT, stopping parse.\n"
      "Generated one.svg successfully\n",
      box.run(kExe, {"--file", "one.vorplex", "--verbose", "--nojpg"}).out);
}

#ifndef _WIN32
// The mode is 0666 minus the child's umask: 022 gives 0644, 077 gives 0600, and 0 leaves 0666.
TEST(RendererRun, SvgIsCreatedWithMode0666AsNarrowedByTheUmask) {
  for (unsigned mask : {022u, 0u, 077u}) {
    Sandbox box;
    box.write("p.vorplex", "VPFILE VERSION 2\n");
    box.setUmask(mask);
    ASSERT_EQ(0, box.run(kExe, {"--file", "p.vorplex", "--nojpg"}).status);
    struct stat info {};
    ASSERT_EQ(0, ::stat((box.dir() + "/p.svg").c_str(), &info));
    EXPECT_EQ(0666u & ~mask, info.st_mode & 0777u) << mask;
  }
}
#endif

// Each failure to create the SVG ends the run with status 1 and one log line naming the open of
// p.svg and the reason.
TEST(RendererOutput, FailuresToCreateOrWriteTheSvgAreFatal) {
  {
    Sandbox box;
    box.write("p.vorplex", "VPFILE VERSION 2\n");
    box.mkdir("p.svg");
    const RunResult run = box.run(kExe, {"--file", "p.vorplex", "--nojpg"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("", run.out);
    EXPECT_TRUE(isLogLine(
        run.err, "Failed to create p.svg: open p.svg: " + kIsADirectory))
        << run.err;
  }
#ifndef _WIN32
  {
    // A FIFO or a device under the SVG's name, directly or through a link:
    // refused without opening it (a FIFO would block the run for ever) and
    // left as it was.
    const struct {
      const char* what;
      // Creates the special file at the path, returning 0 on success as the system calls do.
      int (*make)(const std::string& path);
    } cases[] = {
        {"FIFO",
         [](const std::string& p) { return ::mkfifo(p.c_str(), 0666); }},
        {"link to /dev/full",
         [](const std::string& p) {
           return ::symlink("/dev/full", p.c_str());
         }},
        {"link to /dev/null",
         [](const std::string& p) {
           return ::symlink("/dev/null", p.c_str());
         }},
    };
    for (const auto& c : cases) {
      Sandbox box;
      box.write("p.vorplex", "VPFILE VERSION 2\n");
      ASSERT_EQ(0, c.make(box.dir() + "/p.svg")) << c.what;
      const RunResult run = box.run(kExe, {"--file", "p.vorplex", "--nojpg"});
      EXPECT_EQ(1, run.status) << c.what;
      EXPECT_EQ("", run.out) << c.what;
      EXPECT_TRUE(isLogLine(
          run.err, "Failed to create p.svg: open p.svg: Not a regular file"))
          << c.what << ": " << run.err;
      // The special file stays in place and nothing is added beside it.
      EXPECT_EQ((Names{"p.svg", "p.vorplex"}), box.listing()) << c.what;
    }
  }
  {
    // A symbolic link to a regular file elsewhere is followed.
    Sandbox box;
    box.write("p.vorplex", "VPFILE VERSION 2\n");
    box.mkdir("out");
    // The relative target resolves from the link's directory, the run directory, so the document
    // must land in out/t.svg.
    ASSERT_EQ(0, ::symlink("out/t.svg", (box.dir() + "/p.svg").c_str()));
    const RunResult run = box.run(kExe, {"--file", "p.vorplex", "--nojpg"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(box.read("p.svg"), box.read("out/t.svg"));
    EXPECT_NE(std::string::npos, box.read("out/t.svg").find("</svg>"));
  }
  if (::geteuid() != 0) {  // root may write into a read-only directory
    Sandbox box;
    box.write("p.vorplex", "VPFILE VERSION 2\n");
    ::chmod(box.dir().c_str(), 0555);
    // At mode 0555 the renderer can read p.vorplex but cannot create p.svg beside it.
    const RunResult run = box.run(kExe, {"--file", "p.vorplex", "--nojpg"});
    EXPECT_EQ(1, run.status);
    EXPECT_TRUE(isLogLine(
        run.err, "Failed to create p.svg: open p.svg: Permission denied"))
        << run.err;
  }
#endif
}

}  // namespace

namespace {

// The example is read by absolute path, its SVG lands in the sandbox, and it must match the
// committed file byte for byte.
TEST(RendererRun, BundledExampleRendersToItsCommittedSvg) {
  vptest::Sandbox box;
  const std::string dir = vptest::buildPath(EXAMPLES_DIR);
  const vptest::RunResult run =
      box.run(kExe, {"--file", dir + "/plan.vorplex", "--nojpg"});
  ASSERT_EQ(0, run.status) << run.err;
  std::ifstream committed(dir + "/plan.svg", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(committed), {}),
            box.read("plan.svg"));
}

}  // namespace

namespace {

// Caption bytes that are no UTF-8 reach the SVG as one U+FFFD ("~" below)
// per maximal subpart, in both captions.
TEST(RendererRun, CaptionsRepairOneReplacementPerMaximalSubpart) {
  // The first row also shows that an apostrophe inside the quotes survives, and the last that
  // escaping follows the repair.
  const struct {
    std::string caption, written;
  } cases[] = {
      {"\xEF\xBF'", "~'"},
      {"x\xE2\x82y", "x~y"},
      {"\xED\xA0\x80", "~~~"},
      {"\xE0\x80\xF4\x90", "~~~~"},
      {"a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       "a~~~b~c~~d"},
      {"\xF0\x9F\x98 & <", "~ &amp; &lt;"},
  };
  // Each ~ becomes EF BF BD, the UTF-8 form of U+FFFD; no caption here holds a real ~.
  const auto replaced = [](const std::string& text) {
    std::string out;
    for (const char ch : text) {
      if (ch == '~')
        out += "\xEF\xBF\xBD";
      else
        out.push_back(ch);
    }
    return out;
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("cap.vorplex", "VPFILE VERSION 2\nVPTXT.Top '" + c.caption +
                                 "'\nVPTXT.Bottom '" + c.caption + "'\n");
    const RunResult run = box.run(kExe, {"--file", "cap.vorplex", "--nojpg"});
    const std::string shown = ::testing::PrintToString(c.caption);
    EXPECT_EQ(0, run.status) << shown << run.err;
    const std::string text = replaced(c.written);
    // The default page: 640 by 480 at font size 16, holding both captions and nothing else.
    EXPECT_EQ(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" "
        "height=\"480\">\n"
        "<rect width=\"640\" height=\"480\" fill=\"white\"/>\n"
        "<line x1=\"0\" y1=\"40\" x2=\"640\" y2=\"40\" stroke=\"black\" "
        "stroke-width=\"1\"/>\n"
        "<text x=\"10\" y=\"36\" font-size=\"16\" fill=\"black\">" +
            text +
            "</text>\n"
            "<line x1=\"0\" y1=\"440\" x2=\"640\" y2=\"440\" "
            "stroke=\"black\" stroke-width=\"1\"/>\n"
            "<text x=\"10\" y=\"460\" font-size=\"16\" fill=\"black\">" +
            text + "</text>\n</svg>\n",
        box.read("cap.svg"))
        << shown;
  }
}

}  // namespace
