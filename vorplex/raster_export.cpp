#include "vorplex/raster_export.h"

#include <cstdlib>

#include "common/interrupt.h"
#include "common/partial_files.h"
#include "common/replace_file.h"
#include "vorplex/process.h"
#include "vorplex/scratch_files.h"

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
  if (check("magick")) return Converter::kMagick;
  return Converter::kNone;
}

std::string converterName(Converter converter) {
  switch (converter) {
    case Converter::kRsvgConvert:
      return "rsvg-convert";
    case Converter::kConvert:
      return "convert";
    case Converter::kMagick:
      return "magick";
    case Converter::kNone:
      break;
  }
  return "";
}

bool isPlainName(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] != '.' && !isPlainNameCharacter(name[i], i == 0)) return false;
  // ".svg" is all extension: its base name is empty.
  return !name.empty() && (name[0] != '.' || name.find('.', 1) != name.npos);
}

std::string fileArgument(std::string_view name) {
  if (isPlainName(name)) return std::string(name);
  return "./" + std::string(name);
}

ConverterFiles::~ConverterFiles() {
  vp::HeldInterrupts held;
  keepImage();
  std::string ignored;
  for (const std::string& name : scratch_) {
    vp::removeFile(name, &ignored);
    vp::forgetPartialFile(name);
  }
  if (!setAside_.empty()) {
    vp::renameFile(setAside_, jpgName_, &ignored);
    vp::forgetSetAsideFile(setAside_);
  }
  if (!folder_.empty()) {
    vp::removeFolder(folder_);
    vp::forgetPartialFolder(folder_);
  }
}

void ConverterFiles::watchImage() {
  imageName_ = jpgName_;
  vp::HeldInterrupts held;  // the file and its note change together
  if (isReplaceableFile(jpgName_)) {
    // Where the name cannot be freed (a folder the user may not write),
    // the converter finds the JPG as it is, as it always did.
    std::string ignored;
    if (moveToScratchName(jpgName_, ".jpg", &setAside_, &ignored)) {
      vp::noteSetAsideFile(setAside_, jpgName_);
      vp::notePartialFile(jpgName_);
      notedImage_ = true;
      return;
    }
  }
  before_ = fileStamp(jpgName_);
  if (!before_.exists) vp::notePartialFile(jpgName_), notedImage_ = true;
}

bool ConverterFiles::checkWritten(std::string* err) const {
  if (imageName_ != jpgName_) return true;
  const bool notWritten = setAside_.empty()
                              ? before_.exists && fileStamp(jpgName_) == before_
                              : !fileStamp(jpgName_).exists;
  if (!notWritten) return true;
  *err = jpgName_ + " was not written";
  return false;
}

bool ConverterFiles::takeImage(std::string* err) {
  if (imageName_ != jpgName_ || !fileStamp(jpgName_).exists) return true;
  vp::HeldInterrupts held;
  std::string taken, ignored;
  // Where the name cannot be freed (the converter made its folder
  // read-only, say), the image is checked where it is, as it always was,
  // and the earlier JPG, which could not come back either, is not put back
  // over it later.
  if (!moveToScratchName(jpgName_, ".jpg", &taken, &ignored)) {
    if (!setAside_.empty()) vp::forgetSetAsideFile(setAside_);
    setAside_.clear();
    return true;
  }
  vp::notePartialFile(taken);
  scratch_.push_back(taken);
  imageName_ = taken;
  keepImage();  // nothing of the converter's is under the JPG's name now
  if (setAside_.empty()) return true;
  if (!vp::renameFile(setAside_, jpgName_, err)) return false;
  vp::forgetSetAsideFile(setAside_);
  setAside_.clear();
  return true;
}

void ConverterFiles::keepImage() {
  if (notedImage_) vp::forgetPartialFile(jpgName_);
  notedImage_ = false;
}

bool ConverterFiles::prepare(Converter converter, const std::string& svgName,
                             const std::string& jpgName, std::string* err) {
  jpgName_ = jpgName;
  if (converter == Converter::kRsvgConvert) {
    arguments_ = {"-o", fileArgument(jpgName), fileArgument(svgName)};
    watchImage();
    return true;
  }
  // Inside the folder the user gave ImageMagick, if any. Where none can be
  // made, ImageMagick finds its temporary folder as it always did.
  const char* own = std::getenv("MAGICK_TEMPORARY_PATH");
  std::string ignored;
  if (createScratchFolder(own ? own : "", &folder_, &ignored))
    environment_ = {"MAGICK_TEMPORARY_PATH=" + folder_};
  else
    folder_.clear();
  std::string input = svgName;
  if (!isPlainName(svgName)) {
    if (!linkScratchFile(svgName, ".svg", &input, err)) return false;
    scratch_.push_back(input);
  }
  imageName_ = jpgName;
  if (!isPlainName(jpgName)) {
    if (!createScratchFile(".jpg", &imageName_, err)) return false;
    scratch_.push_back(imageName_);
  } else {
    watchImage();
  }
  arguments_ = {input, imageName_};
  return true;
}

std::string converterReport(std::string_view name,
                            std::string_view errorOutput) {
  std::string report;
  while (!errorOutput.empty()) {
    const size_t end = errorOutput.find('\n');
    std::string_view line = errorOutput.substr(0, end);
    errorOutput.remove_prefix(end == std::string_view::npos ? errorOutput.size()
                                                            : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    report.append(name).append(": ").append(line).push_back('\n');
  }
  return report;
}

}  // namespace vorplex
