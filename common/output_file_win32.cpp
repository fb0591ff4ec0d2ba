/*
 * On Windows, create refuses device names and any existing path that is no disk file. It then
 * creates or truncates the file and wraps the handle in a C runtime descriptor. Writes use the
 * descriptor's handle, and finish and writeStandardOutput follow the POSIX versions with Windows
 * error text.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "common/output_file.h"
#include "common/partial_files.h"
#include "common/windows_files.h"

namespace vp {
namespace {

// _get_osfhandle returns the HANDLE behind a C runtime descriptor, which writeOut hands to
// writeAll.
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) _close(fd_);
}

bool OutputFile::create(const std::string& path, int mode, std::string* err) {
  path_ = path;
  const std::wstring widePath = widen(path);
  // A device (AUX, COM1, CON, NUL, a pipe, ...) is never opened for writing.
  if (isDeviceName(path))
    return *err = "open " + path + ": " + kNotDiskFile, false;
  // Opened with no access rights, only to learn the file's type; FILE_FLAG_BACKUP_SEMANTICS lets a
  // directory open too, and a name that does not exist yet skips the check.
  const HANDLE existing =
      CreateFileW(widePath.c_str(), 0, kShare | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(existing);
    CloseHandle(existing);
    if (type != FILE_TYPE_DISK)
      return *err = "open " + path + ": " + kNotDiskFile, false;
  }
  // CREATE_ALWAYS truncates an existing file, and a failure carries the system's reason.
  const HANDLE file =
      CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, kShare,
                  nullptr, CREATE_ALWAYS, attributesFor(mode), nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return *err = windowsError("open", path, GetLastError()), false;
  // The descriptor owns the handle from here on; _close releases both.
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd_ < 0) {
    CloseHandle(file);
    return *err = "open " + path + ": no file descriptor left", false;
  }
  notePartialFile(path);
  return true;
}

void OutputFile::writeOut(const char* data, size_t size) {
  if (error_.empty() && !writeAll(handleOf(fd_), data, size))
    error_ = windowsError("write", path_, GetLastError());
}

bool OutputFile::finish(std::string* err) {
  drain();
  if (fd_ >= 0 && _close(fd_) != 0 && error_.empty())
    error_ = windowsError("close", path_, GetLastError());
  fd_ = -1;
  if (!error_.empty()) return *err = error_, false;
  forgetPartialFile(path_);
  return true;
}

bool writeStandardOutput(std::string_view data, std::string* err) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!data.empty()) {
    // At most 1 GiB per WriteFile; a short write loops on the remainder.
    const DWORD want = static_cast<DWORD>(std::min<size_t>(data.size(), 1u << 30));
    DWORD n = 0;
    if (!WriteFile(out, data.data(), want, &n, nullptr))
      return *err = windowsError("write", "standard output", GetLastError()),
             false;
    data.remove_prefix(n);
  }
  return true;
}

}  // namespace vp
