// How both programs name their output: the input's base name with a new
// extension, in the current directory. Slash and backslash both separate
// on every platform, so a name reads alike wherever it was written.
#ifndef VORPLEX_COMMON_OUTPUT_NAME_H_
#define VORPLEX_COMMON_OUTPUT_NAME_H_

#include <string>
#include <string_view>

namespace vp {

// The last element of `path` (trailing separators ignored; a leading
// drive letter "C:" or network volume "\\server\share" dropped), less the
// path's extension when the element ends with it. The extension is the
// text from the last "." of the whole path, unless a separator follows it.
//   "plans/house.vorplex" -> "house"; "a.b.vorplex" -> "a.b";
//   "plan" -> "plan"; ".vorplex" -> ""; "C:\\x\\y.svg" -> "y"
std::string baseName(std::string_view path);

// baseName(path) + newExtension: "dir\\pic.svg", ".vorplex" -> "pic.vorplex"
std::string outputName(std::string_view path, std::string_view newExtension);

// The renderer's output names: the input's base name with ".svg" and
// ".jpg", both in the current directory.
//   "plans\\house.vorplex" gives "house.svg" and "house.jpg"
struct OutputNames {
  std::string svgName;
  std::string jpgName;
};
OutputNames outputNames(std::string_view filepath);

}  // namespace vp

#endif  // VORPLEX_COMMON_OUTPUT_NAME_H_
