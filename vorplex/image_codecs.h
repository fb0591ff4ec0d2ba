// The entry points of libpng and libjpeg that re-encoding a converter's PNG
// as a JPEG uses, as one table. Where the libraries are shared objects they
// are loaded on the first call only: most runs never re-encode, and loading
// them at start-up would cost a small drawing's run more than rendering it.
#ifndef VORPLEX_VORPLEX_IMAGE_CODECS_H_
#define VORPLEX_VORPLEX_IMAGE_CODECS_H_

// jpeglib.h wants size_t and FILE declared before it.
// clang-format off
#include <cstdio>
#include <string>
#include <jpeglib.h>
#include <png.h>
// clang-format on

namespace vorplex {

struct ImageCodecs {
  decltype(&png_image_begin_read_from_memory) pngImageBeginReadFromMemory;
  decltype(&png_image_finish_read) pngImageFinishRead;
  decltype(&png_image_free) pngImageFree;
  decltype(&jpeg_std_error) jpegStdError;
  decltype(&jpeg_CreateCompress) jpegCreateCompress;
  decltype(&jpeg_mem_dest) jpegMemDest;
  decltype(&jpeg_set_defaults) jpegSetDefaults;
  decltype(&jpeg_set_quality) jpegSetQuality;
  decltype(&jpeg_start_compress) jpegStartCompress;
  decltype(&jpeg_write_scanlines) jpegWriteScanlines;
  decltype(&jpeg_finish_compress) jpegFinishCompress;
  decltype(&jpeg_destroy_compress) jpegDestroyCompress;
};

// The table, complete; nullptr when a library or one of its functions
// cannot be loaded, with the loader's reason in `*err` (for instance
// "libpng16.so.16: cannot open shared object file: No such file or
// directory"). Later calls give the same answer without loading again.
const ImageCodecs* imageCodecs(std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_IMAGE_CODECS_H_
