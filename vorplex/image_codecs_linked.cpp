// The image libraries linked into the program (the static Windows build).
#include "vorplex/image_codecs.h"

namespace vorplex {

const ImageCodecs* imageCodecs(std::string*) {
  static const ImageCodecs codecs = {
      png_image_begin_read_from_memory,
      png_image_finish_read,
      png_image_free,
      jpeg_std_error,
      jpeg_CreateCompress,
      jpeg_mem_dest,
      jpeg_set_defaults,
      jpeg_set_quality,
      jpeg_start_compress,
      jpeg_write_scanlines,
      jpeg_finish_compress,
      jpeg_destroy_compress,
  };
  return &codecs;
}

}  // namespace vorplex
