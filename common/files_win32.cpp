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

constexpr char kNotDiskFile[] = "Not a file on disk but a device";

// True when the last element of `path` is one of the names Windows keeps
// for devices (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$), in any
// letter case, with or without an extension: "aux.vorplex", "COM1.svg".
bool isDeviceName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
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

// A new file named by `nameFor(attempt)`, created exclusively.
template <typename NameFor>
HANDLE createExclusively(const NameFor& nameFor, DWORD attributes,
                         std::string* name) {
  for (int attempt = 0;; ++attempt) {
    *name = nameFor(attempt);
    const HANDLE file = CreateFileW(widen(*name).c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, attributes, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS ||
        attempt == 100)
      return file;
  }
}

}  // namespace

void removeFileQuietly(const std::string& path) {
  DeleteFileW(widen(path).c_str());
}

InputFile::~InputFile() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool InputFile::open(const std::string& path, std::string* err) {
  path_ = path;
  // A device name (AUX, COM1, CON, NUL, ...) opens the device, whose reads
  // may wait for ever: only a file on disk is read.
  if (isDeviceName(path))
    return *err = "open " + path + ": " + kNotDiskFile, false;
  const HANDLE file =
      CreateFileW(widen(path).c_str(), GENERIC_READ, kShare, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return *err = windowsError("open", path, GetLastError()), false;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return *err = "open " + path + ": " + kNotDiskFile, false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  return true;
}

long long InputFile::read(char* data, size_t size, std::string* err) {
  const DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  DWORD n = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), data, want, &n, nullptr)) {
    *err = windowsError("read", path_, GetLastError());
    return -1;
  }
  return n;
}

unsigned long long InputFile::sizeHint() const {
  LARGE_INTEGER fileSize{};
  if (GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &fileSize) &&
      fileSize.QuadPart > 0)
    return static_cast<unsigned long long>(fileSize.QuadPart);
  return 0;
}

bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err) {
  if (isDeviceName(path))
    return *err = "open " + path + ": " + kNotDiskFile, false;
  // A name beside the target; CREATE_NEW so no other file is reused.
  std::string temp;
  const HANDLE file = createExclusively(
      [&](int attempt) {
        return temporaryName(path, GetCurrentProcessId(), attempt);
      },
      attributesFor(mode), &temp);
  if (file == INVALID_HANDLE_VALUE)
    return *err = windowsError("open", path, GetLastError()), false;
  const std::wstring wideTemp = widen(temp);
  notePartialFile(temp);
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
  forgetPartialFile(temp);
  return ok;
}

bool createScratchFile(std::string_view extension, std::string* name,
                       std::string* err) {
  const HANDLE file = createExclusively(
      [&](int attempt) {
        return scratchName(extension, GetCurrentProcessId(), attempt);
      },
      FILE_ATTRIBUTE_NORMAL, name);
  if (file == INVALID_HANDLE_VALUE)
    return *err = windowsError("open", *name, GetLastError()), false;
  CloseHandle(file);
  notePartialFile(*name);
  return true;
}

bool linkScratchFile(const std::string& path, std::string_view extension,
                     std::string* name, std::string* err) {
  const std::wstring widePath = widen(path);
  for (int attempt = 0; attempt <= 100; ++attempt) {
    *name = scratchName(extension, GetCurrentProcessId(), attempt);
    if (CreateHardLinkW(widen(*name).c_str(), widePath.c_str(), nullptr)) {
      notePartialFile(*name);
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  // No hard links on this volume (FAT, some shares): a copy serves as well.
  FileBytes bytes;
  if (!readWholeFile(path, &bytes, err)) return false;
  if (!createScratchFile(extension, name, err)) return false;
  const HANDLE file =
      CreateFileW(widen(*name).c_str(), GENERIC_WRITE, 0, nullptr,
                  TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool ok = file != INVALID_HANDLE_VALUE &&
                  writeAll(file, bytes.bytes.get(), bytes.size);
  if (!ok) *err = windowsError("write", *name, GetLastError());
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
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
  const std::wstring widePath = widen(path);
  // A device (AUX, COM1, CON, NUL, a pipe, ...) is never opened for writing.
  if (isDeviceName(path))
    return *err = "open " + path + ": " + kNotDiskFile, false;
  const HANDLE existing =
      CreateFileW(widePath.c_str(), 0, kShare | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(existing);
    CloseHandle(existing);
    if (type != FILE_TYPE_DISK)
      return *err = "open " + path + ": " + kNotDiskFile, false;
  }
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

}  // namespace vp
