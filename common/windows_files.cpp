/*
 * Writes a whole buffer through WriteFile, and spots reserved device names in the last element of
 * a path.
 */
#include "common/windows_files.h"

namespace vp {

bool writeAll(HANDLE file, const char* data, size_t size) {
  while (size > 0) {
    // Each call writes at most 1 GiB, so the count fits a DWORD.
    const DWORD piece = size > (1u << 30) ? (1u << 30) : DWORD(size);
    DWORD written = 0;
    if (!WriteFile(file, data, piece, &written, nullptr)) return false;
    data += written;
    size -= written;
  }
  return true;
}

bool isDeviceName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Text from the first dot on and trailing blanks are dropped, so "aux .txt" tests as AUX.
  stem = stem.substr(0, stem.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" ||
      stem == "CONIN$" || stem == "CONOUT$")
    return true;
  return stem.size() == 4 &&
         (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace vp
