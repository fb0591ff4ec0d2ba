/*
 * Tests findProgram and runProgram against real files in a fresh temporary directory, setting PATH
 * and PATHEXT per case. The run tests copy this very test program in as the child to start.
 * Because kChild is set up during static initialization, a copy started with VP_PROCESS_CHILD set
 * records its arguments and exits before any test runs. Each test then compares what the child
 * recorded, or the exit status text that came back, with what it passed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "common/win32.h"
#include "tests/temp_dir.h"
#include "vorplex/process.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;

// A copy of this test program started with VP_PROCESS_CHILD set is the
// child of the run tests: before any test it writes its arguments, as the C
// runtime split them, one a line to the file VP_PROCESS_CHILD names, and
// ends with the status VP_PROCESS_STATUS.
const bool kChild = [] {
  // Unset in a normal run, so kChild is false and the program goes on as the test suite.
  const char* record = std::getenv("VP_PROCESS_CHILD");
  if (record == nullptr) return false;
  if (FILE* out = std::fopen(record, "wb")) {
    // __argv is the C runtime's split of the command line, so the record shows exactly how the
    // quoting was undone; argv[0] is the bare name the line began with, "tool" in the run tests.
    for (int i = 0; i < __argc; ++i) std::fprintf(out, "%s\n", __argv[i]);
    std::fclose(out);
  }
  const char* status = std::getenv("VP_PROCESS_STATUS");
  // Base 0 lets strtoul read hexadecimal, so "0xC0000005" yields a status above 65535; ExitProcess
  // ends the child before main, so no test runs in it.
  ExitProcess(status ? static_cast<UINT>(std::strtoul(status, nullptr, 0)) : 0);
}();

void setVariable(const char* name, const std::string& value) {
  SetEnvironmentVariableW(vp::widen(name).c_str(), vp::widen(value).c_str());
}
// A null value deletes the variable, so getVariable then reports it as absent.
void unsetVariable(const char* name) {
  SetEnvironmentVariableW(vp::widen(name).c_str(), nullptr);
}

// Each test runs in a fresh directory, the current one while it lasts,
// with the lookup's variables restored afterwards.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = vptest::makeTempDir("vpprocess");
    // The current directory matters to findProgram, which also looks in "." for a program of the
    // same name.
    fs::current_path(dir_);
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value)
                             : std::nullopt);
    }
    // With both unset, the current directory is searched and executableExtensions falls back to
    // .com, .exe, .bat, .cmd unless a case sets PATHEXT.
    unsetVariable("NoDefaultCurrentDirectoryInExePath");
    unsetVariable("PATHEXT");
  }
  void TearDown() override {
    // saved_ holds one entry per kVariables name, in the same order; nullopt means the variable
    // was absent, so it is unset again.
    for (size_t i = 0; i < saved_.size(); ++i)
      saved_[i] ? setVariable(kVariables[i], *saved_[i])
                : unsetVariable(kVariables[i]);
    // Leaves the temporary directory before removing it, so it is no longer the current one.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Writes `text` to `path` (relative to the test directory).
  static void put(const std::string& path, const std::string& text) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
    // Binary mode keeps the bytes as given, so a batch file keeps its \r\n line ends.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Copies this test program to `path`, as a child that records its run.
  static void installChild(const std::string& path) {
    wchar_t self[MAX_PATH];
    // With a null module this is the running test program; the copy runs the same static
    // initializer and so acts as the child.
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(self, path);
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string abs(const std::string& name) const {
    return (dir_ / name).string();
  }

  // Where the lookup ends: a path relative to the test directory, or null.
  struct Lookup {
    std::string path, pathext;  // PATHEXT "<unset>": the variable is unset
    const char* found;
  };
  void expectLookups(const std::string& name,
                     const std::vector<Lookup>& cases) const {
    for (const auto& c : cases) {
      setVariable("PATH", c.path);
      c.pathext == "<unset>" ? unsetVariable("PATHEXT")
                             : setVariable("PATHEXT", c.pathext);
      std::string found, err;
      const bool ok = findProgram(name, &found, &err);
      const std::string shown = c.path + " with PATHEXT " + c.pathext;
      if (c.found) {
        EXPECT_TRUE(ok) << shown << ": " << err;
        // fs::equivalent compares the files themselves, so a different spelling of the same path,
        // such as a trailing separator, still matches.
        EXPECT_TRUE(ok && fs::equivalent(fs::u8path(found), abs(c.found)))
            << shown << ": " << found;
      } else {
        EXPECT_FALSE(ok) << shown << " gave " << found;
        // Every failure message names the program, as in "find tool: ...".
        EXPECT_NE(std::string::npos, err.find(name)) << err;
      }
    }
  }

  // Saved in SetUp and restored in TearDown, including the two child variables that the run tests
  // set.
  static constexpr const char* kVariables[] = {
      "PATH", "PATHEXT", "NoDefaultCurrentDirectoryInExePath",
      "VP_PROCESS_CHILD", "VP_PROCESS_STATUS"};
  fs::path old_, dir_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(ProcessTest, FindProgramTriesEachExtensionOfPathextInOrder) {
  put("x/tool.exe", "");
  put("x/tool.cmd", "");
  put("d/tool.bat", "");
  // A directory named tool.exe fails isFile, so with the default order d yields tool.bat.
  fs::create_directories("d/tool.exe");  // a directory: passed over
  put("rel/tool.exe", "");
  const std::string x = abs("x"), d = abs("d");
  // ".bat;.com" finds nothing because x holds only .exe and .cmd. "rel;x" fails because the
  // relative entry holding tool.exe comes first and is refused, not skipped. "x;rel" succeeds
  // because x ends the search first.
  expectLookups("tool",
                {
                    {x, "<unset>", "x/tool.exe"},
                    {x, "", "x/tool.exe"},
                    {x, ";;", "x/tool.exe"},
                    {x, ".CMD;.EXE", "x/tool.cmd"},  // compared in lower case
                    {x, "cmd;exe", "x/tool.cmd"},    // the dot supplied
                    {x, ".bat;.com", nullptr},
                    {d, "<unset>", "d/tool.bat"},
                    {";;" + d + ";;" + x, "<unset>", "d/tool.bat"},
                    {"\"" + x + "\"", "<unset>", "x/tool.exe"},
                    {x + "\\", "<unset>", "x/tool.exe"},
                    {"nowhere;" + x, "<unset>", "x/tool.exe"},
                    {"rel;" + x, "<unset>", nullptr},  // the relative entry
                    {x + ";rel", "<unset>", "x/tool.exe"},
                    {".\\rel;" + x, "<unset>", nullptr},
                    {"", "<unset>", nullptr},
                });
  // The message shows the candidate as built from the entry: "rel" joined to "tool.exe" with a
  // backslash.
  setVariable("PATH", "rel");
  std::string found, err;
  EXPECT_FALSE(findProgram("tool", &found, &err));
  EXPECT_EQ("find tool: rel\\tool.exe is reached through a relative PATH entry",
            err);
  // An unset PATH reads as empty, so there is no entry to search.
  unsetVariable("PATH");
  EXPECT_FALSE(findProgram("tool", &found, &err));
  EXPECT_EQ("find tool: not found on PATH", err);
}

TEST_F(ProcessTest, FindProgramRefusesAnotherProgramInTheCurrentDirectory) {
  put("x/tool.exe", "");
  // The default order tries .com, .exe, .bat in "."; the match ".\tool.bat" is reported without
  // its leading ".\", as "tool.bat".
  put("tool.bat", "");  // found first when the current directory counts
  setVariable("PATH", abs("x"));
  std::string found, err;
  EXPECT_FALSE(findProgram("tool", &found, &err));
  EXPECT_EQ(
      "find tool: tool.bat in the current directory would be started instead",
      err);
  // Not searched when the variable exists, even empty.
  setVariable("NoDefaultCurrentDirectoryInExePath", "");
  EXPECT_TRUE(findProgram("tool", &found, &err)) << err;
  unsetVariable("NoDefaultCurrentDirectoryInExePath");
  // The very file the search path yields.
  setVariable("PATH", abs(".") + ";" + abs("x"));
  EXPECT_TRUE(findProgram("tool", &found, &err)) << err;
  EXPECT_TRUE(fs::equivalent(fs::u8path(found), abs("tool.bat"))) << found;
}

TEST_F(ProcessTest, FindProgramPassesOverTheSystemsConvert) {
  wchar_t buffer[MAX_PATH];
  GetSystemDirectoryW(buffer, MAX_PATH);
  const fs::path systemConvert = fs::path(buffer) / "convert.exe";
  // When convert.exe is absent, the test puts an empty one in the system directory and removes it
  // at the end; it skips if it cannot write there.
  const bool ours = !fs::exists(systemConvert);
  if (ours) {
    std::error_code ec;
    std::ofstream(systemConvert, std::ios::binary) << "";
    if (!fs::exists(systemConvert, ec)) GTEST_SKIP() << "system32 read-only";
  }
  put("x/convert.exe", "");
  put("x/tool.exe", "");
  const std::string sys = fs::path(buffer).u8string();
  // In the first case the only entry is the system directory itself, which is passed over, so
  // nothing is found; in the second, x's convert.exe is found.
  expectLookups("convert",
                {{sys, "<unset>", nullptr},
                 {sys + ";" + abs("x"), "<unset>", "x/convert.exe"}});
  if (ours) fs::remove(systemConvert);
}

TEST_F(ProcessTest, RunProgramPassesEachArgumentWhole) {
  installChild("bin/tool.exe");
  setVariable("PATH", abs("bin"));
  setVariable("VP_PROCESS_CHILD", abs("args.txt"));
  // The arguments cover spaces, quotation marks, trailing backslashes, a backslash before a
  // quotation mark, an empty argument, "*" and non-ASCII UTF-8 text; each must come back unchanged
  // after quoting and the wide and narrow conversions.
  const std::vector<std::string> args = {
      "-o",         "my plan.jpg",
      "it's \"x\"", "back\\",
      "two\\\\",    "a\\\"b",
      "",           "a\\b c\\",
      "*",          "pl\xC3\xA4n \xE2\x82\xAC"};
  std::string err;
  // A null errorOutput sends the child's standard error to NUL.
  ASSERT_TRUE(runProgram("tool", args, nullptr, &err)) << err;
  std::string expected = "tool\n";
  for (const auto& arg : args) expected += arg + "\n";
  EXPECT_EQ(expected, slurp("args.txt"));
}

// Entries given for the child replace the renderer's of the same name, the
// name compared without regard to case as Windows does, or are added; the
// renderer's own environment stays as it was.
TEST_F(ProcessTest, RunProgramGivesTheChildTheEntriesAsked) {
  installChild("bin/tool.exe");
  setVariable("PATH", abs("bin"));
  const struct {
    const char* own;  // the renderer's VP_PROCESS_STATUS, or null
    std::vector<std::string> environment;
    const char* err;  // null: success
  } cases[] = {
      {nullptr, {"VP_PROCESS_STATUS=7"}, "exit status 7"},
      {"3", {}, "exit status 3"},
      {"3", {"vp_process_status=0"}, nullptr},
  };
  for (const auto& c : cases) {
    const std::string shown = c.own ? c.own : "(unset)";
    if (c.own)
      setVariable("VP_PROCESS_STATUS", c.own);
    else
      unsetVariable("VP_PROCESS_STATUS");
    std::vector<std::string> environment = c.environment;
    // VP_PROCESS_CHILD goes only into the child's entries; the check below confirms runProgram
    // left this process's environment as it was.
    environment.push_back("VP_PROCESS_CHILD=" + abs("args.txt"));
    // Removed first, so the record read afterwards comes from this run.
    fs::remove("args.txt");
    std::string err;
    EXPECT_EQ(c.err == nullptr,
              runProgram("tool", {}, nullptr, &err, environment))
        << shown;
    if (c.err) {
      EXPECT_EQ(c.err, err) << shown;
    }
    EXPECT_EQ("tool\n", slurp("args.txt")) << shown;
    EXPECT_EQ(0u, GetEnvironmentVariableW(L"VP_PROCESS_CHILD", nullptr, 0))
        << shown;
  }
  unsetVariable("VP_PROCESS_STATUS");
}

TEST_F(ProcessTest, RunProgramReportsHowTheChildEnded) {
  installChild("bin/child.exe");
  put("bin/garbage.exe", "this is no program\n");
  setVariable("PATH", abs("bin"));
  setVariable("VP_PROCESS_CHILD", abs("args.txt"));
  const struct {
    const char* status;
    const char* err;
  } cases[] = {
      {"3", "exit status 3"},
      {"65535", "exit status 65535"},
      {"65536", "exit status 0x10000"},
      {"0xC0000005", "exit status 0xc0000005"},
  };
  for (const auto& c : cases) {
    setVariable("VP_PROCESS_STATUS", c.status);
    std::string err;
    EXPECT_FALSE(runProgram("child", {}, nullptr, &err)) << c.status;
    EXPECT_EQ(c.err, err) << c.status;
  }
  std::string err;
  EXPECT_FALSE(runProgram("garbage", {}, nullptr, &err));
  // garbage.exe is not a program, so CreateProcessW fails; the error must start with "start
  // <path>: ", say more after it, and hold no unfilled "%1".
  const std::string start = "start " + abs("bin\\garbage.exe") + ": ";
  EXPECT_EQ(start, err.substr(0, start.size())) << err;
  EXPECT_GT(err.size(), start.size()) << err;
  EXPECT_EQ(std::string::npos, err.find("%1")) << err;
  EXPECT_FALSE(runProgram("missing", {}, nullptr, &err));
  EXPECT_EQ("find missing: not found on PATH", err);
}

TEST_F(ProcessTest, RunProgramStartsBatchFilesOnlyWithPlainArguments) {
  // The batch file writes its first argument, quotes stripped, to ran.txt and exits with status 4;
  // spaces and parentheses pass passesThroughCmd.
  put("bin/fake.bat", "@echo %~1> ran.txt\r\n@exit /b 4\r\n");
  setVariable("PATH", abs("bin"));
  std::string err;
  EXPECT_FALSE(runProgram("fake", {"my plan (1).svg", "x.jpg"}, nullptr, &err));
  EXPECT_EQ("exit status 4", err);
  EXPECT_EQ("my plan (1).svg\r\n", slurp("ran.txt"));
  fs::remove("ran.txt");
  // Each argument holds a character that passesThroughCmd refuses, so runProgram fails before
  // cmd.exe starts and ran.txt never appears.
  for (const char* arg : {"a&b.svg", "50%.svg", "x|y", "a^b", "say\"hi\"",
                          "wow!.svg", "<in", "out>"}) {
    EXPECT_FALSE(runProgram("fake", {"-o", arg}, nullptr, &err)) << arg;
    EXPECT_EQ("start " + abs("bin\\fake.bat") +
                  ": cannot pass the argument \"" + arg +
                  "\" safely to a batch file",
              err);
    EXPECT_FALSE(fs::exists("ran.txt")) << arg;
  }
}

}  // namespace
}  // namespace vorplex
