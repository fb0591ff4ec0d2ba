#include <windows.h>

#include <string>

#include "common/input_file.h"
#include "common/partial_files.h"
#include "common/windows_files.h"
#include "vorplex/scratch_files.h"

namespace vorplex {

bool createScratchFile(std::string_view extension, std::string* name,
                       std::string* err) {
  const HANDLE file = vp::createExclusively(
      [&](int attempt) {
        return scratchName(extension, GetCurrentProcessId(), attempt);
      },
      FILE_ATTRIBUTE_NORMAL, name);
  if (file == INVALID_HANDLE_VALUE)
    return *err = vp::windowsError("open", *name, GetLastError()), false;
  CloseHandle(file);
  vp::notePartialFile(*name);
  return true;
}

bool linkScratchFile(const std::string& path, std::string_view extension,
                     std::string* name, std::string* err) {
  const std::wstring widePath = vp::widen(path);
  for (int attempt = 0; attempt <= 100; ++attempt) {
    *name = scratchName(extension, GetCurrentProcessId(), attempt);
    if (CreateHardLinkW(vp::widen(*name).c_str(), widePath.c_str(), nullptr)) {
      vp::notePartialFile(*name);
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  // No hard links on this volume (FAT, some shares): a copy serves as well.
  vp::FileBytes bytes;
  if (!vp::readWholeFile(path, &bytes, err)) return false;
  if (!createScratchFile(extension, name, err)) return false;
  const HANDLE file =
      CreateFileW(vp::widen(*name).c_str(), GENERIC_WRITE, 0, nullptr,
                  TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool ok = file != INVALID_HANDLE_VALUE &&
                  vp::writeAll(file, bytes.bytes.get(), bytes.size);
  if (!ok) *err = vp::windowsError("write", *name, GetLastError());
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return ok;
}

}  // namespace vorplex
