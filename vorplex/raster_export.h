// The end of a renderer run: the JPG made from the finished SVG by an
// outside converter (rsvg-convert, else convert), checked, and the SVG
// removed afterwards when asked.
#ifndef VORPLEX_VORPLEX_RASTER_EXPORT_H_
#define VORPLEX_VORPLEX_RASTER_EXPORT_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorplex {

// True when the program lookup (findProgram) finds `name`, false on any
// lookup error. Never starts the program; nothing is remembered, so the
// program is looked up again when it is run.
bool checkCommand(const std::string& name);

// The converters, in order of preference.
enum class Converter {
  kNone,         // neither was found
  kRsvgConvert,  // rsvg-convert -o <jpg> <svg>
  kConvert,      // convert <svg> <jpg>
};

// rsvg-convert when `check` finds it, else convert when `check` finds that
// (asked only then), else kNone. Runs nothing.
Converter chooseConverter(
    const std::function<bool(const std::string&)>& check = checkCommand);

// "rsvg-convert" or "convert"; empty for kNone.
std::string converterName(Converter converter);

// `name`, a file in the current directory, written so that a converter
// reads it as exactly that file. Plain names (ASCII letters, digits and
// blanks, with . _ - ( ) anywhere but first) pass unchanged; any other name
// gets "./" in front, so that no converter takes it for an option ("-",
// "+"), a format or URI prefix ("png:", "file:"), a file list ("@") or a
// home directory ("~").
//   fileArgument("my plan.svg") is "my plan.svg";
//   fileArgument("-x.svg") is "./-x.svg"
std::string fileArgument(std::string_view name);

// The arguments behind the program name, each file name as fileArgument
// writes it:
//   kRsvgConvert: "-o", jpgName, svgName
//   kConvert: svgName, jpgName, with each "%" of jpgName doubled, since
//     convert reads "%d" and the like in an output name as a frame
//     number; "%%" stands for one "%".
// Empty for kNone.
std::vector<std::string> converterArguments(Converter converter,
                                            std::string_view svgName,
                                            std::string_view jpgName);

enum class RasterResult {
  kDone,         // everything asked for is done; the run may end with 0
  kNoConverter,  // neither converter was found; the SVG is still there
  kFailed,       // `*err` holds the whole message for the fatal log line
};

// The step after the SVG document `svgName` is complete on disk and
// announced. Unless `nojpg`, chooses a converter, runs it and checks the
// file `jpgName` it wrote (checkRasterOutput), then prints "Generated
// <jpgName> successfully."; with `nojpg` nothing is looked up. Then, with
// `nosvg`, removes `svgName` and prints "Removed <svgName> SVG file".
//
// Stops at the first failure, with the SVG still on disk:
//   kNoConverter: nothing printed
//   kFailed: "JPG conversion failed with error: exit status 3" (or the
//     start failure, or what checkRasterOutput found), or "Failed to
//     remove SVG file: remove plan.svg: <reason>"
// Never ends the process; the caller does, with status 1.
RasterResult exportRaster(const std::string& svgName,
                          const std::string& jpgName, bool nojpg, bool nosvg,
                          std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_RASTER_EXPORT_H_
