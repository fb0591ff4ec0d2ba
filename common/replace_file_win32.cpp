#include <windows.h>

#include <string>

#include "common/input_file.h"
#include "common/partial_files.h"
#include "common/replace_file.h"
#include "common/windows_files.h"

namespace vp {
namespace {

// What a replaced file was: there at all, and how many names it has.
struct Existing {
  bool there = false;
  DWORD links = 0;
};

// Looks at the file `path`. False with the error a truncating open would
// give for a read-only file.
bool inspect(const std::string& path, Existing* existing, std::string* err) {
  const std::wstring wide = widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return true;
  existing->there = true;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    return *err = windowsError("open", path, ERROR_ACCESS_DENIED), false;
  const HANDLE file =
      CreateFileW(wide.c_str(), 0, kShare, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  if (file != INVALID_HANDLE_VALUE) {
    if (GetFileInformationByHandle(file, &info))
      existing->links = info.nNumberOfLinks;
    CloseHandle(file);
  }
  return true;
}

// Writes `data` into the file itself, truncated first: the way every hard
// link of it sees the new content.
bool writeInPlace(const std::string& path, std::string_view data,
                  std::string* err) {
  const HANDLE file =
      CreateFileW(widen(path).c_str(), GENERIC_WRITE, kShare, nullptr,
                  TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return *err = windowsError("open", path, GetLastError()), false;
  bool ok = writeAll(file, data.data(), data.size());
  if (!ok) *err = windowsError("write", path, GetLastError());
  if (!CloseHandle(file) && ok)
    *err = windowsError("close", path, GetLastError()), ok = false;
  return ok;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err) {
  if (isDeviceName(path))
    return *err = "open " + path + ": " + kNotDiskFile, false;
  Existing old;
  if (!inspect(path, &old, err)) return false;
  if (old.links > 1) return writeInPlace(path, data, err);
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
  // The user's old drawing goes only once the new one is on disk.
  if (ok && old.there && !FlushFileBuffers(file))
    *err = windowsError("write", path, GetLastError()), ok = false;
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

bool moveFileOver(const std::string& from, const std::string& path, int mode,
                  std::string* err) {
  if (isDeviceName(path))
    return *err = "open " + path + ": " + kNotDiskFile, false;
  Existing old;
  if (!inspect(path, &old, err)) return false;
  if (old.links > 1) {
    FileBytes bytes;
    if (!readWholeFile(from, &bytes, err)) return false;
    if (!writeInPlace(path, bytes.view(), err)) return false;
    DeleteFileW(widen(from).c_str());
    forgetPartialFile(from);
    return true;
  }
  const std::wstring wideFrom = widen(from);
  if (!(mode & 0200))
    SetFileAttributesW(wideFrom.c_str(), FILE_ATTRIBUTE_READONLY);
  if (MoveFileExW(wideFrom.c_str(), widen(path).c_str(),
                  MOVEFILE_REPLACE_EXISTING)) {
    forgetPartialFile(from);
    return true;
  }
  if (GetLastError() != ERROR_NOT_SAME_DEVICE)
    return *err = windowsError("rename", path, GetLastError()), false;
  // The JPG's name lies on another volume: a copy is all there is.
  FileBytes bytes;
  return readWholeFile(from, &bytes, err) &&
         writeFileAtomically(path, bytes.view(), mode, err);
}

bool renameFile(const std::string& from, const std::string& to,
                std::string* err) {
  if (MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING))
    return true;
  *err = windowsError("rename", to, GetLastError());
  return false;
}

bool removeFile(const std::string& path, std::string* err) {
  if (DeleteFileW(widen(path).c_str())) return true;
  *err = windowsError("remove", path, GetLastError());
  return false;
}

}  // namespace vp
