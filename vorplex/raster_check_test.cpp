#include "vorplex/raster_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/image_probe.h"
#include "tests/temp_dir.h"

#ifdef _WIN32
#include <winerror.h>

#include "common/win32.h"
#endif

namespace vorplex {
namespace {

namespace fs = std::filesystem;
using vptest::Rgb;

// The system's reason for a file that is not there.
#ifdef _WIN32
const std::string kNoSuchFile = vp::windowsErrorText(ERROR_FILE_NOT_FOUND);
#else
const std::string kNoSuchFile = "No such file or directory";
#endif

// 48 x 16 pixels in three blocks of 16: opaque red, transparent black, blue
// at half opacity.
std::string threeBlockPng() {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      const unsigned char block[3][4] = {
          {255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 255, 128}};
      rgba.insert(rgba.end(), block[x / 16], block[x / 16] + 4);
    }
  return vptest::encodePng(48, 16, rgba);
}

// A PNG without transparency is read without an alpha channel: the JPEG
// is byte for byte the one of the same pixels stored with opaque alpha.
TEST(PngToJpeg, OpaqueImagesGiveTheSameJpegWithOrWithoutAlpha) {
  std::vector<unsigned char> rgb, rgba;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const unsigned char pixel[3] = {static_cast<unsigned char>(x * 8),
                                      static_cast<unsigned char>(y * 12),
                                      static_cast<unsigned char>(x * y)};
      rgb.insert(rgb.end(), pixel, pixel + 3);
      rgba.insert(rgba.end(), pixel, pixel + 3);
      rgba.push_back(255);
    }
  std::string withAlpha, without, err;
  ASSERT_TRUE(pngToJpeg(vptest::encodePng(30, 20, rgba), &withAlpha, &err))
      << err;
  ASSERT_TRUE(pngToJpeg(vptest::encodePngRgb(30, 20, rgb), &without, &err))
      << err;
  EXPECT_FALSE(without.empty());
  EXPECT_EQ(withAlpha, without);
}

TEST(PngToJpeg, ComposesOntoWhiteAndKeepsTheSize) {
  const std::string png = threeBlockPng();
  ASSERT_FALSE(png.empty());
  std::string jpeg, err;
  ASSERT_TRUE(pngToJpeg(png, &jpeg, &err)) << err;
  vptest::JpegImage image;
  ASSERT_TRUE(vptest::decodeJpeg(jpeg, &image, &err)) << err;
  EXPECT_EQ(48, image.width);
  EXPECT_EQ(16, image.height);
  EXPECT_TRUE(image.baseline);
  const struct {
    int x;
    Rgb colour;
  } probes[] = {{8, {255, 0, 0}}, {24, {255, 255, 255}}, {40, {127, 127, 255}}};
  for (const auto& p : probes) {
    const Rgb got = image.at(p.x, 8);
    EXPECT_TRUE(vptest::near(p.colour, got))
        << "x " << p.x << ": " << got[0] << "," << got[1] << "," << got[2];
  }
}

TEST(PngToJpeg, RejectsDamagedPng) {
  const std::string png = threeBlockPng();
  std::string jpeg, err;
  EXPECT_FALSE(pngToJpeg(png.substr(0, 8), &jpeg, &err));
  EXPECT_EQ(0u, err.find("PNG data unreadable: ")) << err;
  EXPECT_FALSE(pngToJpeg(png.substr(0, png.size() - 30), &jpeg, &err));
  EXPECT_EQ(0u, err.find("PNG data unreadable: ")) << err;
}

// Each test runs in a fresh directory, the current one while it lasts.
class RasterCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = vptest::makeTempDir("vpraster");
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void put(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the test directory, sorted.
  static std::vector<std::string> listing() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path old_, dir_;
};

TEST_F(RasterCheckTest, KeepsJpegDataAsItIs) {
  const std::string jpeg = "\xFF\xD8\xFF\xE0 whatever follows";
  put("plan.jpg", jpeg);
  std::string err;
  EXPECT_TRUE(checkRasterOutput("plan.jpg", "plan.jpg", &err)) << err;
  EXPECT_EQ(jpeg, slurp("plan.jpg"));
}

TEST_F(RasterCheckTest, ReplacesPngDataWithAJpeg) {
  put("my plan.jpg", threeBlockPng());
  std::string err;
  ASSERT_TRUE(checkRasterOutput("my plan.jpg", "my plan.jpg", &err)) << err;
  vptest::JpegImage image;
  ASSERT_TRUE(vptest::decodeJpeg(slurp("my plan.jpg"), &image, &err)) << err;
  EXPECT_EQ(48, image.width);
  EXPECT_EQ(16, image.height);
  EXPECT_EQ(std::vector<std::string>{"my plan.jpg"}, listing());
}

// A converter that wrote into a scratch file: the image ends up under the
// JPG's name, JPEG data byte for byte (the scratch file renamed, so no
// second copy needs room on disk), PNG data re-encoded.
TEST_F(RasterCheckTest, PutsAScratchFilesImageUnderTheJpgName) {
  const std::string jpeg = "\xFF\xD8\xFF\xE0 whatever follows";
  for (const std::string& data : {jpeg, threeBlockPng()}) {
    put("vorplex-1-0.jpg", data);
    std::string err;
    ASSERT_TRUE(checkRasterOutput("vorplex-1-0.jpg", "a[1].jpg", &err)) << err;
    const std::string written = slurp("a[1].jpg");
    if (data == jpeg) {
      EXPECT_EQ(jpeg, written);
    } else {
      vptest::JpegImage image;
      EXPECT_TRUE(vptest::decodeJpeg(written, &image, &err)) << err;
    }
    if (data == jpeg) {
      EXPECT_EQ(std::vector<std::string>{"a[1].jpg"}, listing());
    } else {
      // The scratch file is the converter run's to remove.
      EXPECT_EQ(data, slurp("vorplex-1-0.jpg"));
    }
    fs::remove("a[1].jpg");
  }
}

#ifndef _WIN32
// The JPG's name links elsewhere: the file linked to gets the JPEG, the
// link stays a link, and a private file stays private.
TEST_F(RasterCheckTest, ReplacesTheFileAJpgLinkPointsTo) {
  fs::create_directory("out");
  put("out/target.jpg", threeBlockPng());
  fs::permissions("out/target.jpg", fs::perms(0600));
  fs::create_symlink("out/target.jpg", "plan.jpg");
  std::string err;
  ASSERT_TRUE(checkRasterOutput("plan.jpg", "plan.jpg", &err)) << err;
  EXPECT_TRUE(fs::is_symlink("plan.jpg"));
  vptest::JpegImage image;
  EXPECT_TRUE(vptest::decodeJpeg(slurp("out/target.jpg"), &image, &err)) << err;
  EXPECT_EQ(fs::perms(0600),
            fs::status("out/target.jpg").permissions() & fs::perms::all);
  EXPECT_EQ(std::vector<std::string>({"out", "plan.jpg"}), listing());
  EXPECT_EQ(1, std::distance(fs::directory_iterator("out"),
                             fs::directory_iterator()));
}
#endif

TEST_F(RasterCheckTest, SaysWhatWasFoundInsteadOfAnImage) {
  const std::string png = threeBlockPng();
  const struct {
    const char* data;  // null: no file at all
    size_t size;
    std::string err;
  } cases[] = {
      {nullptr, 0, "open plan.jpg: " + kNoSuchFile},
      {"", 0, "plan.jpg is empty"},
      {"GIF89a", 6,
       "plan.jpg holds neither JPEG nor PNG data (it starts "
       "47 49 46 38)"},
      {"<", 1, "plan.jpg holds neither JPEG nor PNG data (it starts 3c)"},
      {"\xFF\xD8", 2,
       "plan.jpg holds neither JPEG nor PNG data (it starts "
       "ff d8)"},
      {png.data(), 40, "plan.jpg holds PNG data: PNG data unreadable: "},
  };
  for (const auto& c : cases) {
    fs::remove("plan.jpg");
    const std::string data = c.data ? std::string(c.data, c.size) : "";
    if (c.data) put("plan.jpg", data);
    std::string err;
    EXPECT_FALSE(checkRasterOutput("plan.jpg", "plan.jpg", &err)) << c.err;
    EXPECT_EQ(c.err, err.substr(0, c.err.size())) << err;
    // What the converter left stays as it was.
    if (c.data) {
      EXPECT_EQ(data, slurp("plan.jpg")) << c.err;
    }
    EXPECT_EQ(c.data ? 1u : 0u, listing().size()) << c.err;
  }
}

}  // namespace
}  // namespace vorplex
