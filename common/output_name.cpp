#include "common/output_name.h"

namespace vp {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the volume name that starts `path`: "C:" or
// "\\server\share" (either separator), else 0.
size_t volumeLength(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':' && isAsciiLetter(path[0])) return 2;
  // \\server\share: two separators, a server name, one separator, a share.
  if (path.size() < 5 || !isSeparator(path[0]) || !isSeparator(path[1]) ||
      isSeparator(path[2]))
    return 0;
  size_t i = 3;
  while (i < path.size() && !isSeparator(path[i])) ++i;
  if (i + 1 >= path.size() || isSeparator(path[i + 1])) return 0;
  ++i;
  while (i < path.size() && !isSeparator(path[i])) ++i;
  return i;
}

}  // namespace

std::string baseName(std::string_view path) {
  // The extension, from scanning the whole path backwards.
  std::string_view extension;
  for (size_t i = path.size(); i > 0; --i) {
    const char c = path[i - 1];
    if (isSeparator(c)) break;
    if (c == '.') {
      extension = path.substr(i - 1);
      break;
    }
  }
  std::string_view rest = path.substr(volumeLength(path));
  while (!rest.empty() && isSeparator(rest.back())) rest.remove_suffix(1);
  size_t start = rest.size();
  while (start > 0 && !isSeparator(rest[start - 1])) --start;
  std::string_view element = rest.substr(start);
  if (!extension.empty() && element.size() >= extension.size() &&
      element.substr(element.size() - extension.size()) == extension)
    element.remove_suffix(extension.size());
  return std::string(element);
}

std::string outputName(std::string_view path, std::string_view newExtension) {
  std::string name = baseName(path);
  name.append(newExtension);
  return name;
}

OutputNames outputNames(std::string_view filepath) {
  return OutputNames{outputName(filepath, ".svg"),
                     outputName(filepath, ".jpg")};
}

}  // namespace vp
