#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vorplex/process.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh directory, the current one while it lasts, with
// PATH restored afterwards.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    std::string pattern =
        (fs::temp_directory_path() / "vpprocess.XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    fs::current_path(dir_);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Writes `text` to `path` (relative to the test directory) with `mode`.
  void put(const std::string& path, const std::string& text, int mode) {
    fs::create_directories(fs::path(path).parent_path().empty()
                               ? fs::path(".")
                               : fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
  }
  // A shell script `bin/<name>` running `body`, executable.
  void script(const std::string& name, const std::string& body) {
    put("bin/" + name, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body, 0755);
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string abs(const std::string& name) const {
    return (dir_ / name).string();
  }
  fs::path old_, dir_;
  std::string oldPath_;
};

TEST_F(ProcessTest, FindProgramTakesTheFirstDirectoryHoldingAnExecutable) {
  put("a/tool", "#!/bin/sh\n", 0644);  // no execute bit: passed over
  fs::create_directories("b/tool");    // a directory: passed over
  put("c/tool", "#!/bin/sh\n", 0100);  // the owner's execute bit is enough
  put("d/tool", "#!/bin/sh\n", 0755);
  put("rel/tool", "#!/bin/sh\n", 0755);
  put("f/other", "#!/bin/sh\n", 0755);
  fs::create_directories("g");
  fs::create_symlink(abs("f/other"), "g/tool");  // a link to an executable

  const struct {
    std::string path;
    const char* found;  // relative to the test directory; null: lookup fails
  } cases[] = {
      {abs("a") + ":" + abs("b") + ":" + abs("c") + ":" + abs("d"), "c/tool"},
      {"::" + abs("d") + "::", "d/tool"},
      {abs("d") + "/:" + abs("c"), "d/tool"},
      {abs("g") + ":" + abs("d"), "g/tool"},
      {"nowhere:" + abs("a") + ":" + abs("d"), "d/tool"},  // relative, empty
      {"rel:" + abs("d"), nullptr},   // the relative entry decides
      {abs("d") + ":rel", "d/tool"},  // too late to matter
      {"./rel:" + abs("d"), nullptr},
      {abs("a") + ":" + abs("b"), nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    ::setenv("PATH", c.path.c_str(), 1);
    std::string found, err;
    const bool ok = findProgram("tool", &found, &err);
    if (c.found) {
      EXPECT_TRUE(ok) << c.path << ": " << err;
      EXPECT_TRUE(fs::equivalent(found, abs(c.found)))
          << c.path << ": " << found;
      EXPECT_EQ('/', found.front()) << c.path;
    } else {
      EXPECT_FALSE(ok) << c.path << " gave " << found;
      EXPECT_NE(std::string::npos, err.find("tool")) << err;
    }
  }
  ::unsetenv("PATH");
  std::string found, err;
  EXPECT_FALSE(findProgram("tool", &found, &err));
  EXPECT_EQ("find tool: not found on PATH", err);
  ::setenv("PATH", "rel", 1);
  EXPECT_FALSE(findProgram("tool", &found, &err));
  EXPECT_EQ("find tool: rel/tool is reached through a relative PATH entry",
            err);
}

TEST_F(ProcessTest, RunProgramPassesEachArgumentWhole) {
  script("tool",
         "printf '%s\\n' \"$0\" \"$@\" > args.txt\n"
         "printf '%s\\n' \"$VP_PROCESS_TEST\" \"$(pwd -P)\" > env.txt\n");
  ::setenv("PATH", abs("bin").c_str(), 1);
  ::setenv("VP_PROCESS_TEST", "a value", 1);
  std::string err;
  ASSERT_TRUE(runProgram("tool",
                         {"-o", "my plan.jpg", "it's \"x\"", "*", "$HOME", ""},
                         nullptr, &err))
      << err;
  ::unsetenv("VP_PROCESS_TEST");
  EXPECT_EQ(abs("bin/tool") + "\n-o\nmy plan.jpg\nit's \"x\"\n*\n$HOME\n\n",
            slurp("args.txt"));
  EXPECT_EQ("a value\n" + fs::canonical(dir_).string() + "\n",
            slurp("env.txt"));
}

// Entries given for the child replace the renderer's of the same name, or
// are added; the renderer's own environment stays as it was.
TEST_F(ProcessTest, RunProgramGivesTheChildTheEntriesAsked) {
  script("tool",
         "printf '%s\\n' \"$VP_PROCESS_TEST\" \"${VP_ADDED-unset}\" "
         "\"$VP_KEPT\" > env.txt\n");
  ::setenv("PATH", abs("bin").c_str(), 1);
  ::setenv("VP_PROCESS_TEST", "the renderer's", 1);
  ::setenv("VP_PROCESS_TEST_LONGER", "another name", 1);
  ::setenv("VP_KEPT", "kept", 1);
  const struct {
    std::vector<std::string> environment;
    const char* seen;
  } cases[] = {
      {{}, "the renderer's\nunset\nkept\n"},
      {{"VP_PROCESS_TEST=the child's"}, "the child's\nunset\nkept\n"},
      {{"VP_ADDED=", "VP_PROCESS_TEST=a=b"}, "a=b\n\nkept\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    ASSERT_TRUE(runProgram("tool", {}, nullptr, &err, c.environment)) << err;
    EXPECT_EQ(c.seen, slurp("env.txt")) << c.seen;
    EXPECT_STREQ("the renderer's", std::getenv("VP_PROCESS_TEST"));
    EXPECT_EQ(nullptr, std::getenv("VP_ADDED"));
  }
  for (const char* name :
       {"VP_PROCESS_TEST", "VP_PROCESS_TEST_LONGER", "VP_KEPT"})
    ::unsetenv(name);
}

// The child leads a process group of its own, which is not the renderer's,
// so that the group can be ended as a whole.
TEST_F(ProcessTest, ChildLeadsAProcessGroupOfItsOwn) {
  script("tool", "echo $$ > pid.txt; cut -d' ' -f5 /proc/$$/stat > pgid.txt\n");
  ::setenv("PATH", abs("bin").c_str(), 1);
  std::string err;
  ASSERT_TRUE(runProgram("tool", {}, nullptr, &err)) << err;
  EXPECT_EQ(slurp("pid.txt"), slurp("pgid.txt"));
  EXPECT_NE(std::to_string(::getpgrp()) + "\n", slurp("pgid.txt"));
}

TEST_F(ProcessTest, ChildHasTheNullDeviceAndNoOtherDescriptors) {
  script("tool",
         "where=$(for fd in 0 1 2; do readlink /proc/$$/fd/$fd; done)\n"
         "echo \"$where\" > fds.txt\n"
         "ls /proc/self/fd > open.txt\n"
         "cat; echo out; echo err >&2\n");
  ::setenv("PATH", abs("bin").c_str(), 1);
  // A descriptor left open across exec by careless code elsewhere.
  const int leaked = ::open(".", O_RDONLY);
  ASSERT_GE(leaked, 3);
  std::string err;
  EXPECT_TRUE(runProgram("tool", {}, nullptr, &err)) << err;
  ::close(leaked);
  EXPECT_EQ("/dev/null\n/dev/null\n/dev/null\n", slurp("fds.txt"));
  // 0, 1, 2 and the descriptor ls itself reads the directory with.
  EXPECT_EQ("0\n1\n2\n3\n", slurp("open.txt"));
}

// Asked for, standard error comes back through a pipe of the child's own:
// standard output still goes nowhere, no other descriptor is passed on, and
// output beyond the limit is read (the child never blocks) but not kept.
TEST_F(ProcessTest, RunProgramCapturesStandardErrorWhenAsked) {
  script("tool",
         "ls /proc/self/fd > open.txt\n"
         "echo out; echo 'line one' >&2; echo 'line two' >&2\n"
         "head -c 200000 /dev/zero | tr '\\0' x >&2\n"
         "exit 4\n");
  ::setenv("PATH", abs("bin").c_str(), 1);
  std::string output, err;
  EXPECT_FALSE(runProgram("tool", {}, &output, &err));
  EXPECT_EQ("exit status 4", err);
  EXPECT_EQ(kMaxErrorOutput, output.size());
  EXPECT_EQ("line one\nline two\nxxx", output.substr(0, 21));
  EXPECT_EQ("0\n1\n2\n3\n", slurp("open.txt"));
}

// The renderer ignores SIGXFSZ for itself; its child gets the default back,
// so a converter under a file-size limit ends as it would on its own.
TEST_F(ProcessTest, ChildGetsTheDefaultForSignalsTheRendererIgnores) {
  script("tool", "grep SigIgn /proc/self/status > ignored.txt\n");
  ::setenv("PATH", abs("bin").c_str(), 1);
  const auto old = std::signal(SIGXFSZ, SIG_IGN);
  std::string err;
  EXPECT_TRUE(runProgram("tool", {}, nullptr, &err)) << err;
  std::signal(SIGXFSZ, old);
  const std::string line = slurp("ignored.txt");
  ASSERT_EQ(0u, line.find("SigIgn:")) << line;
  const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(0u, mask & (1ull << (SIGXFSZ - 1))) << line;
}

TEST_F(ProcessTest, RunProgramReportsHowTheChildEnded) {
  script("three", "exit 3\n");
  script("big", "exit 255\n");
  script("killed", "kill -KILL $$\n");
  script("segv", "kill -SEGV $$\n");
  put("bin/garbage", "this is no program\n", 0755);
  ::setenv("PATH", abs("bin").c_str(), 1);
  const struct {
    const char* name;
    std::string err;
  } cases[] = {
      {"three", "exit status 3"},
      {"big", "exit status 255"},
      {"killed", "signal: Killed"},
      {"segv", "signal: Segmentation fault"},
      {"garbage", "start " + abs("bin/garbage") + ": Exec format error"},
      {"missing", "find missing: not found on PATH"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(runProgram(c.name, {}, nullptr, &err)) << c.name;
    EXPECT_EQ(c.err, err) << c.name;
  }
}

}  // namespace
}  // namespace vorplex
