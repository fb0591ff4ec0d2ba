// Failing writes, arranged from outside the programs: a file size limit
// that cuts a write off part way, a read-only directory. (A directory in
// the way and a full device are covered beside each program's other
// output tests.) Each case checks the message, the exit status and what
// is left on disk. The cases work as root too (CI runs as root, and root
// ignores permission bits) but for the read-only directory, which only
// runs as a user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/sandbox.h"

namespace {

using vptest::isLogLine;
using vptest::RunResult;
using vptest::Sandbox;
using Names = std::vector<std::string>;

const std::string kVorplex = VORPLEX_EXE;
const std::string kImporter = SVG2VORPLEX_EXE;
const std::string kFake = FAKE_CONVERTER_EXE;

// Runs its arguments with every file it writes limited to 512 bytes. The
// signal the limit raises is ignored, so the write that crosses it fails
// with EFBIG ("File too large") and the program sees the error.
constexpr char kLimited[] =
    "#!/bin/sh\n"
    "trap '' XFSZ\n"
    "ulimit -f 1\n"
    "exec \"$@\"\n";

// A drawing whose SVG is several kilobytes: a hundred curves.
std::string largeDrawing() {
  std::string text = "VPFILE VERSION 2\n";
  for (int i = 0; i < 100; ++i)
    text += std::to_string(i) + ",0," + std::to_string(i + 5) + ",9.." +
            std::to_string(i) + ",0,0\n";
  return text;
}

TEST(RendererSvgFault, WriteCutOffPartWayRemovesThePartialSvg) {
  Sandbox box;
  box.write("p.vorplex", largeDrawing());
  box.installScript("limited", kLimited);
  const RunResult run = box.run(box.bin() + "/limited",
                                {kVorplex, "--file", "p.vorplex", "--nojpg"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("", run.out);
  EXPECT_TRUE(
      isLogLine(run.err, "Failed to write p.svg: write p.svg: File too large"))
      << run.err;
  EXPECT_EQ(Names{"p.vorplex"}, box.listing());
}

// A drawing whose SVG fits in the limit above; its JPEG does not.
const char kSmallDrawing[] =
    "VPFILE VERSION 2\nVPFILL ON\nVPSQUARE 10,5,10..255,0,0\n";

// True when `err` is one time-stamped log line matching `pattern`.
bool isLogLineLike(const std::string& err, const std::string& pattern) {
  return std::regex_match(
      err, std::regex(std::string(vptest::kStamp) + pattern + "\n"));
}

// The converter wrote a PNG under the JPG's name; re-encoding it as a JPEG
// must replace it whole or not at all: a failed write leaves the PNG as it
// was, no temporary file, and the SVG, even with --nosvg.
TEST(RendererJpgFault, FailedReencodingKeepsTheConvertersImage) {
  const struct {
    const char* what;
    bool asUserOnly;    // root writes into a read-only directory anyway
    const char* after;  // run by the converter after it wrote its image
    bool limited;       // the renderer runs under the file size limit
    const char* reason;
  } cases[] = {
      {"a write cut off part way", false, "", true,
       R"(write plan\.jpg: File too large)"},
      {"a read-only directory", true, "/bin/chmod 555 .\n", false,
       R"(open plan\.jpg: Permission denied)"},
  };
  for (const auto& c : cases) {
    if (c.asUserOnly && ::geteuid() == 0) continue;
    Sandbox box;
    box.write("plan.vorplex", kSmallDrawing);
    box.installProgram(kFake, "fake");
    box.installScript("rsvg-convert", std::string("#!/bin/sh\n") +
                                          "\"${0%/*}/fake\" \"$@\" || "
                                          "exit\n" +
                                          c.after);
    box.installScript("limited", kLimited);
    box.setEnv("FAKE_IMAGE", "png");
    const std::vector<std::string> args = {"--file", "plan.vorplex", "--nosvg"};
    std::vector<std::string> limitedArgs = {kVorplex};
    limitedArgs.insert(limitedArgs.end(), args.begin(), args.end());
    const RunResult run = c.limited
                              ? box.run(box.bin() + "/limited", limitedArgs)
                              : box.run(kVorplex, args);
    EXPECT_EQ(1, run.status) << c.what;
    EXPECT_EQ("Generated plan.svg successfully\n", run.out) << c.what;
    EXPECT_TRUE(isLogLineLike(
        run.err, std::string("JPG conversion failed with error: ") + c.reason))
        << c.what << ": " << run.err;
    EXPECT_EQ((Names{"fake.args", "plan.jpg", "plan.svg", "plan.vorplex"}),
              box.listing())
        << c.what;
    EXPECT_EQ(0, box.read("plan.jpg").rfind("\x89PNG\r\n", 0)) << c.what;
  }
}

// The importer replaces its output whole or not at all: a write that fails
// part way leaves an earlier drawing as it was and no temporary file.
TEST(ImporterOutputFault, WriteCutOffPartWayLeavesTheEarlierFile) {
  std::string svg = "<svg width=\"640\" height=\"480\">\n";
  for (int i = 0; i < 50; ++i)
    svg += "<line x1=\"" + std::to_string(i) +
           "\" y1=\"0\" x2=\"9\" y2=\"9\" stroke=\"rgb(1,2,3)\"/>\n";
  svg += "</svg>\n";
  for (const bool earlier : {false, true}) {
    Sandbox box;
    box.write("p.svg", svg);
    if (earlier) box.write("p.vorplex", "VPFILE VERSION 2\nVPEXIT");
    box.installScript("limited", kLimited);
    const RunResult run =
        box.run(box.bin() + "/limited", {kImporter, "--file", "p.svg"});
    EXPECT_EQ(1, run.status) << earlier;
    EXPECT_EQ("", run.out) << earlier;
    EXPECT_TRUE(isLogLineLike(run.err,
                              R"(Failed to write output file: write )"
                              R"(p\.vorplex: File too large)"))
        << run.err;
    const Names files = earlier ? Names{"p.svg", "p.vorplex"} : Names{"p.svg"};
    EXPECT_EQ(files, box.listing());
    if (earlier) {
      EXPECT_EQ("VPFILE VERSION 2\nVPEXIT", box.read("p.vorplex"));
    }
  }
}

}  // namespace
