#include "vorplex/raster_check.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "common/input_file.h"
#include "common/interrupt.h"
#include "common/replace_file.h"
#include "vorplex/image_codecs.h"

namespace vorplex {
namespace {

constexpr unsigned char kJpegMagic[] = {0xFF, 0xD8, 0xFF};
constexpr unsigned char kPngMagic[] = {0x89, 'P',  'N',  'G',
                                       '\r', '\n', 0x1A, '\n'};
constexpr int kJpegQuality = 90;

bool startsWith(std::string_view data, const unsigned char* magic,
                size_t size) {
  return data.size() >= size && std::memcmp(data.data(), magic, size) == 0;
}

// "47 49 46 38": the first bytes of `data`, for a message.
std::string firstBytes(std::string_view data) {
  std::string text;
  for (size_t i = 0; i < data.size() && i < 4; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x",
                  static_cast<unsigned char>(data[i]));
    text += hex;
  }
  return text;
}

// libjpeg reports errors by calling error_exit, which must not return:
// it jumps back into encodeJpeg with the message.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings would go to standard error, which carries only log lines.
void ignoreJpegMessage(j_common_ptr) {}

// Encodes `height` rows of `width` RGB pixels into a malloc'ed buffer in
// `*out`. Holds no object with a destructor: an error longjmps out of it.
bool encodeJpeg(const ImageCodecs& codecs, const unsigned char* rgb,
                JDIMENSION width, JDIMENSION height, unsigned char** out,
                unsigned long* outSize, char* message) {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  cinfo.err = codecs.jpegStdError(&errors.manager);
  errors.manager.error_exit = onJpegError;
  errors.manager.output_message = ignoreJpegMessage;
  if (setjmp(errors.jump)) {
    codecs.jpegDestroyCompress(&cinfo);
    std::free(*out);
    *out = nullptr;
    std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
    return false;
  }
  codecs.jpegCreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
  codecs.jpegMemDest(&cinfo, out, outSize);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  codecs.jpegSetDefaults(&cinfo);
  codecs.jpegSetQuality(&cinfo, kJpegQuality, TRUE);  // baseline tables
  codecs.jpegStartCompress(&cinfo, TRUE);
  const size_t rowSize = static_cast<size_t>(width) * 3;
  while (cinfo.next_scanline < height) {
    JSAMPROW row =
        const_cast<unsigned char*>(rgb + cinfo.next_scanline * rowSize);
    codecs.jpegWriteScanlines(&cinfo, &row, 1);
  }
  codecs.jpegFinishCompress(&cinfo);
  codecs.jpegDestroyCompress(&cinfo);
  return true;
}

// RGBA to RGB in place, each colour c at alpha a becoming
// (c * a + 255 * (255 - a)) / 255, rounded: c itself when opaque, white when
// transparent.
void composeOntoWhite(unsigned char* pixels, size_t count) {
  unsigned char* rgb = pixels;
  const unsigned char* rgba = pixels;
  for (size_t i = 0; i < count; ++i, rgba += 4, rgb += 3) {
    const unsigned alpha = rgba[3];
    if (alpha == 255) {
      rgb[0] = rgba[0], rgb[1] = rgba[1], rgb[2] = rgba[2];
    } else if (alpha == 0) {
      rgb[0] = rgb[1] = rgb[2] = 255;
    } else {
      for (int k = 0; k < 3; ++k)
        rgb[k] = static_cast<unsigned char>(
            (rgba[k] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  }
}

}  // namespace

bool pngToJpeg(std::string_view png, std::string* jpeg, std::string* err) {
  std::string why;
  const ImageCodecs* codecs = imageCodecs(&why);
  if (!codecs) return *err = "image libraries unavailable: " + why, false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!codecs->pngImageBeginReadFromMemory(&image, png.data(), png.size()))
    return *err = std::string("PNG data unreadable: ") + image.message, false;
  const size_t width = image.width, height = image.height;
  if (width == 0 || height == 0 || width > JPEG_MAX_DIMENSION ||
      height > JPEG_MAX_DIMENSION) {
    codecs->pngImageFree(&image);
    *err = "PNG image of " + std::to_string(width) + "x" +
           std::to_string(height) + " pixels does not fit a JPEG";
    return false;
  }
  // Read as 8-bit sRGB: straight RGB when the image has no transparency
  // (as rsvg-convert's are when the SVG paints a background), else with
  // straight alpha, composed onto white below.
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const size_t stride = width * (hasAlpha ? 4 : 3);
  std::unique_ptr<unsigned char[]> pixels(
      new (std::nothrow) unsigned char[stride * height]);
  if (!pixels) {
    codecs->pngImageFree(&image);
    *err = "PNG image of " + std::to_string(width) + "x" +
           std::to_string(height) + " pixels is too large to convert";
    return false;
  }
  if (!codecs->pngImageFinishRead(&image, nullptr, pixels.get(),
                                  static_cast<png_int_32>(stride), nullptr))
    return *err = std::string("PNG data unreadable: ") + image.message, false;
  if (hasAlpha) composeOntoWhite(pixels.get(), width * height);

  unsigned char* encoded = nullptr;
  unsigned long encodedSize = 0;
  char message[JMSG_LENGTH_MAX] = "";
  if (!encodeJpeg(*codecs, pixels.get(), static_cast<JDIMENSION>(width),
                  static_cast<JDIMENSION>(height), &encoded, &encodedSize,
                  message))
    return *err = std::string("JPEG encoding failed: ") + message, false;
  jpeg->assign(reinterpret_cast<const char*>(encoded), encodedSize);
  std::free(encoded);
  return true;
}

bool checkRasterOutput(const std::string& imageName, const std::string& jpgName,
                       std::string* err) {
  vp::FileBytes file;
  if (!vp::readWholeFile(imageName, &file, err)) return false;
  const std::string_view data = file.view();
  if (data.empty()) return *err = jpgName + " is empty", false;
  if (startsWith(data, kJpegMagic, sizeof kJpegMagic)) {
    if (imageName == jpgName) return true;
    // A JPG written in place for its other names is not cut off half-way.
    vp::HeldInterrupts held;
    return vp::moveFileOver(imageName, jpgName, 0666, err);
  }
  if (!startsWith(data, kPngMagic, sizeof kPngMagic)) {
    *err = jpgName + " holds neither JPEG nor PNG data (it starts " +
           firstBytes(data) + ")";
    return false;
  }
  std::string jpeg, why;
  if (!pngToJpeg(data, &jpeg, &why))
    return *err = jpgName + " holds PNG data: " + why, false;
  vp::HeldInterrupts held;
  return vp::writeFileAtomically(jpgName, jpeg, 0666, err);
}

}  // namespace vorplex
