#include "vorplex/raster_export.h"

#include "common/console.h"
#include "common/files.h"
#include "vorplex/process.h"
#include "vorplex/raster_check.h"

namespace vorplex {
namespace {

bool isPlainNameCharacter(char c, bool first) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
      (c >= '0' && c <= '9') || c == ' ')
    return true;
  return !first && (c == '.' || c == '_' || c == '-' || c == '(' || c == ')');
}

}  // namespace

bool checkCommand(const std::string& name) {
  std::string path, err;
  return findProgram(name, &path, &err);
}

Converter chooseConverter(
    const std::function<bool(const std::string&)>& check) {
  if (check("rsvg-convert")) return Converter::kRsvgConvert;
  if (check("convert")) return Converter::kConvert;
  return Converter::kNone;
}

std::string converterName(Converter converter) {
  switch (converter) {
    case Converter::kRsvgConvert:
      return "rsvg-convert";
    case Converter::kConvert:
      return "convert";
    case Converter::kNone:
      break;
  }
  return "";
}

std::string fileArgument(std::string_view name) {
  bool plain = !name.empty();
  for (size_t i = 0; i < name.size() && plain; ++i)
    plain = isPlainNameCharacter(name[i], i == 0);
  if (plain) return std::string(name);
  return "./" + std::string(name);
}

std::vector<std::string> converterArguments(Converter converter,
                                            std::string_view svgName,
                                            std::string_view jpgName) {
  switch (converter) {
    case Converter::kRsvgConvert:
      return {"-o", fileArgument(jpgName), fileArgument(svgName)};
    case Converter::kConvert: {
      std::string output;
      for (const char c : fileArgument(jpgName)) {
        output.push_back(c);
        if (c == '%') output.push_back('%');
      }
      return {fileArgument(svgName), output};
    }
    case Converter::kNone:
      break;
  }
  return {};
}

RasterResult exportRaster(const std::string& svgName,
                          const std::string& jpgName, bool nojpg, bool nosvg,
                          std::string* err) {
  if (!nojpg) {
    const Converter converter = chooseConverter();
    if (converter == Converter::kNone) return RasterResult::kNoConverter;
    // Flush first: what the run printed so far reaches the user before a
    // conversion that may take long.
    vp::flushOut();
    std::string why;
    if (!runProgram(converterName(converter),
                    converterArguments(converter, svgName, jpgName), &why) ||
        !checkRasterOutput(jpgName, &why)) {
      *err = "JPG conversion failed with error: " + why;
      return RasterResult::kFailed;
    }
    vp::printOut("Generated " + jpgName + " successfully.\n");
  }
  if (nosvg) {
    std::string why;
    if (!vp::removeFile(svgName, &why)) {
      *err = "Failed to remove SVG file: " + why;
      return RasterResult::kFailed;
    }
    vp::printOut("Removed " + svgName + " SVG file\n");
  }
  return RasterResult::kDone;
}

}  // namespace vorplex
