// What the Windows file modules share (input_file, output_file,
// replace_file, the renderer's scratch files). Paths arrive as UTF-8 and go
// to the wide calls. Files are shared for reading and writing while open,
// as the C runtime shares them, and for deletion, so that an interrupted
// run can delete what it was writing (the name goes when the last handle
// closes). The permission bits become the one thing Windows keeps of them:
// a mode without the owner's write bit makes a read-only file.
#ifndef VORPLEX_COMMON_WINDOWS_FILES_H_
#define VORPLEX_COMMON_WINDOWS_FILES_H_

#include <windows.h>

#include <string>

#include "common/win32.h"

namespace vp {

inline constexpr DWORD kShare =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
inline constexpr char kNotDiskFile[] = "Not a file on disk but a device";

inline DWORD attributesFor(int mode) {
  return (mode & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

// Writes all of `data`, in pieces a DWORD can count.
bool writeAll(HANDLE file, const char* data, size_t size);

// True when the last element of `path` is one of the names Windows keeps
// for devices (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$), in any
// letter case, with or without an extension: "aux.vorplex", "COM1.svg".
bool isDeviceName(const std::string& path);

// A new file named by `nameFor(attempt)`, created exclusively.
template <typename NameFor>
HANDLE createExclusively(const NameFor& nameFor, DWORD attributes,
                         std::string* name) {
  for (int attempt = 0;; ++attempt) {
    *name = nameFor(attempt);
    const HANDLE file =
        CreateFileW(widen(*name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS ||
        attempt == 100)
      return file;
  }
}

}  // namespace vp

#endif  // VORPLEX_COMMON_WINDOWS_FILES_H_
