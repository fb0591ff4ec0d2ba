/*
 * Tests converter choice, name handling, error reports and the ConverterFiles life cycle. The
 * ConverterFiles cases run in a fresh temporary directory that is current while they last, because
 * scratch files are made in the current directory. Each of those cases checks the arguments and
 * image name that prepare() chooses, then lists the directory after the object is gone to see what
 * stayed. chooseConverter is given a lookup of its own that records every name it is asked about.
 */
#include "vorplex/raster_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/temp_dir.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Traced through isPlainName: "_a.svg" and "(a).svg" are prefixed because _ and ( may not come
// first; ".x.svg" and "..svg" stay because a dot follows the first one; ".svg" is prefixed because
// its only dot is the first character; the two UTF-8 bytes of "é" are not ASCII letters.
TEST(FileArgument, PrefixesEveryNameThatIsNotPlain) {
  const struct {
    const char* name;
    const char* argument;
  } cases[] = {
      {"plan.svg", "plan.svg"},
      {"my plan (2).jpg", "my plan (2).jpg"},
      {"a_b-c.d.svg", "a_b-c.d.svg"},
      {" lead.svg", " lead.svg"},
      {"-o.svg", "./-o.svg"},
      {"+x.svg", "./+x.svg"},
      {".svg", "./.svg"},
      {".x.svg", ".x.svg"},
      {"..svg", "..svg"},
      {"_a.svg", "./_a.svg"},
      {"(a).svg", "./(a).svg"},
      {"png:x.jpg", "./png:x.jpg"},
      {"x%d.jpg", "./x%d.jpg"},
      {"@list.svg", "./@list.svg"},
      {"a*.svg", "./a*.svg"},
      {"it's.svg", "./it's.svg"},
      {"~home.svg", "./~home.svg"},
      {"a[1].svg", "./a[1].svg"},
      {"caf\xC3\xA9.svg", "./caf\xC3\xA9.svg"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.argument, fileArgument(c.name));
}

// ConverterFiles makes its scratch files in the current directory: each
// case runs in a fresh one.
class ConverterFilesTest : public ::testing::Test {
 protected:
  // The temporary directory becomes current so that relative names and scratch files land inside
  // it; TearDown returns to the earlier directory before removing this one with all it holds.
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = vptest::makeTempDir("vorplex-converter-files");
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Names come back as UTF-8 so that they compare with the UTF-8 literals of kNotPlain.
  static std::vector<std::string> listing() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path old_, dir_;
};

TEST_F(ConverterFilesTest, HandsPlainNamesOverAsTheyAre) {
  const struct {
    Converter converter;
    const char* base;
    Args args;
  } cases[] = {
      {Converter::kRsvgConvert, "plan", {"-o", "plan.jpg", "plan.svg"}},
      {Converter::kConvert, "plan", {"plan.svg", "plan.jpg"}},
      {Converter::kMagick, "plan", {"plan.svg", "plan.jpg"}},
      {Converter::kRsvgConvert,
       "my plan",
       {"-o", "my plan.jpg", "my plan.svg"}},
      {Converter::kConvert,
       "my plan (2)",
       {"my plan (2).svg", "my plan (2).jpg"}},
      // rsvg-convert takes any name literally behind "./".
      {Converter::kRsvgConvert, "-x", {"-o", "./-x.jpg", "./-x.svg"}},
      {Converter::kRsvgConvert, "a%d*", {"-o", "./a%d*.jpg", "./a%d*.svg"}},
      {Converter::kRsvgConvert, "", {"-o", "./.jpg", "./.svg"}},
      // A hidden name means nothing special to either.
      {Converter::kConvert, ".x", {".x.svg", ".x.jpg"}},
      {Converter::kRsvgConvert, ".x", {"-o", ".x.jpg", ".x.svg"}},
  };
  for (const auto& c : cases) {
    const std::string base = c.base;
    ConverterFiles files;
    std::string err;
    ASSERT_TRUE(files.prepare(c.converter, base + ".svg", base + ".jpg", &err))
        << err;
    EXPECT_EQ(c.args, files.arguments())
        << converterName(c.converter) << " " << base;
    EXPECT_EQ(base + ".jpg", files.imageName());
    // Plain names need no scratch file here, and no earlier JPG exists to set aside, so the
    // directory stays empty; ImageMagick's private folder, where one is made, lies in the
    // temporary folder.
    EXPECT_EQ(std::vector<std::string>{}, listing()) << base;
  }
}

// An earlier JPG, whatever its kind, is out of the converter's way while it
// works (the converter makes a new file), and back under its name, the same
// file, once the image is taken; a converter that made nothing has failed.
TEST_F(ConverterFilesTest, SetsAnEarlierJpgAsideUntilTheImageIsTaken) {
  // Both converters get plain names here, so both go through watchImage and set plan.jpg aside.
  const struct {
    const char* kind;
    bool written;  // the converter writes an image
  } cases[] = {
      {"file", true},          {"file", false},          {"hard link", true},
#ifndef _WIN32
      {"symbolic link", true}, {"symbolic link", false},
#endif
  };
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const Converter converter :
       {Converter::kRsvgConvert, Converter::kConvert}) {
    for (const auto& c : cases) {
      const std::string kind = c.kind;
      const std::string shown = converterName(converter) + ", " + kind +
                                (c.written ? ", written" : ", not written");
      // plan.jpg becomes a plain file (renamed out of "elsewhere"), a hard link or a symbolic link
      // to elsewhere/old.jpg; "elsewhere" stays in every case.
      fs::create_directory("elsewhere");
      std::ofstream("elsewhere/old.jpg") << "old";
      if (kind == "symbolic link")
        fs::create_symlink("elsewhere/old.jpg", "plan.jpg");
      else if (kind == "hard link")
        fs::create_hard_link("elsewhere/old.jpg", "plan.jpg");
      else
        fs::rename("elsewhere/old.jpg", "plan.jpg");
      // symlink_status records the link's own type, so that the link itself, not only its target,
      // must come back.
      const fs::file_status before = fs::symlink_status("plan.jpg");
      {
        ConverterFiles files;
        std::string err;
        ASSERT_TRUE(files.prepare(converter, "plan.svg", "plan.jpg", &err))
            << shown << ": " << err;
        EXPECT_EQ("plan.jpg", files.imageName()) << shown;
        // The name is free even of a symbolic link: prepare moved the entry itself away.
        EXPECT_FALSE(fs::exists(fs::symlink_status("plan.jpg"))) << shown;
        // Plays the converter that writes a new file under the JPG's name.
        if (c.written) std::ofstream("plan.jpg") << "new";
        if (!c.written) {
          // The object puts the earlier JPG back as it goes.
          EXPECT_FALSE(files.checkWritten(&err)) << shown;
          EXPECT_EQ("plan.jpg was not written", err) << shown;
        } else {
          ASSERT_TRUE(files.checkWritten(&err)) << shown << ": " << err;
          // takeImage moves "new" to a scratch name and renames the set-aside JPG back, so
          // plan.jpg reads "old" again with its earlier type.
          ASSERT_TRUE(files.takeImage(&err)) << shown << ": " << err;
          EXPECT_NE("plan.jpg", files.imageName()) << shown;
          EXPECT_EQ("new", read(files.imageName())) << shown;
          EXPECT_EQ(before.type(), fs::symlink_status("plan.jpg").type())
              << shown;
          EXPECT_EQ("old", read("plan.jpg")) << shown;
        }
      }
      // The destructor removes the scratch file and, where no image was taken, renames the
      // set-aside JPG back.
      EXPECT_EQ("old", read("plan.jpg")) << shown;
      EXPECT_EQ(before.type(), fs::symlink_status("plan.jpg").type()) << shown;
      EXPECT_EQ((std::vector<std::string>{"elsewhere", "plan.jpg"}), listing())
          << shown;
      fs::remove_all("elsewhere");
      fs::remove("plan.jpg");
    }
  }
}

#ifndef _WIN32
// ImageMagick's own temporary files go to a folder of the run's own in the
// system's temporary folder, or in the one the user gave ImageMagick, which
// only the user may enter and which goes with all it holds; rsvg-convert
// gets no such folder. Where none can be made, ImageMagick gets nothing.
TEST_F(ConverterFilesTest, GivesImageMagickAPrivateFolderForItsTemporaryFiles) {
  // TMPDIR is pointed at a folder of the test's own, so the parent of ImageMagick's folder can be
  // checked; "users" plays the folder given in MAGICK_TEMPORARY_PATH.
  const fs::path system = vptest::makeTempDir("vorplex-tmpdir");
  const fs::path users = vptest::makeTempDir("vorplex-magick");
  const struct {
    Converter converter;
    const char* magickPath;  // MAGICK_TEMPORARY_PATH, or null when unset
    fs::path parent;         // where the folder is made; empty: none
  } cases[] = {
      {Converter::kRsvgConvert, nullptr, {}},
      {Converter::kConvert, nullptr, system},
      {Converter::kMagick, nullptr, system},
      {Converter::kConvert, "", system},
      {Converter::kConvert, users.c_str(), users},
      {Converter::kMagick, "/nonexistent/folder", {}},
  };
  // The value is copied into a string because the pointer getenv returns may change once setenv
  // runs.
  const char* oldTmpdir = std::getenv("TMPDIR");
  const std::string savedTmpdir = oldTmpdir ? oldTmpdir : "";
  ::setenv("TMPDIR", system.c_str(), 1);
  for (const auto& c : cases) {
    const std::string shown = converterName(c.converter) + " with " +
                              (c.magickPath ? c.magickPath : "(unset)");
    if (c.magickPath)
      ::setenv("MAGICK_TEMPORARY_PATH", c.magickPath, 1);
    else
      ::unsetenv("MAGICK_TEMPORARY_PATH");
    {
      ConverterFiles files;
      std::string err;
      ASSERT_TRUE(files.prepare(c.converter, "plan.svg", "plan.jpg", &err))
          << shown << ": " << err;
      if (c.parent.empty()) {
        EXPECT_EQ(Args{}, files.environment()) << shown;
        // rsvg-convert, and ImageMagick with a folder that cannot be made, get no environment;
        // continue leaves the block, so the object still goes, but the emptiness checks below are
        // skipped.
        continue;
      }
      ASSERT_EQ(1u, files.environment().size()) << shown;
      const std::string entry = files.environment()[0];
      const std::string prefix = "MAGICK_TEMPORARY_PATH=";
      ASSERT_EQ(0u, entry.find(prefix)) << shown << ": " << entry;
      const fs::path folder = entry.substr(prefix.size());
      EXPECT_EQ(c.parent, folder.parent_path()) << shown;
      // Only the owner may read, write or enter the folder.
      EXPECT_EQ(fs::perms::owner_all,
                fs::status(folder).permissions() & fs::perms::all)
          << shown;
      // A file and a symbolic link inside the folder show that removing it takes its contents too.
      std::ofstream(folder / "magick-1") << "scratch";
      fs::create_symlink(dir_ / "plan.svg", folder / "magick-2");
    }
    // Both possible parents are empty once the object is gone.
    EXPECT_TRUE(fs::is_empty(system)) << shown;
    EXPECT_TRUE(fs::is_empty(users)) << shown;
  }
  ::unsetenv("MAGICK_TEMPORARY_PATH");
  if (oldTmpdir)
    ::setenv("TMPDIR", savedTmpdir.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  fs::remove_all(system);
  fs::remove_all(users);
}
#endif

// Names that are not plain, as far as the file system takes them.
const char* const kNotPlain[] = {
#ifndef _WIN32
    "a*b",   "a?b",    "png:x",
#endif
    "a[xy]", "a{x,y}", "-x",    "x%d", "@list", "", "caf\xC3\xA9"};

// ImageMagick reads patterns into every name, "./" or not: a name that is
// not plain reaches it only as a scratch name that means nothing else.
TEST_F(ConverterFilesTest, GivesImageMagickScratchNamesForAnyOtherName) {
  // Every scratch name matches this pattern, which holds nothing ImageMagick reads as a pattern,
  // frame list, prefix or template.
  const std::regex scratch(R"(vorplex-\d+-\d+\.(svg|jpg))");
  for (const Converter converter : {Converter::kConvert, Converter::kMagick}) {
    for (const std::string base : kNotPlain) {
      const std::string shown = converterName(converter) + " [" + base + "]";
      // The SVG must exist: for a name that is not plain, prepare makes a second name of it with
      // linkScratchFile.
      std::ofstream(fs::u8path(base + ".svg")) << "<svg/>";
      {
        ConverterFiles files;
        std::string err;
        ASSERT_TRUE(
            files.prepare(converter, base + ".svg", base + ".jpg", &err))
            << shown << ": " << err;
        // ImageMagick gets two arguments, both scratch names, and the second is the file its image
        // goes to.
        ASSERT_EQ(2u, files.arguments().size()) << shown;
        const std::string& input = files.arguments()[0];
        EXPECT_TRUE(std::regex_match(input, scratch)) << shown << ": " << input;
        EXPECT_TRUE(std::regex_match(files.arguments()[1], scratch)) << shown;
        EXPECT_EQ(files.arguments()[1], files.imageName()) << shown;
        // The second name is the SVG itself; the image file is new and empty.
        std::ifstream in(input);
        EXPECT_EQ("<svg/>", std::string(std::istreambuf_iterator<char>(in), {}))
            << shown;
        // createScratchFile leaves a new, empty file for the image.
        EXPECT_EQ(0u, fs::file_size(files.imageName())) << shown;
        // The original SVG, its scratch name and the scratch JPG.
        EXPECT_EQ(3u, listing().size()) << shown;
      }
      // Gone with the object; the SVG stays.
      EXPECT_EQ(std::vector<std::string>{base + ".svg"}, listing()) << shown;
      fs::remove(fs::u8path(base + ".svg"));
    }
  }
}

// A carriage return before a line feed is dropped, a last line without a line feed gets one, and
// empty lines still get the name in front.
TEST(ConverterReport, PrefixesEveryLineWithTheConvertersName) {
  const struct {
    const char* output;
    const char* report;
  } cases[] = {
      {"", ""},
      {"no decode delegate\n", "convert: no decode delegate\n"},
      {"one\r\ntwo", "convert: one\nconvert: two\n"},
      {"\n\nend\n", "convert: \nconvert: \nconvert: end\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.report, converterReport("convert", c.output)) << c.output;
}

// The lookup records every name asked for, so each case shows that chooseConverter stops at the
// first converter found; the count of installed programs tells the cases apart in a failure.
TEST(ChooseConverter, PrefersRsvgConvertAndLooksUpNoMoreThanNeeded) {
  const struct {
    std::set<std::string> installed;
    Converter converter;
    Args lookups;
  } cases[] = {
      {{"rsvg-convert", "convert"}, Converter::kRsvgConvert, {"rsvg-convert"}},
      {{"rsvg-convert"}, Converter::kRsvgConvert, {"rsvg-convert"}},
      {{"convert", "magick"}, Converter::kConvert, {"rsvg-convert", "convert"}},
      {{"magick"}, Converter::kMagick, {"rsvg-convert", "convert", "magick"}},
      {{}, Converter::kNone, {"rsvg-convert", "convert", "magick"}},
  };
  for (const auto& c : cases) {
    Args lookups;
    const Converter got = chooseConverter([&](const std::string& name) {
      lookups.push_back(name);
      return c.installed.count(name) > 0;
    });
    EXPECT_EQ(converterName(c.converter), converterName(got))
        << c.installed.size();
    EXPECT_EQ(c.lookups, lookups) << c.installed.size();
  }
}

}  // namespace
}  // namespace vorplex
