// Test helpers for the images the renderer leaves behind: a JPEG decoded
// into pixels, and small JPEG and PNG files made from pixels.
#ifndef VORPLEX_TESTS_IMAGE_PROBE_H_
#define VORPLEX_TESTS_IMAGE_PROBE_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vptest {

using Rgb = std::array<int, 3>;

// A decoded JPEG.
struct JpegImage {
  int width = 0, height = 0;
  bool baseline = false;           // a baseline (SOF0) frame
  std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top down

  Rgb at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Decodes `data` as a PNG into the same form, 3 bytes a pixel, rows top
// down. False with libpng's complaint.
bool decodePng(std::string_view data, JpegImage* image, std::string* err);

// Decodes `data` as a JPEG in RGB. False with libjpeg's complaint.
bool decodeJpeg(std::string_view data, JpegImage* image, std::string* err);

// True when `a` and `b` differ by at most `tolerance` in each component,
// as lossy compression allows.
bool near(const Rgb& a, const Rgb& b, int tolerance = 12);

// A baseline JPEG file of `width` x `height` pixels, 3 bytes each (R, G,
// B), rows top down; empty when libjpeg refuses.
std::string encodeJpeg(int width, int height,
                       const std::vector<unsigned char>& rgb);

// A PNG file of `width` x `height` pixels, 4 bytes each (R, G, B, alpha),
// rows top down.
std::string encodePng(int width, int height,
                      const std::vector<unsigned char>& rgba);

// The same without an alpha channel: 3 bytes a pixel (R, G, B).
std::string encodePngRgb(int width, int height,
                         const std::vector<unsigned char>& rgb);

}  // namespace vptest

#endif  // VORPLEX_TESTS_IMAGE_PROBE_H_
