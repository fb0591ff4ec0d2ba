// The converters that make the JPG from the finished SVG (rsvg-convert,
// else convert, else magick): which one is there, and the names it gets so
// that it reads the SVG and writes the image and touches no other file.
#ifndef VORPLEX_VORPLEX_RASTER_EXPORT_H_
#define VORPLEX_VORPLEX_RASTER_EXPORT_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vorplex/file_stamp.h"

namespace vorplex {

// True when the program lookup (findProgram) finds `name`, false on any
// lookup error. Never starts the program; nothing is remembered, so the
// program is looked up again when it is run.
bool checkCommand(const std::string& name);

// The converters, in order of preference.
enum class Converter {
  kNone,         // none was found
  kRsvgConvert,  // rsvg-convert -o <jpg> <svg>
  kConvert,      // convert <svg> <jpg> (ImageMagick 6)
  kMagick,       // magick <svg> <jpg> (ImageMagick 7)
};

// The first of rsvg-convert, convert and magick that `check` finds, each
// asked only when the ones before it are missing; kNone when none is.
// Runs nothing.
Converter chooseConverter(
    const std::function<bool(const std::string&)>& check = checkCommand);

// "rsvg-convert", "convert" or "magick"; empty for kNone.
std::string converterName(Converter converter);

// True for a name that every converter takes literally: ASCII letters,
// digits and blanks, with _ - ( ) anywhere but first, and dots anywhere
// (a hidden name such as ".x.svg" means nothing special to a converter);
// never empty, and never only an extension (".svg", the empty base name).
bool isPlainName(std::string_view name);

// `name`, a file in the current directory, written so that rsvg-convert
// reads it as exactly that file: a plain name unchanged, any other with
// "./" in front, so that it is never taken for an option ("-x.svg").
//   fileArgument("my plan.svg") is "my plan.svg";
//   fileArgument("-x.svg") is "./-x.svg"
std::string fileArgument(std::string_view name);

// The files of one converter run. rsvg-convert gets the SVG's and the
// JPG's own names (fileArgument). ImageMagick reads glob patterns, frame
// lists ("a[1]"), format prefixes ("png:") and "%d" templates in every
// name it is given, with "./" in front too, so it gets a name only when
// that is plain; otherwise it reads a second name of the SVG and writes its
// image to a new file, both named like "vorplex-4711-0.svg" in the current
// directory, and checkRasterOutput later puts the image under the JPG's
// name. ImageMagick also gets a private folder of the run's own for its
// temporary files (MAGICK_TEMPORARY_PATH), made in the one the user gave it
// there, if any, and removed with everything in it.
//
// Nothing the converter does leaves part of an image under the JPG's name.
// A JPG that the converter would write itself, and that it could write, is
// set aside under a scratch name before it starts, so that the converter
// makes a new file (rsvg-convert then needs no hidden temporary file of its
// own); it comes back under its name on every end but a finished one, and
// when the conversion is done takeImage() moves the converter's image to a
// scratch name and brings it back, so that checkRasterOutput replaces it as
// a whole (or writes it in place when it has other names). A JPG the
// converter makes where there was none is a partial file until then.
// Scratch files and the folder are removed when the object goes, and by a
// fatal or interrupted end; files set aside come back.
class ConverterFiles {
 public:
  ConverterFiles() = default;
  ConverterFiles(const ConverterFiles&) = delete;
  ConverterFiles& operator=(const ConverterFiles&) = delete;
  ~ConverterFiles();

  // Chooses the names for `converter`, makes the scratch files and the
  // folder it needs and sets an earlier JPG aside. False with the reason
  // when one cannot be made.
  bool prepare(Converter converter, const std::string& svgName,
               const std::string& jpgName, std::string* err);

  // The arguments behind the program name:
  //   rsvg-convert: "-o", <jpg>, <svg>
  //   convert, magick: <svg>, <jpg>
  const std::vector<std::string>& arguments() const { return arguments_; }
  // What the converter gets in its environment beyond the renderer's:
  // "MAGICK_TEMPORARY_PATH=<folder>" for ImageMagick, else nothing.
  const std::vector<std::string>& environment() const { return environment_; }
  // The file the converter's image is in: the JPG, or a scratch file.
  const std::string& imageName() const { return imageName_; }

  // After the converter reported success: false with "plan.jpg was not
  // written" when there was a JPG before and the converter made none (or,
  // where it wrote straight into that JPG, left it as it was: the same
  // file, size and times), a failed conversion.
  bool checkWritten(std::string* err) const;

  // After checkWritten: the converter's image under the JPG's name goes to
  // a scratch name (imageName() then names it) and the JPG set aside comes
  // back, so that checkRasterOutput can replace it by its rules. Does
  // nothing when the image is elsewhere already, when there is none, or
  // when the image cannot be moved (then it is checked where it is).
  bool takeImage(std::string* err);

  // The conversion is over and its image in place: the JPG is no longer a
  // partial file.
  void keepImage();

 private:
  // Sets the JPG aside when the converter would write it, else notes it
  // as partial or as it is.
  void watchImage();

  std::vector<std::string> arguments_;
  std::vector<std::string> environment_;
  std::string imageName_;
  std::string jpgName_;
  std::vector<std::string> scratch_;
  std::string folder_;       // ImageMagick's temporary files, or empty
  std::string setAside_;     // where the earlier JPG lies meanwhile, or empty
  FileStamp before_;         // the JPG as it was, when left in place
  bool notedImage_ = false;  // the JPG is the converter's and noted partial
};

// A converter's standard error for the log, each line with the program's
// name in front and a line feed behind; empty for empty output.
//   converterReport("convert", "no decode delegate\n") is
//   "convert: no decode delegate\n"
std::string converterReport(std::string_view name,
                            std::string_view errorOutput);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_RASTER_EXPORT_H_
