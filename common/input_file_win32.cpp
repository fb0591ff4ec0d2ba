#include <windows.h>

#include <algorithm>
#include <string>

#include "common/input_file.h"
#include "common/windows_files.h"

namespace vp {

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

bool InputFile::openStandardInput(std::string* err) {
  path_ = "standard input";
  // A copy of the handle, which the destructor closes.
  HANDLE copy = nullptr;
  const HANDLE self = GetCurrentProcess();
  if (!DuplicateHandle(self, GetStdHandle(STD_INPUT_HANDLE), self, &copy, 0,
                       FALSE, DUPLICATE_SAME_ACCESS))
    return *err = windowsError("open", path_, GetLastError()), false;
  handle_ = reinterpret_cast<intptr_t>(copy);
  return true;
}

bool refuseSpecialFile(const std::string& path, std::string* err) {
  // open() refuses devices and pipes itself, with its reason.
  (void)path;
  (void)err;
  return true;
}

long long InputFile::read(char* data, size_t size, std::string* err) {
  const DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  DWORD n = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), data, want, &n, nullptr)) {
    const DWORD code = GetLastError();
    if (code == ERROR_BROKEN_PIPE) return 0;  // a pipe's writer is done
    *err = windowsError("read", path_, code);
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

}  // namespace vp
