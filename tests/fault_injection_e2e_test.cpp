// Limits and failing writes, arranged from outside the programs: a file
// size limit that cuts a write off part way, an address-space limit that
// memory runs out against, a read-only directory. (A directory or a device
// in the way is covered beside each program's other output tests.) Each
// case checks the message, the exit status and what is left on disk. The
// cases work as root too (CI runs as root, and root ignores permission
// bits) but for the read-only directory, which only runs as a user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vptest::isLogLine;
using vptest::RunResult;
using vptest::Sandbox;
using Names = std::vector<std::string>;

const std::string kVorplex = VORPLEX_EXE;
const std::string kImporter = SVG2VORPLEX_EXE;
const std::string kFake = FAKE_CONVERTER_EXE;

// Runs its arguments with every file it writes limited to 512 bytes. The
// signal the limit raises (SIGXFSZ) would end a program silently; the
// programs ignore it, so the write that crosses the limit fails with EFBIG
// ("File too large") and they report it.
constexpr char kLimited[] =
    "#!/bin/sh\n"
    "ulimit -f 1\n"
    "exec \"$@\"\n";

// Runs its arguments in 48 MiB of address space: enough for either program
// to start and handle a small input, too little for the inputs below.
constexpr char kLittleMemory[] =
    "#!/bin/sh\n"
    "ulimit -v 49152\n"
    "exec \"$@\"\n";

constexpr char kOutOfMemory[] =
    "Out of memory: the system refused to give the run more memory";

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
// must replace the JPG whole or not at all: a failed write leaves the JPG
// from before, or none, no temporary file, and the SVG, even with --nosvg.
// Where the converter made the directory read-only nothing can be moved or
// removed, and its PNG stays.
TEST(RendererJpgFault, FailedReencodingLeavesTheEarlierJpgOrNone) {
  const struct {
    const char* what;
    bool asUserOnly;    // root writes into a read-only directory anyway
    const char* after;  // run by the converter after it wrote its image
    bool limited;       // the renderer runs under the file size limit
    bool earlier;       // a JPG was there before the run
    const char* left;   // what is under plan.jpg afterwards
    const char* reason;
  } cases[] = {
      {"a write cut off part way", false, "", true, false, "none",
       R"(write plan\.jpg: File too large)"},
      {"a write cut off part way", false, "", true, true, "earlier",
       R"(write plan\.jpg: File too large)"},
      {"a read-only directory", true, "/bin/chmod 555 .\n", false, false, "png",
       R"(open plan\.jpg: Permission denied)"},
  };
  const std::string earlier = "\xFF\xD8\xFF an earlier JPG";
  for (const auto& c : cases) {
    if (c.asUserOnly && ::geteuid() == 0) continue;
    const std::string shown =
        std::string(c.what) + (c.earlier ? ", a JPG before" : "");
    Sandbox box;
    box.write("plan.vorplex", kSmallDrawing);
    if (c.earlier) box.write("plan.jpg", earlier);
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
    EXPECT_EQ(1, run.status) << shown;
    EXPECT_EQ("Generated plan.svg successfully\n", run.out) << shown;
    EXPECT_TRUE(isLogLineLike(
        run.err, std::string("JPG conversion failed with error: ") + c.reason))
        << shown << ": " << run.err;
    const std::string left = c.left;
    Names names = {"fake.args", "plan.svg", "plan.vorplex"};
    if (left != "none") names.push_back("plan.jpg");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, box.listing()) << shown;
    if (left == "png") {
      EXPECT_EQ(0, box.read("plan.jpg").rfind("\x89PNG\r\n", 0)) << shown;
    }
    if (left == "earlier") {
      EXPECT_TRUE(box.read("plan.jpg") == earlier) << shown;
    }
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
    EXPECT_TRUE(isLogLineLike(run.err, R"(Failed to write output file: write )"
                                       R"(p\.vorplex: File too large)"))
        << run.err;
    const Names files = earlier ? Names{"p.svg", "p.vorplex"} : Names{"p.svg"};
    EXPECT_EQ(files, box.listing());
    if (earlier) {
      EXPECT_EQ("VPFILE VERSION 2\nVPEXIT", box.read("p.vorplex"));
    }
  }
}

// Address-space limits break AddressSanitizer's own reservations.
#if defined(__SANITIZE_ADDRESS__)
#define VP_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VP_UNDER_ASAN 1
#endif
#endif

#ifndef VP_UNDER_ASAN
// Memory running out is one fatal line and status 1, never an abort, and
// no partial output is left behind: not the renderer's SVG, which it
// writes while it works, nor the importer's temporary file.
TEST(OutOfMemory, EndsEitherProgramWithOneLineAndNoPartialFile) {
  // About 40 MB of segments in many colours, and an SVG without end.
  std::string drawing = "VPFILE VERSION 2\n";
  for (int i = 0; i < 1500000; ++i)
    drawing += std::to_string(i % 640) + "," + std::to_string(i % 480) + "," +
               std::to_string(i * 7 % 640) + "," + std::to_string(i * 3 % 480) +
               ".." + std::to_string(i % 256) + "," +
               std::to_string(i / 256 % 256) + ",7\n";
  const struct {
    const char* what;
    std::string program;
    Names args;
  } cases[] = {
      {"renderer", kVorplex, {"--file", "big.vorplex", "--nojpg"}},
      {"importer", kImporter, {"--file", "/dev/zero"}},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("big.vorplex", drawing);
    box.installScript("little-memory", kLittleMemory);
    Names args = {c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // A small input works under the same limit.
    box.write("small.vorplex", kSmallDrawing);
    const RunResult small =
        box.run(box.bin() + "/little-memory",
                {kVorplex, "--file", "small.vorplex", "--nojpg", "--nosvg"});
    EXPECT_EQ(0, small.status) << small.err;
    fs::remove(box.dir() + "/small.vorplex");

    const RunResult run = box.run(box.bin() + "/little-memory", args);
    EXPECT_EQ(1, run.status) << c.what;
    EXPECT_EQ("", run.out) << c.what;
    EXPECT_TRUE(isLogLine(run.err, kOutOfMemory)) << c.what << ": " << run.err;
    Names left = box.listing();
    left.erase(std::remove(left.begin(), left.end(), "little-memory"),
               left.end());
    EXPECT_EQ(Names{"big.vorplex"}, left) << c.what;
  }
}
#endif

// Replacing a drawing keeps its permission bits: a private one stays
// private. A new one gets 0644 as narrowed by the umask.
TEST(ImporterOutput, ReplacingAFileKeepsItsPermissionBits) {
  const struct {
    int existing;  // -1: no earlier file
    unsigned umask;
    int expected;
  } cases[] = {
      {0600, 022, 0600}, {0640, 077, 0640}, {0755, 022, 0755},
      {-1, 022, 0644},   {-1, 077, 0600},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("p.svg", "<svg width=\"10\" height=\"20\"/>");
    if (c.existing >= 0) {
      box.write("p.vorplex", "old");
      ::chmod((box.dir() + "/p.vorplex").c_str(), c.existing);
    }
    box.setUmask(c.umask);
    const RunResult run = box.run(kImporter, {"--file", "p.svg"});
    EXPECT_EQ(0, run.status) << run.err;
    struct stat info {};
    ASSERT_EQ(0, ::stat((box.dir() + "/p.vorplex").c_str(), &info));
    EXPECT_EQ(c.expected, static_cast<int>(info.st_mode & 07777))
        << std::oct << c.existing << " " << c.umask;
  }
}

}  // namespace
