// The renderer's last step as a user meets it: which converter runs with
// which arguments, what reaches the streams, which files stay, and the JPG
// the real converters make.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/image_probe.h"
#include "tests/sandbox.h"
#ifdef _WIN32
#include <windows.h>
#undef near  // a keyword of 16-bit days, and the name of a test helper

#include "common/win32.h"
#endif

namespace {

namespace fs = std::filesystem;
using vptest::isLogLine;
using vptest::RunResult;
using vptest::Sandbox;
using Names = std::vector<std::string>;

const std::string kExe = vptest::buildPath(VORPLEX_EXE);
const std::string kFake = vptest::buildPath(FAKE_CONVERTER_EXE);

#ifdef _WIN32
const char kExeSuffix[] = ".exe";
const std::string kNoJpg =
    "open plan.jpg: " + vp::windowsErrorText(ERROR_FILE_NOT_FOUND);
#else
const char kExeSuffix[] = "";
const std::string kNoJpg = "open plan.jpg: No such file or directory";
#endif

// A 40 x 30 canvas with a red square, filled, covering x 10 to 20 and y 15
// to 25 in SVG coordinates.
const char kDrawing[] =
    "VPFILE VERSION 2\n"
    "VPRESDEFINEX 40\n"
    "VPRESDEFINEY 30\n"
    "VPFILL ON\n"
    "VPSQUARE 10,5,10..255,0,0\n"
    "VPEXIT\n";

// Copies the fake converter to `dir`/`name` (inside the run directory).
void installFakeIn(const Sandbox& box, const std::string& dir,
                   const std::string& name) {
  const std::string path = box.dir() + "/" + dir + "/" + name + kExeSuffix;
  fs::create_directories(fs::u8path(box.dir() + "/" + dir));
  fs::copy_file(fs::u8path(kFake), fs::u8path(path));
  fs::permissions(fs::u8path(path), static_cast<fs::perms>(0755));
}

TEST(RasterRun, RunsTheFirstConverterFoundWithItsArguments) {
  const struct {
    Names installed;
    const char* base;
    const char* program;  // the one that runs
    const char* args;
  } cases[] = {
      {{"rsvg-convert", "convert"},
       "plan",
       "rsvg-convert",
       "-o\nplan.jpg\nplan.svg\n"},
      {{"convert"}, "plan", "convert", "plan.svg\nplan.jpg\n"},
      {{"rsvg-convert"},
       "my plan",
       "rsvg-convert",
       "-o\nmy plan.jpg\nmy plan.svg\n"},
      {{"convert"}, "my plan", "convert", "my plan.svg\nmy plan.jpg\n"},
      // ImageMagick 7's magick, only when neither of the others is there.
      {{"convert", "magick"}, "plan", "convert", "plan.svg\nplan.jpg\n"},
      {{"magick"}, "plan", "magick", "plan.svg\nplan.jpg\n"},
      {{"magick"}, "my plan", "magick", "my plan.svg\nmy plan.jpg\n"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    const std::string base = c.base;
    const std::string shown = std::string(c.program) + " " + base;
    box.write(base + ".vorplex", kDrawing);
    for (const auto& name : c.installed) box.installProgram(kFake, name);
    const RunResult run = box.run(kExe, {"--file", base + ".vorplex"});
    EXPECT_EQ(0, run.status) << shown << ": " << run.err;
    // Nothing the converter says reaches the renderer's streams.
    EXPECT_EQ("Generated " + base + ".svg successfully\nGenerated " + base +
                  ".jpg successfully.\n",
              run.out)
        << shown;
    EXPECT_EQ("", run.err) << shown;
    EXPECT_EQ(c.args, box.read(std::string(c.program) + ".args")) << shown;
    // The other converter never ran.
    Names files = {std::string(c.program) + ".args", base + ".jpg",
                   base + ".svg", base + ".vorplex"};
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, box.listing()) << shown;
  }
}

TEST(RasterRun, ConvertersReachedThroughRelativePathEntriesDoNotCount) {
  const struct {
    // "BIN" stands for the absolute directory of fakes; ":" separates
    // entries, ";" on Windows.
    const char* path;
    const char* runs;  // null: no converter found
  } cases[] = {
      {"tools", nullptr},
      {"./tools::", nullptr},
      {"tools:BIN", "convert"},  // tools decides, for rsvg-convert only
      {"BIN:tools", "rsvg-convert"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("plan.vorplex", kDrawing);
    installFakeIn(box, "tools", "rsvg-convert");  // never to run
    box.installProgram(kFake, "convert");
    std::string path = c.path;
#ifdef _WIN32
    std::replace(path.begin(), path.end(), ':', ';');
#endif
    if (const size_t at = path.find("BIN"); at != std::string::npos) {
      path.replace(at, 3, box.bin());
      box.installProgram(kFake, "rsvg-convert");
    }
    box.setPath(path);
    const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
    if (c.runs) {
      EXPECT_EQ(0, run.status) << c.path << ": " << run.err;
      Names files = {std::string(c.runs) + ".args", "plan.jpg", "plan.svg",
                     "plan.vorplex", "tools"};
      std::sort(files.begin(), files.end());
      EXPECT_EQ(files, box.listing()) << c.path;
    } else {
      EXPECT_EQ(1, run.status) << c.path;
      EXPECT_EQ(
          "Generated plan.svg successfully\nNo rsvg-convert binary found!\n",
          run.out)
          << c.path;
      EXPECT_EQ((Names{"plan.svg", "plan.vorplex", "tools"}), box.listing())
          << c.path;
    }
  }
}

TEST(RasterRun, NoConverterEndsTheRunAndKeepsTheSvg) {
  for (const Names& flags : {Names{}, Names{"--nosvg"}}) {
    Sandbox box;  // its PATH holds nothing
    box.write("plan.vorplex", kDrawing);
    Names args = {"--file", "plan.vorplex"};
    args.insert(args.end(), flags.begin(), flags.end());
    const RunResult run = box.run(kExe, args);
    EXPECT_EQ(1, run.status) << flags.size();
    EXPECT_EQ(
        "Generated plan.svg successfully\nNo rsvg-convert binary found!\n",
        run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ((Names{"plan.svg", "plan.vorplex"}), box.listing());
  }
}

TEST(RasterRun, NojpgRunsNoConverterAndNosvgRemovesTheSvg) {
  const struct {
    Names flags;
    bool converters;  // both fakes installed
    const char* out;
    Names files;
  } cases[] = {
      {{"--nojpg"},
       false,
       "Generated plan.svg successfully\n",
       {"plan.svg", "plan.vorplex"}},
      {{"--nojpg"},
       true,
       "Generated plan.svg successfully\n",
       {"plan.svg", "plan.vorplex"}},
      {{"--nojpg", "--nosvg"},
       false,
       "Generated plan.svg successfully\nRemoved plan.svg SVG file\n",
       {"plan.vorplex"}},
      {{"--nosvg"},
       true,
       "Generated plan.svg successfully\nGenerated plan.jpg successfully.\n"
       "Removed plan.svg SVG file\n",
       {"plan.jpg", "plan.vorplex", "rsvg-convert.args"}},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.write("plan.vorplex", kDrawing);
    if (c.converters) {
      box.installProgram(kFake, "rsvg-convert");
      box.installProgram(kFake, "convert");
    }
    Names args = {"--file", "plan.vorplex"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const RunResult run = box.run(kExe, args);
    EXPECT_EQ(0, run.status) << c.out << run.err;
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(c.files, box.listing()) << c.out;
  }
}

TEST(RasterRun, FailedConversionIsFatalWithoutFallback) {
  const struct {
    const char* status;  // FAKE_STATUS
    const char* image;   // FAKE_IMAGE
    std::string message;
  } cases[] = {
      {"3", "jpeg", "JPG conversion failed with error: exit status 3"},
      {"1", "none", "JPG conversion failed with error: exit status 1"},
      {"0", "none", "JPG conversion failed with error: " + kNoJpg},
  };
  for (const auto& c : cases) {
    for (const Names& flags : {Names{}, Names{"--nosvg"}}) {
      Sandbox box;
      box.write("plan.vorplex", kDrawing);
      box.installProgram(kFake, "rsvg-convert");
      box.installProgram(kFake, "convert");
      box.setEnv("FAKE_STATUS", c.status);
      box.setEnv("FAKE_IMAGE", c.image);
      Names args = {"--file", "plan.vorplex"};
      args.insert(args.end(), flags.begin(), flags.end());
      const RunResult run = box.run(kExe, args);
      EXPECT_EQ(1, run.status) << c.message;
      EXPECT_EQ("Generated plan.svg successfully\n", run.out) << c.message;
      EXPECT_TRUE(isLogLine(run.err, c.message)) << run.err;
      // convert is not tried; the SVG stays, even with --nosvg.
      EXPECT_FALSE(box.exists("convert.args")) << c.message;
      EXPECT_TRUE(box.exists("plan.svg")) << c.message;
    }
  }
}

TEST(RasterRun, ConverterThatCannotStartIsFatal) {
  Sandbox box;
  box.write("plan.vorplex", kDrawing);
#ifdef _WIN32
  box.installScript("rsvg-convert.exe", "not a program\n");
  const std::string path = box.bin() + "\\rsvg-convert.exe";
  const std::string reason = vp::windowsErrorText(ERROR_BAD_EXE_FORMAT, path);
#else
  box.installScript("rsvg-convert", "not a program, with the execute bit\n");
  const std::string path = box.bin() + "/rsvg-convert";
  const std::string reason = "Exec format error";
#endif
  const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(isLogLine(run.err, "JPG conversion failed with error: start " +
                                     path + ": " + reason))
      << run.err;
  EXPECT_EQ((Names{"plan.svg", "plan.vorplex"}), box.listing());
}

TEST(RasterRun, PngUnderTheJpgNameBecomesAJpeg) {
  Sandbox box;
  box.write("plan.vorplex", kDrawing);
  box.installProgram(kFake, "rsvg-convert");
  box.setEnv("FAKE_IMAGE", "png");
  const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
  ASSERT_EQ(0, run.status) << run.err;
  vptest::JpegImage image;
  std::string err;
  ASSERT_TRUE(vptest::decodeJpeg(box.read("plan.jpg"), &image, &err)) << err;
  EXPECT_EQ(2, image.width);
  EXPECT_TRUE(vptest::near({0, 128, 255}, image.at(1, 1)));
}

// ImageMagick reads patterns into any name it gets, so a name that is not
// plain reaches it only as a scratch name; the image then lands under the
// JPG's own name and the scratch files are gone.
TEST(RasterRun, ImageMagickGetsScratchNamesForNamesThatAreNotPlain) {
  for (const char* program : {"convert", "magick"}) {
    for (const std::string base : {
#ifndef _WIN32
             "a*b", "a?b",
#endif
             "a[xy]", "x%d", "-lead", ""}) {
      const std::string shown = std::string(program) + " [" + base + "]";
      Sandbox box;
      box.write(base + ".vorplex", kDrawing);
      box.installProgram(kFake, program);
      const RunResult run = box.run(kExe, {"--file", base + ".vorplex"});
      EXPECT_EQ(0, run.status) << shown << ": " << run.err;
      EXPECT_EQ("Generated " + base + ".svg successfully\nGenerated " + base +
                    ".jpg successfully.\n",
                run.out)
          << shown;
      const std::string args = box.read(std::string(program) + ".args");
      EXPECT_TRUE(std::regex_match(
          args, std::regex(R"(vorplex-\d+-\d+\.svg\nvorplex-\d+-\d+\.jpg\n)")))
          << shown << ": " << args;
      Names files = {std::string(program) + ".args", base + ".jpg",
                     base + ".svg", base + ".vorplex"};
      std::sort(files.begin(), files.end());
      EXPECT_EQ(files, box.listing()) << shown;
      vptest::JpegImage image;
      std::string err;
      EXPECT_TRUE(vptest::decodeJpeg(box.read(base + ".jpg"), &image, &err))
          << shown << ": " << err;
    }
  }
}

// A failing converter's own reason: with --verbose its standard error
// follows the message, each line under the converter's name; without, the
// one line alone. Its standard output never shows.
TEST(RasterRun, VerboseShowsAFailingConvertersStandardError) {
  for (const char* program : {"rsvg-convert", "convert", "magick"}) {
    for (const bool verbose : {false, true}) {
      Sandbox box;
      box.write("plan.vorplex", kDrawing);
      box.installProgram(kFake, program);
      box.setEnv("FAKE_STATUS", "1");
      Names args = {"--file", "plan.vorplex"};
      if (verbose) args.push_back("--verbose");
      const RunResult run = box.run(kExe, args);
      EXPECT_EQ(1, run.status) << program;
      std::string expected = "JPG conversion failed with error: exit status 1";
      if (verbose)
        expected += std::string("\n") + program + ": " + program +
                    ": a warning from the fake";
      EXPECT_TRUE(isLogLine(run.err, expected)) << program << ": " << run.err;
      EXPECT_EQ(std::string::npos, run.out.find("says the fake")) << program;
    }
  }
  // A converter that succeeds says nothing, verbose or not.
  Sandbox box;
  box.write("plan.vorplex", kDrawing);
  box.installProgram(kFake, "convert");
  const RunResult run = box.run(kExe, {"--file", "plan.vorplex", "--verbose"});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.err);
}

#ifndef _WIN32
// Shell-script converters and the converters of a Linux machine.
bool isJpeg(const std::string& data) {
  return data.rfind("\xFF\xD8\xFF", 0) == 0;
}

TEST(RasterRun, SvgThatCannotBeRemovedIsFatal) {
  Sandbox box;
  box.write("plan.vorplex", kDrawing);
  // A converter that leaves a directory where the SVG was.
  box.write("ready.jpg", vptest::encodeJpeg(1, 1, {255, 255, 255}));
  box.installScript("rsvg-convert",
                    "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                    "cp ready.jpg plan.jpg && rm plan.svg && mkdir plan.svg\n");
  const RunResult run = box.run(kExe, {"--file", "plan.vorplex", "--nosvg"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "Generated plan.svg successfully\nGenerated plan.jpg successfully.\n",
      run.out);
  EXPECT_TRUE(isLogLine(
      run.err, "Failed to remove SVG file: remove plan.svg: Is a directory"))
      << run.err;
}

// The file a symbolic link named like the JPG points to gets the JPEG; the
// link stays. rsvg-convert writes PNG through the link, which the renderer
// then re-encodes into the very file linked to.
TEST(RasterRun, JpgThatIsALinkHasItsTargetReplaced) {
  const char* kinds[] = {"png", "jpeg"};
  for (const char* kind : kinds) {
    Sandbox box;
    box.write("plan.vorplex", kDrawing);
    box.mkdir("elsewhere");
    box.write("elsewhere/outside.jpg", "an older picture");
    ::chmod((box.dir() + "/elsewhere/outside.jpg").c_str(), 0640);
    ASSERT_EQ(0, ::symlink("elsewhere/outside.jpg",
                           (box.dir() + "/plan.jpg").c_str()));
    box.installProgram(kFake, "rsvg-convert");
    box.setEnv("FAKE_IMAGE", kind);
    const RunResult run = box.run(kExe, {"--file", "plan.vorplex"});
    EXPECT_EQ(0, run.status) << kind << ": " << run.err;
    EXPECT_TRUE(fs::is_symlink(box.dir() + "/plan.jpg")) << kind;
    EXPECT_TRUE(isJpeg(box.read("elsewhere/outside.jpg"))) << kind;
    EXPECT_EQ(fs::perms(0640),
              fs::status(box.dir() + "/elsewhere/outside.jpg").permissions() &
                  fs::perms::all)
        << kind;
    EXPECT_EQ((Names{"elsewhere", "plan.jpg", "plan.svg", "plan.vorplex",
                     "rsvg-convert.args"}),
              box.listing())
        << kind;
    EXPECT_EQ(1, std::distance(fs::directory_iterator(box.dir() + "/elsewhere"),
                               fs::directory_iterator()))
        << kind;
  }
}

// Says what is missing when a real converter makes no JPG: ImageMagick
// without its SVG coder hands SVG to a delegate and fails with status 1.
std::string converterHint(const std::string& converter, const Sandbox& box,
                          const std::string& drawing) {
  const RunResult verbose =
      box.run(kExe, {"--file", drawing, "--nojpg=false", "--verbose"});
  std::string hint = "\n" + converter + " made no JPG from the SVG. ";
  if (converter == "convert")
    hint +=
        "ImageMagick reads SVG only with its SVG coder, and draws its text "
        "only in the Ghostscript fonts: on Debian install "
        "libmagickcore-6.q16-6-extra and fonts-urw-base35 "
        "(scripts/install-deps does). ";
  return hint + "Its own words:\n" + verbose.err;
}

// Puts the installed converter at `real` alone on the sandbox's PATH, and
// ImageMagick's temporary files into the sandbox: every run of convert
// leaves a link to the SVG in its temporary folder (/tmp unless told).
void useRealConverter(Sandbox& box, const std::string& real) {
  fs::create_symlink(real,
                     box.bin() + "/" + fs::path(real).filename().string());
  box.setEnv("MAGICK_TEMPORARY_PATH", box.tmp());
}

// ImageMagick expands glob patterns, brace lists and frame ranges in its
// file names, "./" or not. With files present that such a pattern would
// match, the real converters read only the SVG and write only the JPG:
// every other file stays byte for byte, and no file is added.
TEST(RasterRealConverters, TouchNoFileThatAPatternInTheNameWouldMatch) {
  const char* bases[] = {"a*b", "a?b", "a[xy]b", "a{x,y}b", "*", "", "a[0-1]"};
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" "
      "height=\"7\"/>\n";
  const std::string jpg = vptest::encodeJpeg(1, 1, {1, 2, 3});
  const std::map<std::string, std::string> decoys = {
      {"axb.svg", svg}, {"ayb.svg", svg}, {"x.svg", svg},  {"a0.svg", svg},
      {"axb.jpg", jpg}, {"ayb.jpg", jpg}, {"ab.jpg", jpg}, {"a0.jpg", jpg}};
  for (const char* converter : {"convert", "rsvg-convert"}) {
    const std::string real = std::string("/usr/bin/") + converter;
    ASSERT_EQ(0, ::access(real.c_str(), X_OK)) << real << " is not installed";
    for (const std::string base : bases) {
      const std::string shown = std::string(converter) + " [" + base + "]";
      Sandbox box;
      useRealConverter(box, real);
      box.write(base + ".vorplex", kDrawing);
      for (const auto& [name, data] : decoys) box.write(name, data);
      const RunResult run = box.run(kExe, {"--file", base + ".vorplex"});
      ASSERT_EQ(0, run.status)
          << shown << ": " << run.err
          << (run.status ? converterHint(converter, box, base + ".vorplex")
                         : "");
      Names files = {base + ".jpg", base + ".svg", base + ".vorplex"};
      for (const auto& decoy : decoys) files.push_back(decoy.first);
      std::sort(files.begin(), files.end());
      EXPECT_EQ(files, box.listing()) << shown;
      for (const auto& [name, data] : decoys)
        EXPECT_EQ(data, box.read(name)) << shown << ": " << name;
      vptest::JpegImage image;
      std::string err;
      ASSERT_TRUE(vptest::decodeJpeg(box.read(base + ".jpg"), &image, &err))
          << shown << ": " << err;
      EXPECT_EQ(40, image.width) << shown;
      EXPECT_TRUE(vptest::near({255, 0, 0}, image.at(15, 20), 24)) << shown;
    }
  }
}

// The real converters, each the only program on PATH, with names that
// either would misread if handed over bare.
TEST(RasterRealConverters, MakeAJpegOfTheDrawingWhateverItsName) {
  const char* bases[] = {"plan",   "my plan", "-lead", "+plus", "png:b",
                         "file:x", "x%d",     "p%%",   "@list", "a*",
                         "it's",   "~home",   "s[1]"};
  for (const char* converter : {"rsvg-convert", "convert"}) {
    const std::string real = std::string("/usr/bin/") + converter;
    ASSERT_EQ(0, ::access(real.c_str(), X_OK)) << real << " is not installed";
    for (const std::string base : bases) {
      const std::string shown = std::string(converter) + " [" + base + "]";
      Sandbox box;
      useRealConverter(box, real);
      box.write(base + ".vorplex", kDrawing);
      // Files a glob, a list or a misread name would reach instead.
      box.write("ab.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "width=\"7\" height=\"7\"/>\n");
      box.write("list.svg", "ab.svg\n");
      const RunResult run = box.run(kExe, {"--file", base + ".vorplex"});
      EXPECT_EQ(0, run.status)
          << shown << ": " << run.err
          << (run.status ? converterHint(converter, box, base + ".vorplex")
                         : "");
      EXPECT_EQ("Generated " + base + ".svg successfully\nGenerated " + base +
                    ".jpg successfully.\n",
                run.out)
          << shown;
      EXPECT_EQ("", run.err) << shown;
      Names files = {base + ".jpg", base + ".svg", base + ".vorplex", "ab.svg",
                     "list.svg"};
      std::sort(files.begin(), files.end());
      EXPECT_EQ(files, box.listing()) << shown;

      const std::string jpeg = box.read(base + ".jpg");
      EXPECT_TRUE(isJpeg(jpeg)) << shown;
      vptest::JpegImage image;
      std::string err;
      if (!vptest::decodeJpeg(jpeg, &image, &err)) {
        ADD_FAILURE() << shown << ": " << err;
        continue;
      }
      EXPECT_EQ(40, image.width) << shown;
      EXPECT_EQ(30, image.height) << shown;
      const struct {
        int x, y;
        vptest::Rgb colour;
      } probes[] = {{15, 20, {255, 0, 0}},
                    {3, 3, {255, 255, 255}},
                    {35, 25, {255, 255, 255}},
                    {15, 5, {255, 255, 255}}};
      for (const auto& p : probes) {
        const vptest::Rgb got = image.at(p.x, p.y);
        EXPECT_TRUE(vptest::near(p.colour, got, 24))
            << shown << " at " << p.x << "," << p.y << ": " << got[0] << ","
            << got[1] << "," << got[2];
      }
    }
  }
}

// Both captions through each real converter. ImageMagick's own SVG
// renderer draws text in the Ghostscript fonts only (fonts-urw-base35):
// without them every drawing with a caption fails.
TEST(RasterRealConverters, DrawTheCaptions) {
  const char drawing[] =
      "VPFILE VERSION 2\n"
      "VPRESDEFINEX 120\n"
      "VPRESDEFINEY 100\n"
      "VPFONTSIZE 24\n"
      "VPTXT.Top 'HH'\n"
      "VPTXT.Bottom 'HH'\n"
      "VPEXIT\n";
  // Text from x 10 on, baselines at y 44 and 80; rule lines at 48 and 52.
  const struct {
    const char* where;
    int x0, x1, y0, y1;
    bool inked;
  } boxes[] = {{"top caption", 10, 50, 24, 46, true},
               {"right of the top caption", 70, 115, 24, 46, false},
               {"bottom caption", 10, 50, 58, 82, true},
               {"right of the bottom caption", 70, 115, 58, 82, false}};
  for (const char* converter : {"convert", "rsvg-convert"}) {
    const std::string real = std::string("/usr/bin/") + converter;
    ASSERT_EQ(0, ::access(real.c_str(), X_OK)) << real << " is not installed";
    Sandbox box;
    useRealConverter(box, real);
    box.write("cap.vorplex", drawing);
    const RunResult run = box.run(kExe, {"--file", "cap.vorplex"});
    ASSERT_EQ(0, run.status)
        << converter << ": " << run.err
        << (run.status ? converterHint(converter, box, "cap.vorplex") : "");
    vptest::JpegImage image;
    std::string err;
    ASSERT_TRUE(vptest::decodeJpeg(box.read("cap.jpg"), &image, &err))
        << converter << ": " << err;
    ASSERT_EQ(120, image.width) << converter;
    ASSERT_EQ(100, image.height) << converter;
    for (const auto& b : boxes) {
      int dark = 0;
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
          const vptest::Rgb p = image.at(x, y);
          dark += p[0] < 128 && p[1] < 128 && p[2] < 128;
        }
      // Two capital letters 24 px high ink a few hundred pixels.
      if (b.inked)
        EXPECT_GE(dark, 100) << converter << ": " << b.where;
      else
        EXPECT_EQ(0, dark) << converter << ": " << b.where;
    }
  }
}

#endif

}  // namespace
