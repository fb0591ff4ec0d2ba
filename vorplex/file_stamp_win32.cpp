/*
 * Fills a FileStamp from the handle information of the opened path, then closes the handle. A
 * failed open, a failed query or a directory leaves the default stamp with exists false.
 */
#include <windows.h>

#include "common/win32.h"
#include "vorplex/file_stamp.h"

namespace vorplex {

FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  // Access 0 with full sharing asks only for the file's attributes, so a file that another process
  // holds open can still be stamped.
  const HANDLE file =
      CreateFileW(vp::widen(path).c_str(), 0,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return stamp;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info) &&
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    const auto join = [](DWORD high, DWORD low) {
      // High 1 and low 2 give 4294967298.
      return (static_cast<uint64_t>(high) << 32) | low;
    };
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.file = join(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.size = join(info.nFileSizeHigh, info.nFileSizeLow);
    // The change time stays 0 on Windows, so a change shows only in identity, size or this write
    // time, counted in 100-nanosecond units.
    stamp.modified =
        static_cast<int64_t>(join(info.ftLastWriteTime.dwHighDateTime,
                                  info.ftLastWriteTime.dwLowDateTime));
  }
  CloseHandle(file);
  return stamp;
}

}  // namespace vorplex
