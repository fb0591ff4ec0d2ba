// Failing writes, arranged from outside the programs: a file size limit
// that cuts a write off part way, a directory in the way, a full device.
// Each case checks the message, the exit status and what is left on disk.
// The cases work as root too (CI runs as root, and root ignores
// permission bits); the read-only-directory cases only run as a user.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/sandbox.h"

namespace {

using vptest::isLogLine;
using vptest::RunResult;
using vptest::Sandbox;
using Names = std::vector<std::string>;

const std::string kVorplex = VORPLEX_EXE;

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

}  // namespace
