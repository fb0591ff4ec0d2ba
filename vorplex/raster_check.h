// What a converter left under the JPG's name: JPEG data is kept as it is,
// PNG data (what rsvg-convert writes whatever the name) is re-encoded as a
// JPEG, anything else is a failed conversion.
#ifndef VORPLEX_VORPLEX_RASTER_CHECK_H_
#define VORPLEX_VORPLEX_RASTER_CHECK_H_

#include <string>
#include <string_view>

namespace vorplex {

// Looks at the file `imageName` a converter wrote after it reported
// success, and leaves a JPEG under `jpgName` (the same file, or the
// converter's scratch file: ConverterFiles).
//   JPEG data (starting FF D8 FF): left untouched when `imageName` is
//     `jpgName`, else put under `jpgName` (moveFileOver: renamed, so no
//     second copy is made on the same file system); true.
//   PNG data: pngToJpeg's result written to `jpgName`; true.
//   Anything else: false, with `*err` saying what was found:
//     "open plan.jpg: No such file or directory", "plan.jpg is empty",
//     "plan.jpg holds neither JPEG nor PNG data (it starts 47 49 46 38)".
// Writing goes through writeFileAtomically: a temporary file renamed over
// the JPG, or over the file it links to, keeping the owner and permission
// bits of a file that was there (0666 as narrowed by the umask for a new
// one), or written in place when the JPG has other hard links. When that
// fails, the file under `jpgName` stays as it was. An interrupt waits
// while the JPG is written (HeldInterrupts), so that one written in place
// is never left half old, half new.
bool checkRasterOutput(const std::string& imageName,
                       const std::string& jpgName, std::string* err);

// Decodes the PNG image `png` and encodes it as a baseline JPEG of the same
// size at quality 90 into `*jpeg`, transparent parts composed onto white.
// False with libpng's complaint in `*err` for data it cannot read, or for
// an image too large to hold in memory, and with the loader's when the
// image libraries cannot be loaded (image_codecs.h).
bool pngToJpeg(std::string_view png, std::string* jpeg, std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_RASTER_CHECK_H_
