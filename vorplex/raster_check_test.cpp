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
  EXPECT_TRUE(checkRasterOutput("plan.jpg", &err)) << err;
  EXPECT_EQ(jpeg, slurp("plan.jpg"));
}

TEST_F(RasterCheckTest, ReplacesPngDataWithAJpeg) {
  put("my plan.jpg", threeBlockPng());
  std::string err;
  ASSERT_TRUE(checkRasterOutput("my plan.jpg", &err)) << err;
  vptest::JpegImage image;
  ASSERT_TRUE(vptest::decodeJpeg(slurp("my plan.jpg"), &image, &err)) << err;
  EXPECT_EQ(48, image.width);
  EXPECT_EQ(16, image.height);
  EXPECT_EQ(std::vector<std::string>{"my plan.jpg"}, listing());
}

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
    EXPECT_FALSE(checkRasterOutput("plan.jpg", &err)) << c.err;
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
