/*
 * Builds the hidden temporary name, beside the file, that replacing a file writes into.
 */
#include "common/replace_file.h"

#include <algorithm>

namespace vp {

std::string temporaryName(const std::string& path, unsigned long processId,
                          int attempt) {
  constexpr size_t kMaxName = 255;  // bytes; never more UTF-16 units either
  const size_t slash = path.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string_view name = std::string_view(path).substr(start);
  const std::string suffix =
      ".tmp" + std::to_string(processId) + "-" + std::to_string(attempt);
  // Room for the leading dot and the suffix out of 255 bytes: a suffix ".tmp7-0" of 7 bytes leaves
  // 247 bytes of the name.
  size_t keep = std::min(name.size(), kMaxName - 1 - suffix.size());
  // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character.
  while (keep > 0 && keep < name.size() &&
         (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return path.substr(0, start) + "." + std::string(name.substr(0, keep)) +
         suffix;
}

}  // namespace vp
