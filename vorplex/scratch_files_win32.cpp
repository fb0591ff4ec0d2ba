/*
 * Windows versions of the scratch calls, working on wide-character paths from vp::widen. Names
 * come from scratchName with GetCurrentProcessId and an attempt number, and a taken name moves on
 * to the next attempt. What is made is noted as partial, except by moveToScratchName.
 */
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
  // GetLastError is read straight after the failed call, before anything else can change it.
  if (file == INVALID_HANDLE_VALUE)
    return *err = vp::windowsError("open", *name, GetLastError()), false;
  CloseHandle(file);
  vp::notePartialFile(*name);
  return true;
}

bool linkScratchFile(const std::string& path, std::string_view extension,
                     std::string* name, std::string* err) {
  // The source path is widened once, outside the loop; each attempt's name is widened afresh.
  const std::wstring widePath = vp::widen(path);
  for (int attempt = 0; attempt <= 100; ++attempt) {
    *name = scratchName(extension, GetCurrentProcessId(), attempt);
    // CreateHardLinkW takes the new name first, then the existing file.
    if (CreateHardLinkW(vp::widen(*name).c_str(), widePath.c_str(), nullptr)) {
      vp::notePartialFile(*name);
      return true;
    }
    // Only ERROR_ALREADY_EXISTS tries the next name. Any other error, as on a volume without hard
    // links, falls through to the copy.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  // No hard links on this volume (FAT, some shares): a copy serves as well.
  vp::FileBytes bytes;
  if (!vp::readWholeFile(path, &bytes, err)) return false;
  if (!createScratchFile(extension, name, err)) return false;
  // TRUNCATE_EXISTING opens only the file createScratchFile has just made. Share mode 0 keeps
  // other openers out while it is written.
  const HANDLE file =
      CreateFileW(vp::widen(*name).c_str(), GENERIC_WRITE, 0, nullptr,
                  TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool ok = file != INVALID_HANDLE_VALUE &&
                  vp::writeAll(file, bytes.bytes.get(), bytes.size);
  if (!ok) *err = vp::windowsError("write", *name, GetLastError());
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return ok;
}

bool moveToScratchName(const std::string& name, std::string_view extension,
                       std::string* scratch, std::string* err) {
  const std::wstring wideName = vp::widen(name);
  // Attempts 0 to 100. Either "exists" code moves on to the next name; anything else stops the
  // loop.
  for (int attempt = 0; attempt <= 100; ++attempt) {
    *scratch = scratchName(extension, GetCurrentProcessId(), attempt);
    // Without MOVEFILE_REPLACE_EXISTING no file is ever replaced.
    if (MoveFileExW(wideName.c_str(), vp::widen(*scratch).c_str(), 0))
      return true;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
  }
  *err = vp::windowsError("rename", name, GetLastError());
  return false;
}

bool isReplaceableFile(const std::string& name) {
  // Only attributes are checked: a missing name, a folder, a read-only file or a device is
  // refused. Unlike the POSIX version, no link is followed and no access rights are tested.
  const DWORD attributes = GetFileAttributesW(vp::widen(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                         FILE_ATTRIBUTE_DEVICE));
}

bool createScratchFolder(const std::string& parent, std::string* path,
                         std::string* err) {
  std::string base = parent;
  if (base.empty()) {
    // GetTempPathW returns the length without the terminator, or the size it needs when the buffer
    // is too small. A result above MAX_PATH therefore means the path did not fit, and zero means
    // the call failed.
    wchar_t system[MAX_PATH + 1];
    const DWORD size = GetTempPathW(MAX_PATH + 1, system);
    if (size == 0 || size > MAX_PATH)
      return *err = vp::windowsError("mkdir", "%TEMP%", GetLastError()), false;
    // size excludes the terminator, so no null character ends up in base.
    base = vp::narrow(std::wstring(system, size));
  }
  // base is non-empty here, so back() has a character; either slash counts as a separator.
  if (base.back() != '\\' && base.back() != '/') base.push_back('\\');
  for (int attempt = 0; attempt <= 100; ++attempt) {
    // The folder for temporary files is the user's own: what is made in it
    // is private already.
    *path = base + scratchName("", GetCurrentProcessId(), attempt);
    if (CreateDirectoryW(vp::widen(*path).c_str(), nullptr)) {
      vp::notePartialFolder(*path);
      return true;
    }
    // Only a taken name tries again; any other error stops the loop, and the message names the
    // last path tried.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  *err = vp::windowsError("mkdir", *path, GetLastError());
  return false;
}

}  // namespace vorplex
