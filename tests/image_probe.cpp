/*
 * Converts between image files and pixels for the tests, with libjpeg for JPEG and libpng's
 * simplified png_image interface for PNG. The JPEG work sits in decode and encode, whose libjpeg
 * errors reach onJpegError and longjmp back to their setjmp. For that reason neither may hold an
 * object with a destructor, and the public functions do the std::string work around them.
 * decodeJpeg also walks the markers itself to fill in baseline. The PNG functions learn of failure
 * from a false return and read png_image's message.
 */
#include "tests/image_probe.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vptest {
namespace {

// manager must stay the first member: onJpegError casts the error_mgr pointer libjpeg hands back
// into the whole struct.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Stands in for libjpeg's error_exit, which must not return: it formats the complaint into the
// struct, then jumps back to the caller's setjmp.
[[noreturn]] void onJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Fills `*image`; holds no object with a destructor, as errors longjmp.
bool decode(std::string_view data, JpegImage* image, char* message) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  // Nonzero only when reached again through onJpegError's longjmp, after a libjpeg failure at any
  // later step.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
    return false;
  }
  // Comes after the error manager is set, since creating the object can already fail through it.
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Set between reading the header and starting, so a greyscale input also comes out as 3 bytes a
  // pixel, which the buffer below assumes.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  image->width = static_cast<int>(cinfo.output_width);
  image->height = static_cast<int>(cinfo.output_height);
  // For example, 2 x 2 pixels give 12 bytes.
  image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &image->rgb[static_cast<size_t>(cinfo.output_scanline) *
                               image->width * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Encodes into a malloc'ed buffer; no destructors here, errors longjmp.
bool encode(int width, int height, const unsigned char* rgb,
            unsigned char** out, unsigned long* size) {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // libjpeg mallocs and grows *out itself when it starts null; encodeJpeg frees it.
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so they must follow it.
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(
        rgb + static_cast<size_t>(cinfo.next_scanline) * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// True when the first frame header (SOFn) of `data` is baseline, SOF0.
bool startsBaselineFrame(std::string_view data) {
  // Reads 0 past the end, so a truncated file ends the walk without reading out of bounds.
  const auto byte = [&](size_t i) {
    return i < data.size() ? static_cast<unsigned char>(data[i]) : 0u;
  };
  for (size_t i = 2; byte(i) == 0xFF;) {  // behind the FF D8 start
    const unsigned marker = byte(i + 1);
    // C0 to CF are frame headers except C4, C8 and CC, which are other markers.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
        marker != 0xCC)
      return marker == 0xC0;
    // The big-endian length counts itself but not the marker: a segment of length 16 moves i on by
    // 18.
    i += 2 + (byte(i + 2) << 8 | byte(i + 3));
  }
  return false;
}

}  // namespace

bool decodeJpeg(std::string_view data, JpegImage* image, std::string* err) {
  char message[JMSG_LENGTH_MAX] = "";
  // Set before decoding, so it holds even when decoding fails.
  image->baseline = startsBaselineFrame(data);
  if (decode(data, image, message)) return true;
  *err = message;
  return false;
}

bool decodePng(std::string_view data, JpegImage* image, std::string* err) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
    *err = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->baseline = false;
  // PNG_IMAGE_SIZE reads format, so this must follow the line that sets it.
  image->rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr)) {
    *err = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

std::string encodeJpeg(int width, int height,
                       const std::vector<unsigned char>& rgb) {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::string jpeg;
  if (encode(width, height, rgb.data(), &buffer, &size))
    jpeg.assign(reinterpret_cast<const char*>(buffer), size);
  // Also runs when encode failed; free does nothing on a null buffer, and the result stays empty.
  std::free(buffer);
  return jpeg;
}

namespace {

std::string encodePngAs(int width, int height, png_uint_32 format,
                        const unsigned char* pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // A first pass only measures the size; the write then sets size to the real length, hence the
  // resize.
  if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr))
    return {};
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0,
                                 nullptr))
    return {};
  png.resize(size);
  return png;
}

}  // namespace

std::string encodePng(int width, int height,
                      const std::vector<unsigned char>& rgba) {
  return encodePngAs(width, height, PNG_FORMAT_RGBA, rgba.data());
}

std::string encodePngRgb(int width, int height,
                         const std::vector<unsigned char>& rgb) {
  return encodePngAs(width, height, PNG_FORMAT_RGB, rgb.data());
}

}  // namespace vptest
