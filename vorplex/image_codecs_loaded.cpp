// The system's shared libpng and libjpeg, opened with dlopen on first use.
// VP_PNG_SONAME and VP_JPEG_SONAME are the names of the libraries the build
// compiled against (libpng16.so.16, libjpeg.so.62 on Debian 12), so the
// table matches the headers.
#include <dlfcn.h>

#include "vorplex/image_codecs.h"

namespace vorplex {
namespace {

struct Loaded {
  ImageCodecs codecs{};
  bool complete = false;
  std::string reason;
};

// Sets `*entry` to the function `name` of `library`; false with dlerror's
// text in `*reason` when it has none.
template <typename Function>
bool bind(void* library, const char* name, Function* entry,
          std::string* reason) {
  void* address = dlsym(library, name);
  if (!address) {
    const char* why = dlerror();
    *reason = why ? why : std::string(name) + ": no such function";
    return false;
  }
  *entry = reinterpret_cast<Function>(address);
  return true;
}

void* open(const char* soname, std::string* reason) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    *reason = why ? why : std::string(soname) + ": cannot be loaded";
  }
  return library;
}

Loaded load() {
  Loaded loaded;
  ImageCodecs& c = loaded.codecs;
  std::string* why = &loaded.reason;
  void* png = open(VP_PNG_SONAME, why);
  if (!png) return loaded;
  void* jpeg = open(VP_JPEG_SONAME, why);
  if (!jpeg) return loaded;
  loaded.complete =
      bind(png, "png_image_begin_read_from_memory",
           &c.pngImageBeginReadFromMemory, why) &&
      bind(png, "png_image_finish_read", &c.pngImageFinishRead, why) &&
      bind(png, "png_image_free", &c.pngImageFree, why) &&
      bind(jpeg, "jpeg_std_error", &c.jpegStdError, why) &&
      bind(jpeg, "jpeg_CreateCompress", &c.jpegCreateCompress, why) &&
      bind(jpeg, "jpeg_mem_dest", &c.jpegMemDest, why) &&
      bind(jpeg, "jpeg_set_defaults", &c.jpegSetDefaults, why) &&
      bind(jpeg, "jpeg_set_quality", &c.jpegSetQuality, why) &&
      bind(jpeg, "jpeg_start_compress", &c.jpegStartCompress, why) &&
      bind(jpeg, "jpeg_write_scanlines", &c.jpegWriteScanlines, why) &&
      bind(jpeg, "jpeg_finish_compress", &c.jpegFinishCompress, why) &&
      bind(jpeg, "jpeg_destroy_compress", &c.jpegDestroyCompress, why);
  return loaded;
}

}  // namespace

const ImageCodecs* imageCodecs(std::string* err) {
  // Loaded once; the libraries stay for the rest of the run.
  static const Loaded loaded = load();
  if (!loaded.complete) {
    *err = loaded.reason;
    return nullptr;
  }
  return &loaded.codecs;
}

}  // namespace vorplex
