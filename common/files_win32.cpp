#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/files.h"
#include "common/win32.h"

// Paths arrive as UTF-8 and go to the wide calls. Files are shared for
// reading and writing while open, as the C runtime shares them, but not for
// deletion: a file is deleted once it is closed. The permission bits become
// the one thing Windows keeps of them: a mode without the owner's write bit
// makes a read-only file.

namespace vp {
namespace {

constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

DWORD attributesFor(int mode) {
  return (mode & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

// Writes all of `data`, in pieces a DWORD can count.
bool writeAll(HANDLE file, const char* data, size_t size) {
  while (size > 0) {
    const DWORD piece = size > (1u << 30) ? (1u << 30) : DWORD(size);
    DWORD written = 0;
    if (!WriteFile(file, data, piece, &written, nullptr)) return false;
    data += written;
    size -= written;
  }
  return true;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

bool readWholeFile(const std::string& path,
                   const std::function<char*(size_t capacity)>& room,
                   size_t* size, std::string* err) {
  const HANDLE file =
      CreateFileW(widen(path).c_str(), GENERIC_READ, kShare, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return *err = windowsError("open", path, GetLastError()), false;
  // Read straight into the caller's buffer, sized from the file and grown
  // when the file turns out longer.
  LARGE_INTEGER fileSize{};
  size_t capacity = 64 * 1024;
  if (GetFileSizeEx(file, &fileSize) && fileSize.QuadPart > 0)
    capacity = static_cast<size_t>(fileSize.QuadPart) + 1;
  char* bytes = room(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      capacity *= 2;
      bytes = room(capacity);
    }
    const DWORD want =
        static_cast<DWORD>(std::min<size_t>(capacity - used, 1u << 30));
    DWORD n = 0;
    if (!ReadFile(file, bytes + used, want, &n, nullptr)) {
      *err = windowsError("read", path, GetLastError());
      CloseHandle(file);
      return false;
    }
    if (n == 0) break;
    used += n;
  }
  CloseHandle(file);
  *size = used;
  return true;
}

bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err) {
  // A name beside the target; CREATE_NEW so no other file is reused.
  std::string temp;
  std::wstring wideTemp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
    temp = temporaryName(path, GetCurrentProcessId(), attempt);
    wideTemp = widen(temp);
    file = CreateFileW(wideTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       attributesFor(mode), nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_EXISTS || attempt == 100)
        return *err = windowsError("open", path, code), false;
    }
  }
  bool ok = writeAll(file, data.data(), data.size());
  if (!ok) *err = windowsError("write", path, GetLastError());
  if (!CloseHandle(file) && ok)
    *err = windowsError("close", path, GetLastError()), ok = false;
  if (ok && !MoveFileExW(wideTemp.c_str(), widen(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING))
    *err = windowsError("rename", path, GetLastError()), ok = false;
  if (!ok) {
    SetFileAttributesW(wideTemp.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wideTemp.c_str());
  }
  return ok;
}

bool removeFile(const std::string& path, std::string* err) {
  if (DeleteFileW(widen(path).c_str())) return true;
  *err = windowsError("remove", path, GetLastError());
  return false;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) _close(fd_);
}

bool OutputFile::create(const std::string& path, int mode, std::string* err) {
  path_ = path;
  const HANDLE file =
      CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShare,
                  nullptr, CREATE_ALWAYS, attributesFor(mode), nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return *err = windowsError("open", path, GetLastError()), false;
  // The descriptor owns the handle from here on; _close releases both.
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd_ < 0) {
    CloseHandle(file);
    return *err = "open " + path + ": no file descriptor left", false;
  }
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
  return true;
}

}  // namespace vp
