// Runs cut short and files replaced, as a user meets them: a signal at any
// point of a render, a conversion or an import leaves the directory as it
// was or with finished outputs only, and no converter running; a closed
// standard output does not end the run; a replaced file keeps its links,
// its owner and its read-only bit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/image_probe.h"
#include "tests/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vptest::isLogLine;
using vptest::RunResult;
using vptest::Sandbox;
using Names = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const std::string kExe = VORPLEX_EXE;
const std::string kImporter = SVG2VORPLEX_EXE;
const std::string kFake = FAKE_CONVERTER_EXE;

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A 40 x 30 canvas with a red square.
const char kDrawing[] =
    "VPFILE VERSION 2\n"
    "VPRESDEFINEX 40\n"
    "VPRESDEFINEY 30\n"
    "VPSQUARE 10,5,10..255,0,0\n"
    "VPEXIT\n";

// A drawing of `segments` curves in many colours on a `width` x `height`
// canvas: a render that takes a while, and an SVG of some size.
std::string largeDrawing(int segments, int width, int height) {
  std::string text = "VPFILE VERSION 2\nVPRESDEFINEX " + std::to_string(width) +
                     "\nVPRESDEFINEY " + std::to_string(height) + "\n";
  std::minstd_rand random(7);
  for (int i = 0; i < segments; ++i) {
    const auto x = [&] { return std::to_string(random() % width); };
    const auto y = [&] { return std::to_string(random() % height); };
    text += x() + "," + y() + "," + x() + "," + y() + ".." +
            std::to_string(i % 256) + "," + std::to_string(i / 256 % 256) +
            ",7\n";
  }
  return text + "VPEXIT\n";
}

// An SVG document of `lines` line elements: an import that takes a while.
std::string largeSvg(int lines) {
  std::string text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4000\" "
      "height=\"3000\">\n";
  std::minstd_rand random(11);
  for (int i = 0; i < lines; ++i)
    text += "<line x1=\"" + std::to_string(random() % 4000) + "\" y1=\"" +
            std::to_string(random() % 3000) + "\" x2=\"" +
            std::to_string(random() % 4000) + "\" y2=\"" +
            std::to_string(random() % 3000) +
            "\" stroke=\"rgb(1,2,3)\" stroke-width=\"2\"/>\n";
  return text + "</svg>\n";
}

Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Waits up to ten seconds for `done`.
bool eventually(const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string describe(const std::vector<int>& pids) {
  std::string text;
  for (const int pid : pids) text += " " + std::to_string(pid);
  return text;
}

// The seconds a complete run of `args` takes, with its result.
double timedRun(const Sandbox& box, const std::string& program,
                const Names& args, RunResult* run) {
  const auto start = Clock::now();
  *run = box.run(program, args);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::mt19937& randomTimes() {
  static std::mt19937 engine = [] {
    const unsigned seed = std::random_device()();
    std::printf("random seed %u\n", seed);
    return std::mt19937(seed);
  }();
  return engine;
}

// A random point in the `seconds` a step takes.
std::chrono::microseconds somewhereIn(double seconds) {
  std::uniform_real_distribution<double> point(0, seconds);
  return std::chrono::microseconds(
      static_cast<long long>(point(randomTimes()) * 1e6));
}

// The names in the sandbox's folder for temporary files.
Names tmpListing(const Sandbox& box) {
  Names names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(box.tmp(), ec))
    names.push_back(entry.path().filename().string());
  return sorted(names);
}

std::string describe(const Names& names) {
  std::string text;
  for (const auto& name : names) text += " " + name;
  return text;
}

// A complete JPEG of `size` x `size` pixels: it decodes, and it ends with
// its end marker, which a file cut short lacks.
bool isCompleteJpeg(const std::string& data, int size) {
  vptest::JpegImage image;
  std::string err;
  return data.size() > 2 && data.compare(data.size() - 2, 2, "\xFF\xD9") == 0 &&
         vptest::decodeJpeg(data, &image, &err) && image.width == size &&
         image.height == size;
}

// The status a run ended by `signalNumber` has.
int diedOf(int signalNumber) { return 128 + signalNumber; }

bool isJpeg(const std::string& data) {
  vptest::JpegImage image;
  std::string err;
  return vptest::decodeJpeg(data, &image, &err);
}

// A signal at any point of the SVG's writing: the SVG is complete or gone,
// and the JPG of an earlier run, not yet reached, is as it was.
TEST(InterruptedRun, RenderingLeavesACompleteSvgOrNone) {
  Sandbox box;
  box.write("plan.vorplex", largeDrawing(1000000, 4000, 3000));
  RunResult full;
  const double seconds =
      timedRun(box, kExe, {"--file", "plan.vorplex", "--nojpg"}, &full);
  ASSERT_EQ(0, full.status) << full.err;
  const std::string svg = box.read("plan.svg");
  const std::string oldJpg = vptest::encodeJpeg(1, 1, {9, 9, 9});
  for (const int signalNumber : kSignals) {
    for (int round = 0; round < 3; ++round) {
      fs::remove(box.dir() + "/plan.svg");
      box.write("plan.jpg", oldJpg);
      const auto delay = somewhereIn(seconds);
      const std::string shown = std::string(strsignal(signalNumber)) +
                                " after " + std::to_string(delay.count()) +
                                " us";
      const int pid =
          box.start(kExe, {"--file", "plan.vorplex", "--nojpg"}, {});
      std::this_thread::sleep_for(delay);
      ::kill(pid, signalNumber);
      const RunResult run = box.finish(pid);
      if (run.status == 0) {
        EXPECT_EQ(Names({"plan.jpg", "plan.svg", "plan.vorplex"}),
                  box.listing())
            << shown;
        EXPECT_TRUE(box.read("plan.svg") == svg) << shown;
      } else {
        EXPECT_EQ(diedOf(signalNumber), run.status) << shown << ": " << run.err;
        EXPECT_EQ(Names({"plan.jpg", "plan.vorplex"}), box.listing()) << shown;
      }
      EXPECT_TRUE(box.read("plan.jpg") == oldJpg) << shown;
    }
  }
}

// A signal while the real converter runs: the converter is ended with the
// renderer, the finished SVG stays, and the JPG is complete or none; no
// scratch file stays. SIGKILL cannot be handled, but the converter still
// dies with the renderer.
TEST(InterruptedRun, ConversionEndsTheConverterAndLeavesNoPartialImage) {
  const struct {
    const char* converter;
    const char* base;    // "my+plan" reaches ImageMagick as scratch names
    int segments, size;  // a conversion of about a second
  } cases[] = {{"rsvg-convert", "plan", 2000, 1500},
               {"convert", "my+plan", 60, 800}};
  for (const auto& c : cases) {
    const std::string real = std::string("/usr/bin/") + c.converter;
    ASSERT_EQ(0, ::access(real.c_str(), X_OK)) << real << " is not installed";
    const std::string base = c.base;
    Sandbox box;
    fs::create_symlink(real, box.bin() + "/" + c.converter);
    // ImageMagick's own temporary files would go here.
    box.setEnv("TMPDIR", box.tmp());
    box.write(base + ".vorplex", largeDrawing(c.segments, c.size, c.size));
    const Names args = {"--file", base + ".vorplex"};
    RunResult full;
    const double seconds = timedRun(box, kExe, args, &full);
    ASSERT_EQ(0, full.status) << c.converter << ": " << full.err;
    const std::string svg = box.read(base + ".svg");
    const std::string svgLine = "Generated " + base + ".svg successfully\n";
    std::vector<int> signals(std::begin(kSignals), std::end(kSignals));
    signals.push_back(SIGKILL);
    for (const int signalNumber : signals) {
      for (int round = signalNumber == SIGKILL; round < 2; ++round) {
        for (const auto& name : box.listing())
          if (name != base + ".vorplex") fs::remove(box.dir() + "/" + name);
        const int pid = box.start(kExe, args, {});
        // The SVG is announced (and flushed) before the converter starts.
        ASSERT_TRUE(eventually([&] { return box.outputSoFar() == svgLine; }))
            << c.converter << ": " << box.outputSoFar();
        const auto delay = somewhereIn(seconds);
        const std::string shown = std::string(c.converter) + ", " +
                                  strsignal(signalNumber) + " after " +
                                  std::to_string(delay.count()) + " us";
        std::this_thread::sleep_for(delay);
        ::kill(pid, signalNumber);
        const RunResult run = box.finish(pid);
        EXPECT_TRUE(eventually([&] { return box.processesInside().empty(); }))
            << shown << ": still running:" << describe(box.processesInside());
        EXPECT_TRUE(eventually([&] { return tmpListing(box).empty(); }))
            << shown << ": left in $TMPDIR: " << describe(tmpListing(box));
        if (signalNumber == SIGKILL) continue;
        EXPECT_TRUE(box.read(base + ".svg") == svg) << shown;
        // A signal in the last moments, once the JPG is in place, finds it
        // finished; before that, none must be there.
        const bool jpgLeft = box.exists(base + ".jpg");
        if (run.status != 0) {
          EXPECT_EQ(diedOf(signalNumber), run.status)
              << shown << ": " << run.err;
        }
        EXPECT_TRUE(run.status != 0 || jpgLeft) << shown;
        Names left = {base + ".svg", base + ".vorplex"};
        if (jpgLeft) left.push_back(base + ".jpg");
        EXPECT_EQ(sorted(left), box.listing()) << shown;
        if (jpgLeft) {
          vptest::JpegImage image;
          std::string err;
          EXPECT_TRUE(vptest::decodeJpeg(box.read(base + ".jpg"), &image, &err))
              << shown << ": " << err;
          EXPECT_EQ(c.size, image.width) << shown;
          EXPECT_EQ(c.size, image.height) << shown;
        }
      }
    }
  }
}

// What a run finds under the JPG's name before it starts.
enum class Earlier { kNone, kFile, kLinkedFile };

// Runs the real `converter` `rounds` times on a drawing of `segments`
// curves on a `size` square, each time sending one of the four signals at
// a random point from the start to a little past the end of a full run:
// before the converter starts, while it writes, while its PNG is re-encoded,
// as the JPG is put in place. Whatever the point, the JPG is the earlier
// one or the complete new one (or none when there was none), under both of
// its names when it has two; the SVG is complete or gone; nothing else is
// left in the folder or in $TMPDIR, and nothing is running.
void interruptConversions(const char* converter, const std::string& base,
                          int segments, int size, int rounds) {
  const std::string real = std::string("/usr/bin/") + converter;
  ASSERT_EQ(0, ::access(real.c_str(), X_OK)) << real << " is not installed";
  Sandbox box;
  fs::create_symlink(real, box.bin() + "/" + converter);
  box.setEnv("TMPDIR", box.tmp());
  box.mkdir("backup");
  box.write(base + ".vorplex", largeDrawing(segments, size, size));
  const Names args = {"--file", base + ".vorplex"};
  RunResult full;
  const double seconds = timedRun(box, kExe, args, &full);
  ASSERT_EQ(0, full.status) << converter << ": " << full.err;
  const std::string svg = box.read(base + ".svg");
  ASSERT_TRUE(isCompleteJpeg(box.read(base + ".jpg"), size)) << converter;
  const std::string earlierJpg = vptest::encodeJpeg(1, 1, {9, 9, 9});
  const std::string jpg = box.dir() + "/" + base + ".jpg";
  const std::string backup = box.dir() + "/backup/" + base + ".jpg";
  for (int round = 0; round < rounds; ++round) {
    const Earlier earlier = static_cast<Earlier>(round % 3);
    for (const auto& name : box.listing())
      if (name != base + ".vorplex" && name != "backup")
        fs::remove(box.dir() + "/" + name);
    fs::remove(backup);
    if (earlier != Earlier::kNone) box.write(base + ".jpg", earlierJpg);
    if (earlier == Earlier::kLinkedFile) fs::create_hard_link(jpg, backup);
    const int signalNumber = kSignals[randomTimes()() % 4];
    const auto delay = somewhereIn(seconds * 1.2);
    const std::string shown =
        std::string(converter) + " " + base + ", " +
        (earlier == Earlier::kNone   ? "no JPG before"
         : earlier == Earlier::kFile ? "a JPG before"
                                     : "a JPG with a second name before") +
        ", " + strsignal(signalNumber) + " after " +
        std::to_string(delay.count()) + " us";
    const int pid = box.start(kExe, args, {});
    std::this_thread::sleep_for(delay);
    ::kill(pid, signalNumber);
    const RunResult run = box.finish(pid);
    if (run.status != 0) {
      EXPECT_EQ(diedOf(signalNumber), run.status) << shown << ": " << run.err;
    }
    EXPECT_TRUE(eventually([&] { return box.processesInside().empty(); }))
        << shown << ": still running:" << describe(box.processesInside());
    EXPECT_EQ(Names{}, tmpListing(box)) << shown;
    Names left = {"backup", base + ".vorplex"};
    if (box.exists(base + ".svg")) {
      left.push_back(base + ".svg");
      EXPECT_TRUE(box.read(base + ".svg") == svg) << shown;
    } else {
      EXPECT_NE(0, run.status) << shown;
    }
    const bool jpgLeft = box.exists(base + ".jpg");
    if (jpgLeft) left.push_back(base + ".jpg");
    EXPECT_EQ(sorted(left), box.listing()) << shown;
    const std::string now = jpgLeft ? box.read(base + ".jpg") : "";
    const bool isNew = jpgLeft && isCompleteJpeg(now, size);
    const bool isEarlier = jpgLeft && now == earlierJpg;
    if (run.status == 0) {
      EXPECT_TRUE(isNew) << shown;
    } else if (earlier == Earlier::kNone) {
      EXPECT_TRUE(!jpgLeft || isNew) << shown;
    } else {
      EXPECT_TRUE(isNew || isEarlier) << shown;
    }
    if (earlier == Earlier::kLinkedFile) {
      EXPECT_TRUE(box.read("backup/" + base + ".jpg") == now) << shown;
      EXPECT_EQ(2u, fs::hard_link_count(jpg)) << shown;
    }
  }
}

TEST(InterruptedConversion, RsvgConvertLeavesTheEarlierJpgOrTheNewOne) {
  interruptConversions("rsvg-convert", "plan", 300, 800, 120);
}

TEST(InterruptedConversion, ConvertLeavesTheEarlierJpgOrTheNewOne) {
  interruptConversions("convert", "plan", 30, 500, 60);
  // Scratch names for ImageMagick, moved over the JPG at the end.
  interruptConversions("convert", "my+plan", 30, 500, 30);
}

// A signal at any point of an import: the drawing there before is as it
// was, or the new one is complete; no temporary file stays.
TEST(InterruptedRun, ImportLeavesTheOldDrawingOrTheNewOne) {
  Sandbox box;
  box.write("pic.svg", largeSvg(400000));
  RunResult full;
  const double seconds = timedRun(box, kImporter, {"--file", "pic.svg"}, &full);
  ASSERT_EQ(0, full.status) << full.err;
  const std::string drawing = box.read("pic.vorplex");
  const std::string old = "VPFILE VERSION 2\nVPEXIT";
  for (const int signalNumber : kSignals) {
    for (int round = 0; round < 4; ++round) {
      box.write("pic.vorplex", old);
      // Later points more often: the drawing is written at the very end.
      const auto delay =
          round < 1 ? somewhereIn(seconds)
                    : std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::duration<double>(seconds * 0.7)) +
                          somewhereIn(seconds * 0.4);
      const std::string shown = std::string(strsignal(signalNumber)) +
                                " after " + std::to_string(delay.count()) +
                                " us";
      const int pid = box.start(kImporter, {"--file", "pic.svg"}, {});
      std::this_thread::sleep_for(delay);
      ::kill(pid, signalNumber);
      const RunResult run = box.finish(pid);
      EXPECT_EQ(Names({"pic.svg", "pic.vorplex"}), box.listing()) << shown;
      const std::string now = box.read("pic.vorplex");
      if (run.status == 0) {
        EXPECT_TRUE(now == drawing) << shown;
      } else {
        EXPECT_EQ(diedOf(signalNumber), run.status) << shown << ": " << run.err;
        EXPECT_TRUE(now == old || now == drawing) << shown;
      }
    }
  }
}

// Standard output a pipe whose reader has gone (`vorplex ... | true`): the
// progress lines are lost, the run is not.
TEST(ClosedStandardOutput, TheRunFinishesItsFilesAndItsStatus) {
  const struct {
    const char* converter;
    const char* base;
    Names extra;
    Names left;
  } cases[] = {
      {"convert",
       "my+plan",
       {},
       {"convert.args", "my+plan.jpg", "my+plan.svg", "my+plan.vorplex"}},
      {"convert",
       "plan",
       {"--nosvg"},
       {"convert.args", "plan.jpg", "plan.vorplex"}},
      {"rsvg-convert",
       "plan",
       {"--nosvg", "--verbose"},
       {"plan.jpg", "plan.vorplex", "rsvg-convert.args"}},
  };
  Sandbox::Launch closed;
  closed.closedStdout = true;
  for (const auto& c : cases) {
    const std::string shown = std::string(c.converter) + " " + c.base;
    Sandbox box;
    box.installProgram(kFake, c.converter);
    box.write(std::string(c.base) + ".vorplex", kDrawing);
    Names args = {"--file", std::string(c.base) + ".vorplex"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult run = box.finish(box.start(kExe, args, closed));
    EXPECT_EQ(0, run.status) << shown << ": " << run.err;
    EXPECT_EQ("", run.err) << shown;
    EXPECT_EQ(c.left, box.listing()) << shown;
    EXPECT_TRUE(isJpeg(box.read(std::string(c.base) + ".jpg"))) << shown;
  }
  Sandbox box;
  box.write("pic.svg", "<svg width=\"10\" height=\"20\"/>");
  const RunResult run =
      box.finish(box.start(kImporter, {"--file", "pic.svg"}, closed));
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ(Names({"pic.svg", "pic.vorplex"}), box.listing());
}

// A converter that leaves a helper running, which keeps its standard error
// open: the verbose run ends when the converter does, and the helper ends
// with it.
TEST(RasterRun, VerboseRunDoesNotWaitForAConvertersHelper) {
  Sandbox box;
  box.installProgram(kFake, "fake-convert");
  box.installScript("convert",
                    "#!/bin/sh\n"
                    "(/bin/sleep 20 & echo $! >helper; wait; echo >ended) &\n"
                    "exec \"" +
                        box.bin() + "/fake-convert\" \"$@\"\n");
  box.write("plan.vorplex", kDrawing);
  const RunResult run = box.run(kExe, {"--file", "plan.vorplex", "--verbose"});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_TRUE(box.processesInside().empty())
      << "still running:" << describe(box.processesInside());
  EXPECT_FALSE(box.exists("ended"));
  EXPECT_TRUE(isJpeg(box.read("plan.jpg")));
}

// Whatever a converter starts ends with the run, however it got away: a
// background child in its group, one in a session of its own, an orphaned
// grandchild; whether the converter ends well or the renderer is killed
// (SIGKILL: nothing of the renderer's runs after it) while it works. None
// of them writes afterwards, and a killed run's JPG is the one from before.
TEST(RasterRun, NothingTheConverterStartedOutlivesTheRun) {
  const struct {
    const char* how;
    const char* helper;  // starts a helper that writes "late" a second on
  } helpers[] = {
      {"child in its group", "(/bin/sleep 1; echo >late) &"},
      {"child in a session of its own",
       "/usr/bin/setsid /bin/sh -c '/bin/sleep 1; echo >late' &"},
      {"orphaned grandchild", "/bin/sh -c '(/bin/sleep 1; echo >late) &'"},
  };
  const std::string oldJpg = vptest::encodeJpeg(1, 1, {9, 9, 9});
  for (const auto& h : helpers) {
    for (const bool killed : {false, true}) {
      const std::string shown =
          std::string(h.how) + (killed ? ", renderer killed" : ", converted");
      Sandbox box;
      box.installProgram(kFake, "fake-convert");
      box.installScript("convert", std::string("#!/bin/sh\n") + h.helper +
                                       "\necho >started\n" +
                                       (killed ? "/bin/sleep 20\n" : "") +
                                       "exec \"" + box.bin() +
                                       "/fake-convert\" \"$@\"\n");
      box.write("plan.vorplex", kDrawing);
      box.write("plan.jpg", oldJpg);
      const int pid = box.start(kExe, {"--file", "plan.vorplex"}, {});
      if (killed) {
        ASSERT_TRUE(eventually([&] { return box.exists("started"); })) << shown;
        ::kill(pid, SIGKILL);
      }
      const RunResult run = box.finish(pid);
      EXPECT_EQ(killed ? diedOf(SIGKILL) : 0, run.status)
          << shown << ": " << run.err;
      EXPECT_TRUE(eventually([&] { return box.processesInside().empty(); }))
          << shown << ": still running:" << describe(box.processesInside());
      EXPECT_FALSE(box.exists("late")) << shown;
      if (killed) {
        EXPECT_TRUE(eventually([&] { return box.exists("plan.jpg"); }))
            << shown;
        EXPECT_TRUE(box.read("plan.jpg") == oldJpg) << shown;
        EXPECT_EQ(Names({"plan.jpg", "plan.svg", "plan.vorplex", "started"}),
                  box.listing())
            << shown;
      } else {
        EXPECT_FALSE(box.read("plan.jpg") == oldJpg) << shown;
        EXPECT_TRUE(isJpeg(box.read("plan.jpg"))) << shown;
      }
    }
  }
}

// A converter that forks a child of its own, in a session of its own, which
// would write into the JPG a second later: the child ends with the run,
// whether the converter finishes or the renderer is killed while it works.
TEST(RasterRun, AConvertersChildWritesNothingAfterTheRun) {
  for (const bool killed : {false, true}) {
    const char* shown = killed ? "renderer killed" : "converted";
    Sandbox box;
    box.installProgram(kFake, "rsvg-convert");
    box.setEnv("FAKE_CHILD_MS", "1000");
    if (killed) box.setEnv("FAKE_SLEEP_MS", "20000");
    box.write("plan.vorplex", kDrawing);
    const int pid = box.start(kExe, {"--file", "plan.vorplex"}, {});
    if (killed) {
      ASSERT_TRUE(eventually([&] { return box.exists("rsvg-convert.args"); }))
          << shown;
      ::kill(pid, SIGKILL);
    }
    const RunResult run = box.finish(pid);
    EXPECT_EQ(killed ? diedOf(SIGKILL) : 0, run.status) << shown << run.err;
    EXPECT_TRUE(eventually([&] { return box.processesInside().empty(); }))
        << shown << ": still running:" << describe(box.processesInside());
    EXPECT_FALSE(box.exists("late")) << shown;
    if (killed) {
      EXPECT_EQ(Names({"plan.svg", "plan.vorplex", "rsvg-convert.args"}),
                box.listing())
          << shown;
    } else {
      EXPECT_TRUE(isJpeg(box.read("plan.jpg"))) << shown;
    }
  }
}

// ImageMagick hands SVG to a delegate first, through sh -c (inkscape, here
// a script of the test's that leaves a child of its own behind): the
// delegate, its shell and its child end with the run, whether convert
// finishes (the delegate fails, and ImageMagick draws the SVG itself), the
// renderer is interrupted, or the renderer is killed; ImageMagick's
// temporary files go with them.
TEST(RasterRun, ImageMagicksDelegatesEndWithTheRun) {
  ASSERT_EQ(0, ::access("/usr/bin/convert", X_OK)) << "convert not installed";
  const struct {
    const char* how;
    int signalNumber;  // 0: none
  } cases[] = {
      {"converted", 0}, {"interrupted", SIGTERM}, {"renderer killed", SIGKILL}};
  for (const auto& c : cases) {
    Sandbox box;
    fs::create_symlink("/usr/bin/convert", box.bin() + "/convert");
    box.installScript(
        "inkscape", std::string("#!/bin/sh\n") +
                        "(/bin/sleep 1; echo >late) &\n"
                        "echo >started\n" +
                        (c.signalNumber ? "/bin/sleep 20\n" : "") + "exit 1\n");
    box.setEnv("TMPDIR", box.tmp());
    box.write("plan.vorplex", kDrawing);
    const int pid = box.start(kExe, {"--file", "plan.vorplex"}, {});
    if (c.signalNumber != 0) {
      ASSERT_TRUE(eventually([&] { return box.exists("started"); })) << c.how;
      ::kill(pid, c.signalNumber);
    }
    const RunResult run = box.finish(pid);
    EXPECT_EQ(c.signalNumber ? diedOf(c.signalNumber) : 0, run.status)
        << c.how << ": " << run.err;
    EXPECT_TRUE(box.exists("started")) << c.how << ": no delegate ran";
    EXPECT_TRUE(eventually([&] { return box.processesInside().empty(); }))
        << c.how << ": still running:" << describe(box.processesInside());
    EXPECT_TRUE(eventually([&] { return tmpListing(box).empty(); }))
        << c.how << ": left in $TMPDIR:" << describe(tmpListing(box));
    EXPECT_FALSE(box.exists("late")) << c.how;
    Names left = {"plan.svg", "plan.vorplex", "started"};
    if (c.signalNumber == 0) left.push_back("plan.jpg");
    EXPECT_EQ(sorted(left), box.listing()) << c.how;
  }
}

// A JPG with a second name: both names see the new JPEG, whichever way the
// converter writes it (PNG re-encoded, JPEG in place, a scratch image).
TEST(ReplacedJpg, AHardLinkedJpgGetsTheJpegUnderEveryName) {
  const struct {
    const char* converter;
    const char* base;
    const char* image;  // FAKE_IMAGE
  } cases[] = {{"rsvg-convert", "plan", "png"},
               {"convert", "plan", "jpeg"},
               {"convert", "my+plan", "jpeg"}};
  for (const auto& c : cases) {
    const std::string base = c.base;
    const std::string shown = std::string(c.converter) + " " + base;
    Sandbox box;
    box.installProgram(kFake, c.converter);
    box.setEnv("FAKE_IMAGE", c.image);
    box.write(base + ".vorplex", kDrawing);
    box.write(base + ".jpg", vptest::encodeJpeg(1, 1, {9, 9, 9}));
    box.mkdir("backup");
    fs::create_hard_link(box.dir() + "/" + base + ".jpg",
                         box.dir() + "/backup/" + base + ".jpg");
    const RunResult run = box.run(kExe, {"--file", base + ".vorplex"});
    ASSERT_EQ(0, run.status) << shown << ": " << run.err;
    vptest::JpegImage image;
    std::string err;
    ASSERT_TRUE(vptest::decodeJpeg(box.read(base + ".jpg"), &image, &err))
        << shown << ": " << err;
    EXPECT_EQ(2, image.width) << shown;
    EXPECT_TRUE(box.read("backup/" + base + ".jpg") == box.read(base + ".jpg"))
        << shown;
    EXPECT_EQ(2u, fs::hard_link_count(box.dir() + "/" + base + ".jpg"))
        << shown;
  }
}

// A converter that reports success but leaves an earlier JPG as it was:
// the run has made no JPG, and says so.
TEST(ReplacedJpg, AnOldJpgTheConverterDidNotWriteFailsTheRun) {
  for (const char* converter : {"rsvg-convert", "convert"}) {
    Sandbox box;
    box.installProgram(kFake, converter);
    box.setEnv("FAKE_IMAGE", "none");
    box.write("plan.vorplex", kDrawing);
    const std::string old = vptest::encodeJpeg(1, 1, {9, 9, 9});
    box.write("plan.jpg", old);
    const timespec in2020[2] = {{1577880000, 0}, {1577880000, 0}};
    ASSERT_EQ(
        0, ::utimensat(AT_FDCWD, (box.dir() + "/plan.jpg").c_str(), in2020, 0));
    const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
    EXPECT_EQ(1, run.status) << converter;
    EXPECT_EQ("Generated plan.svg successfully\n", run.out) << converter;
    EXPECT_TRUE(isLogLine(
        run.err, "JPG conversion failed with error: plan.jpg was not written"))
        << converter << ": " << run.err;
    EXPECT_TRUE(box.read("plan.jpg") == old) << converter;
  }
}

// The user "nobody", for runs as a user other than root.
bool nobody(int* uid, int* gid) {
  const passwd* entry = ::getpwnam("nobody");
  if (entry == nullptr) return false;
  *uid = static_cast<int>(entry->pw_uid);
  *gid = static_cast<int>(entry->pw_gid);
  return true;
}

// The files each program replaces: the importer's drawing, the JPG
// re-encoded from PNG, the scratch image renamed into place.
struct Replacement {
  const char* what;
  const char* converter;  // none for the importer
  const char* image;      // FAKE_IMAGE
  const char* base;
  const char* file;      // the file replaced
  bool converterWrites;  // the converter itself writes into the file first
};
const Replacement kReplacements[] = {
    {"importer", nullptr, nullptr, "pic", "pic.vorplex", false},
    {"re-encoded JPG", "rsvg-convert", "png", "plan", "plan.jpg", true},
    {"scratch image", "convert", "jpeg", "my+plan", "my+plan.jpg", false},
};

// Sets up `box` for `r`; the run's arguments.
Names prepare(Sandbox& box, const Replacement& r) {
  if (r.converter == nullptr) {
    box.write("pic.svg", "<svg width=\"10\" height=\"20\"/>");
    return {"--file", "pic.svg"};
  }
  box.installProgram(kFake, r.converter);
  box.setEnv("FAKE_IMAGE", r.image);
  box.write(std::string(r.base) + ".vorplex", kDrawing);
  return {"--file", std::string(r.base) + ".vorplex"};
}

// Root replacing another user's private file: it stays that user's, and
// private.
TEST(ReplacedFile, KeepsItsOwnerAndPermissionBits) {
  int uid = -1, gid = -1;
  if (::geteuid() != 0 || !nobody(&uid, &gid))
    GTEST_SKIP() << "giving a file to another user needs root and \"nobody\"";
  for (const Replacement& r : kReplacements) {
    Sandbox box;
    const Names args = prepare(box, r);
    box.write(r.file, "old content");
    const std::string path = box.dir() + "/" + r.file;
    ASSERT_EQ(0, ::chown(path.c_str(), static_cast<uid_t>(uid),
                         static_cast<gid_t>(gid)));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
    const RunResult run = box.run(r.converter ? kExe : kImporter, args);
    ASSERT_EQ(0, run.status) << r.what << ": " << run.err;
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    EXPECT_EQ(static_cast<uid_t>(uid), info.st_uid) << r.what;
    EXPECT_EQ(static_cast<gid_t>(gid), info.st_gid) << r.what;
    EXPECT_EQ(0600u, info.st_mode & 07777) << r.what;
    EXPECT_NE("old content", box.read(r.file)) << r.what;
  }
}

// A user's own read-only file is refused as a truncating open refuses it:
// the usual message, status 1, the file as it was.
TEST(ReplacedFile, ARead_onlyFileIsRefused) {
  Sandbox::Launch asUser;
  if (::geteuid() == 0 && !nobody(&asUser.uid, &asUser.gid))
    GTEST_SKIP() << "running as root with no user \"nobody\" to run as";
  for (const Replacement& r : kReplacements) {
    // A converter refuses (or fails to write) such a file on its own.
    if (r.converterWrites) continue;
    Sandbox box;
    const Names args = prepare(box, r);
    box.write(r.file, "old content");
    const std::string path = box.dir() + "/" + r.file;
    ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
    if (asUser.uid >= 0) {
      box.handOver(asUser.uid, asUser.gid);
      for (const auto& name : box.listing())
        ASSERT_EQ(0, ::chown((box.dir() + "/" + name).c_str(),
                             static_cast<uid_t>(asUser.uid),
                             static_cast<gid_t>(asUser.gid)));
    }
    // The build tree may lie where the other user cannot reach (under
    // /root, say): that user runs a copy inside the sandbox.
    std::string program = r.converter ? kExe : kImporter;
    if (asUser.uid >= 0) {
      const std::string name = fs::path(program).filename().string();
      box.installProgram(program, name);
      program = box.bin() + "/" + name;
    }
    const RunResult run = box.finish(box.start(program, args, asUser));
    EXPECT_EQ(1, run.status) << r.what << ": " << run.err;
    const std::string denied =
        std::string("open ") + r.file + ": Permission denied";
    EXPECT_TRUE(isLogLine(
        run.err, r.converter ? "JPG conversion failed with error: " + denied
                             : "Failed to write output file: " + denied))
        << r.what << ": " << run.err;
    EXPECT_EQ("old content", box.read(r.file)) << r.what;
    for (const auto& name : box.listing())
      EXPECT_EQ(std::string::npos, name.find("vorplex-")) << r.what;
  }
}

// A hidden name means nothing special to ImageMagick: it gets the names
// themselves, no scratch names.
TEST(RasterRun, HiddenNamesReachImageMagickAsTheyAre) {
  Sandbox box;
  box.installProgram(kFake, "convert");
  box.write(".x.vorplex", kDrawing);
  const RunResult run = box.run(kExe, {"--file", ".x.vorplex"});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ(".x.svg\n.x.jpg\n", box.read("convert.args"));
  EXPECT_EQ(Names({".x.jpg", ".x.svg", ".x.vorplex", "convert.args"}),
            box.listing());
}

}  // namespace
