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
// name. Scratch files are removed when the object goes, and by a fatal end.
// A JPG that the converter itself creates is noted as a partial file until
// keepImage(), so that an interrupted conversion leaves none behind.
class ConverterFiles {
 public:
  ConverterFiles() = default;
  ConverterFiles(const ConverterFiles&) = delete;
  ConverterFiles& operator=(const ConverterFiles&) = delete;
  ~ConverterFiles();

  // Chooses the names for `converter` and makes the scratch files it
  // needs. False with the reason when one cannot be made.
  bool prepare(Converter converter, const std::string& svgName,
               const std::string& jpgName, std::string* err);

  // The arguments behind the program name:
  //   rsvg-convert: "-o", <jpg>, <svg>
  //   convert, magick: <svg>, <jpg>
  const std::vector<std::string>& arguments() const { return arguments_; }
  // The file the converter writes its image into: the JPG, or a scratch file.
  const std::string& imageName() const { return imageName_; }

  // After the converter reported success: false with "plan.jpg was not
  // written" when it wrote straight into a JPG that was there before and
  // left it as it was (the same file, size and times), a failed conversion.
  bool checkWritten(std::string* err) const;

  // The conversion is over, well or not: the JPG, whatever the converter
  // left there, is no longer a partial file.
  void keepImage();

 private:
  std::vector<std::string> arguments_;
  std::string imageName_;
  std::string jpgName_;
  std::vector<std::string> scratch_;
  FileStamp before_;         // the JPG as it was before the converter ran
  bool notedImage_ = false;  // the JPG is new and noted as partial
};

// A converter's standard error for the log, each line with the program's
// name in front and a line feed behind; empty for empty output.
//   converterReport("convert", "no decode delegate\n") is
//   "convert: no decode delegate\n"
std::string converterReport(std::string_view name,
                            std::string_view errorOutput);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_RASTER_EXPORT_H_
