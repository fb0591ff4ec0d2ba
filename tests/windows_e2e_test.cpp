// What only Windows has, through the built programs: the converter lookup
// with PATHEXT, the current directory and drive-relative PATH entries, exit
// codes too large for POSIX, backslash paths and UTF-8 arguments.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vptest::isLogLine;
using vptest::RunResult;
using vptest::Sandbox;
using Names = std::vector<std::string>;

const std::string kExe = vptest::buildPath(VORPLEX_EXE);
const std::string kImporter = vptest::buildPath(SVG2VORPLEX_EXE);
const std::string kFake = vptest::buildPath(FAKE_CONVERTER_EXE);

const char kDrawing[] = "VPFILE VERSION 2\nVPRESDEFINEX 40\nVPEXIT\n";

// A batch file stands in for a converter only to show that it was chosen:
// through cmd.exe the exit status is lost, so it leaves its name in bat.ran
// and makes no JPG.
std::string batch(const std::string& name) {
  return "@echo off\r\necho " + name + "> bat.ran\r\n";
}

// Copies the fake converter into the run directory as `name`.
void installFakeInWork(const Sandbox& box, const std::string& name) {
  fs::copy_file(fs::u8path(kFake), fs::u8path(box.dir() + "\\" + name));
}

// Which stand-in ran: "rsvg-convert" or "convert" (the fake), the batch
// file's name, or "" for none.
std::string whatRan(const Sandbox& box) {
  if (box.exists("bat.ran")) {
    std::string name = box.read("bat.ran");
    while (!name.empty() &&
           (name.back() == '\n' || name.back() == '\r' || name.back() == ' '))
      name.pop_back();
    return name;
  }
  if (box.exists("rsvg-convert.args")) return "rsvg-convert";
  if (box.exists("convert.args")) return "convert";
  return "";
}

TEST(WindowsLookup, PathextChoosesTheCandidateInItsOrder) {
  const struct {
    const char* pathext;  // null: unset
    Names installed;
    const char* runs;
  } cases[] = {
      {nullptr, {"rsvg-convert.bat", "rsvg-convert.exe"}, "rsvg-convert"},
      {"", {"rsvg-convert.bat", "rsvg-convert.exe"}, "rsvg-convert"},
      {nullptr, {"rsvg-convert.cmd", "rsvg-convert.bat"}, "rsvg-convert.bat"},
      {".BAT;.EXE",
       {"rsvg-convert.bat", "rsvg-convert.exe"},
       "rsvg-convert.bat"},
      {"cmd;;exe",
       {"rsvg-convert.cmd", "rsvg-convert.exe"},
       "rsvg-convert.cmd"},
      {".exe", {"rsvg-convert.bat", "convert.exe"}, "convert"},
      {".com", {"rsvg-convert.exe", "convert.exe"}, ""},
  };
  for (const auto& c : cases) {
    Sandbox box;
    const std::string shown = c.pathext ? c.pathext : "(unset)";
    box.write("plan.vorplex", kDrawing);
    for (const std::string& name : c.installed) {
      if (name.find(".exe") != std::string::npos) {
        box.installProgram(kFake, name);
      } else {
        box.installScript(name, batch(name));
      }
    }
    if (c.pathext) {
      box.setEnv("PATHEXT", c.pathext);
    } else {
      box.unsetEnv("PATHEXT");
    }
    const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
    EXPECT_EQ(c.runs, whatRan(box)) << shown;
    if (std::string(c.runs).empty()) {
      EXPECT_EQ(1, run.status) << shown;
      EXPECT_EQ(
          "Generated plan.svg successfully\nNo rsvg-convert binary found!\n",
          run.out)
          << shown;
    } else if (std::string(c.runs).find('.') == std::string::npos) {
      EXPECT_EQ(0, run.status) << shown << ": " << run.err;
    }
  }
}

TEST(WindowsLookup, TheCurrentDirectoryCountsOnlyAsTheFileOnPath) {
  const struct {
    const char* what;
    const char* inWork;       // a program in the run directory
    bool inBin;               // the fake rsvg-convert in bin() too
    const char* extraPath;    // "WORK": the run directory, spelt otherwise
    bool noCurrentDirectory;  // NoDefaultCurrentDirectoryInExePath, empty
    const char* runs;
  } cases[] = {
      {"only in the current directory", "rsvg-convert.exe", false, nullptr,
       false, "convert"},
      {"another file there", "rsvg-convert.bat", true, nullptr, false,
       "convert"},
      {"another file there, not searched", "rsvg-convert.bat", true, nullptr,
       true, "rsvg-convert"},
      {"the same file on PATH", "rsvg-convert.exe", false, "WORK", false,
       "rsvg-convert"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("plan.vorplex", kDrawing);
    const std::string inWork = c.inWork;
    if (inWork.find(".exe") != std::string::npos) {
      installFakeInWork(box, inWork);
    } else {
      box.write(inWork, batch(inWork));
    }
    if (c.inBin) box.installProgram(kFake, "rsvg-convert");
    box.installProgram(kFake, "convert");
    if (c.extraPath) box.setPath(box.bin() + ";" + box.dir() + "\\.\\");
    if (c.noCurrentDirectory)
      box.setEnv("NoDefaultCurrentDirectoryInExePath", "");
    const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
    EXPECT_EQ(0, run.status) << c.what << ": " << run.err;
    EXPECT_EQ(c.runs, whatRan(box)) << c.what;
  }
}

TEST(WindowsLookup, PathEntriesRelativeToADriveOrItsRootFail) {
  Sandbox probe;
  const std::string work = probe.dir();  // C:\...\work
  ASSERT_EQ(':', work.at(1));
  const struct {
    const char* what;
    std::string entry;  // where rsvg-convert is, in the run directory
    const char* runs;
  } cases[] = {
      {"relative", "tools", "convert"},
      {"relative with a dot", ".\\tools", "convert"},
      {"relative to the drive's current directory", "C:tools", "convert"},
      {"relative to the current drive's root", "<root>", "convert"},
      {"absolute", "<abs>", "rsvg-convert"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("plan.vorplex", kDrawing);
    box.mkdir("tools");
    installFakeInWork(box, "tools\\rsvg-convert.exe");
    box.installProgram(kFake, "convert");
    std::string entry = c.entry;
    if (entry == "<root>") entry = box.dir().substr(2) + "\\tools";
    if (entry == "<abs>") entry = box.dir() + "\\tools";
    if (entry == "C:tools") entry = box.dir().substr(0, 2) + "tools";
    box.setPath(entry + ";" + box.bin());
    const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
    EXPECT_EQ(0, run.status) << c.what << ": " << run.err;
    EXPECT_EQ(c.runs, whatRan(box)) << c.what;
  }
}

TEST(WindowsRaster, ExitCodesFromTheFirstOneTooLargeForPosixAreHex) {
  const struct {
    const char* status;
    const char* text;
  } cases[] = {
      {"65535", "exit status 65535"},
      {"65536", "exit status 0x10000"},
      {"-1", "exit status 0xffffffff"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("plan.vorplex", kDrawing);
    box.installProgram(kFake, "rsvg-convert");
    box.setEnv("FAKE_STATUS", c.status);
    const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
    EXPECT_EQ(1, run.status) << c.status;
    EXPECT_EQ("Generated plan.svg successfully\n", run.out) << c.status;
    EXPECT_TRUE(isLogLine(
        run.err, std::string("JPG conversion failed with error: ") + c.text))
        << run.err;
  }
}

TEST(WindowsRaster, BatchConverterGetsOnlyArgumentsCmdTakesLiterally) {
  Sandbox box;
  box.write("a&b.vorplex", kDrawing);
  box.installScript("rsvg-convert.bat", batch("rsvg-convert.bat"));
  const RunResult run = box.run(kExe, {"--file", "a&b.vorplex"});
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(isLogLine(run.err,
                        "JPG conversion failed with error: start " + box.bin() +
                            "\\rsvg-convert.bat: cannot pass the argument "
                            "\"./a&b.jpg\" safely to a batch file"))
      << run.err;
  EXPECT_EQ("", whatRan(box));
  EXPECT_EQ((Names{"a&b.svg", "a&b.vorplex"}), box.listing());
}

TEST(WindowsPaths, BackslashesAndDrivesAreCutOffTheOutputName) {
  for (const std::string& input :
       {std::string("plans\\house.vorplex"), std::string("plans/in\\house"),
        std::string(".\\plans\\in/house.vorplex"), std::string("<abs>")}) {
    Sandbox box;
    box.mkdir("plans/in");
    box.write("plans/house.vorplex", kDrawing);
    box.write("plans/in/house", kDrawing);
    box.write("plans/in/house.vorplex", kDrawing);
    const std::string path =
        input == "<abs>" ? box.dir() + "\\plans\\house.vorplex" : input;
    const RunResult run = box.run(kExe, {"--file", path, "--nojpg"});
    EXPECT_EQ(0, run.status) << path << ": " << run.err;
    EXPECT_EQ("Generated house.svg successfully\n", run.out) << path;
    EXPECT_EQ((Names{"house.svg", "plans"}), box.listing()) << path;
  }
  Sandbox box;
  box.mkdir("art");
  box.write("art/pic.svg", "<svg width=\"7\"/>");
  const RunResult run = box.run(kImporter, {"--file", "art\\pic.svg"});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ("Generated pic.vorplex successfully\n", run.out);
  EXPECT_EQ((Names{"art", "pic.vorplex"}), box.listing());
}

TEST(WindowsPaths, NonAsciiBaseNamesReachFilesAndConverterWhole) {
  const std::string base = "pl\xC3\xA4n \xE2\x9C\x93 \xF0\x9F\x8F\xA0";
  Sandbox box;
  box.write(base + ".vorplex", kDrawing);
  box.installProgram(kFake, "rsvg-convert");
  const RunResult run = box.run(kExe, {"--file", base + ".vorplex"});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ("Generated " + base + ".svg successfully\nGenerated " + base +
                ".jpg successfully.\n",
            run.out);
  // Not plain ASCII, so with "./" in front, as for any converter.
  EXPECT_EQ("-o\n./" + base + ".jpg\n./" + base + ".svg\n",
            box.read("rsvg-convert.args"));
  Names files = {base + ".jpg", base + ".svg", base + ".vorplex",
                 "rsvg-convert.args"};
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, box.listing());

  const RunResult back = box.run(kImporter, {"--file", base + ".svg"});
  EXPECT_EQ(0, back.status) << back.err;
  EXPECT_EQ("Generated " + base + ".vorplex successfully\n", back.out);
  EXPECT_EQ("VPFILE VERSION 2\n", box.read(base + ".vorplex").substr(0, 17));
}

// A device name opens the device, not a file: as input it is refused at
// once (reading CON or COM1 could wait for ever), never read from.
TEST(WindowsPaths, DeviceNamesAreNoInputFiles) {
  for (const std::string name : {"aux", "COM1", "CON", "nul"}) {
    Sandbox box;
    const RunResult render =
        box.run(kExe, {"--file", name + ".vorplex", "--nojpg"});
    EXPECT_EQ(1, render.status) << name << ": " << render.out;
    EXPECT_TRUE(isLogLine(render.err, "Failed to open file: open " + name +
                                          ".vorplex: Not a file on disk but "
                                          "a device"))
        << name << ": " << render.err;
    const RunResult import = box.run(kImporter, {"--file", name + ".svg"});
    EXPECT_EQ(1, import.status) << name;
    EXPECT_TRUE(isLogLine(import.err, "Failed to read SVG file: open " + name +
                                          ".svg: Not a file on disk but a "
                                          "device"))
        << name << ": " << import.err;
    EXPECT_EQ(Names{}, box.listing()) << name;
  }
}

// Paths longer than the 260 characters of old Windows, in and out: the
// programs are long-path aware.
TEST(WindowsPaths, PathsOverTwoHundredSixtyCharactersWork) {
  const std::string base(240, 'p');
  std::string dir = "deep";
  while (dir.size() < 60) dir += "\\deeper";
  Sandbox box;
  fs::create_directories(fs::u8path(box.dir() + "\\" + dir));
  const std::string input = dir + "\\" + base + ".vorplex";
  ASSERT_GT(box.dir().size() + 1 + input.size(), 260u);
  box.write(input, kDrawing);
  const RunResult run = box.run(kExe, {"--file", input, "--nojpg"});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ("Generated " + base + ".svg successfully\n", run.out);
  ASSERT_TRUE(box.exists(base + ".svg"));
  fs::rename(fs::u8path(box.dir() + "\\" + base + ".svg"),
             fs::u8path(box.dir() + "\\" + dir + "\\" + base + ".svg"));
  const RunResult back =
      box.run(kImporter, {"--file", dir + "\\" + base + ".svg"});
  EXPECT_EQ(0, back.status) << back.err;
  EXPECT_EQ("Generated " + base + ".vorplex successfully\n", back.out);
  EXPECT_EQ("VPFILE VERSION 2\n", box.read(base + ".vorplex").substr(0, 17));
}

// A renderer that is killed while its converter runs takes the converter
// with it (the job object), so nothing writes the JPG afterwards.
TEST(WindowsConverter, EndsWithAKilledRenderer) {
  Sandbox box;
  box.installProgram(kFake, "rsvg-convert");
  box.setEnv("FAKE_SLEEP_MS", "3000");
  box.write("plan.vorplex", kDrawing);
  const int pid = box.start(kExe, {"--file", "plan.vorplex"}, {});
  // The converter has started once it has written its arguments.
  for (int tick = 0; tick < 1000 && !box.exists("rsvg-convert.args"); ++tick)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(box.exists("rsvg-convert.args"));
  const HANDLE renderer =
      OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
  ASSERT_NE(nullptr, renderer);
  TerminateProcess(renderer, 9);
  CloseHandle(renderer);
  EXPECT_EQ(9, box.finish(pid).status);
  // Past the converter's own time: had it lived on, the JPG would be there.
  std::this_thread::sleep_for(std::chrono::milliseconds(5000));
  EXPECT_FALSE(box.exists("plan.jpg"));
}

// A child the converter leaves behind, which tries to leave the job and
// would write into the JPG two seconds later, ends with the run: when the
// converter is done, and when the renderer is killed while it works.
TEST(WindowsConverter, AConvertersChildEndsWithTheRun) {
  for (const bool killed : {false, true}) {
    const char* shown = killed ? "renderer killed" : "converted";
    Sandbox box;
    box.installProgram(kFake, "rsvg-convert");
    box.setEnv("FAKE_CHILD_MS", "2000");
    if (killed) box.setEnv("FAKE_SLEEP_MS", "20000");
    box.write("plan.vorplex", kDrawing);
    const int pid = box.start(kExe, {"--file", "plan.vorplex"}, {});
    if (killed) {
      for (int tick = 0; tick < 1000 && !box.exists("rsvg-convert.args");
           ++tick)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(box.exists("rsvg-convert.args")) << shown;
      const HANDLE renderer =
          OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
      ASSERT_NE(nullptr, renderer) << shown;
      TerminateProcess(renderer, 9);
      CloseHandle(renderer);
    }
    const RunResult run = box.finish(pid);
    EXPECT_EQ(killed ? 9 : 0, run.status) << shown << ": " << run.err;
    // Past the child's own time: had it lived on, it would have written.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    EXPECT_FALSE(box.exists("late")) << shown;
    if (!killed) {
      EXPECT_EQ(0u, box.read("plan.jpg").rfind("\xFF\xD8\xFF", 0)) << shown;
    }
  }
}

}  // namespace
