#include "common/partial_files.h"

#include <atomic>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "common/win32.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace vp {
namespace {

// Names in the form the deleting call takes: UTF-16 on Windows.
#ifdef _WIN32
using NativeChar = wchar_t;
NativeChar* nativeCopy(const std::string& path) {
  const std::wstring wide = widen(path);
  auto* copy = new wchar_t[wide.size() + 1];
  std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  return copy;
}
void removeNative(const NativeChar* path) { DeleteFileW(path); }
void restoreNative(const NativeChar* from, const NativeChar* to) {
  MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING);
}
// Runs on the console handler's thread, where the usual calls are safe.
void removeFolderNative(const NativeChar* path) {
  const std::wstring folder = path;
  WIN32_FIND_DATAW entry;
  const HANDLE found = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (found != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring inside = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(inside.c_str());
      else
        DeleteFileW(inside.c_str());
    } while (FindNextFileW(found, &entry));
    FindClose(found);
  }
  RemoveDirectoryW(path);
}
#else
using NativeChar = char;
NativeChar* nativeCopy(const std::string& path) {
  auto* copy = new char[path.size() + 1];
  std::memcpy(copy, path.c_str(), path.size() + 1);
  return copy;
}
void removeNative(const NativeChar* path) { ::unlink(path); }
void restoreNative(const NativeChar* from, const NativeChar* to) {
  ::rename(from, to);
}
#ifdef __linux__
// What getdents64 fills in; the listing call that needs no memory of its
// own, as opendir would.
struct DirectoryEntry {
  uint64_t inode;
  int64_t next;
  unsigned short size;
  unsigned char type;
  char name[1];
};
void removeFolderNative(const NativeChar* path) {
  // One removal at a time: the handler holds the other signals back.
  alignas(8) static char listing[8192];
  // A listing read while entries go may skip some: read it again until a
  // round finds nothing left.
  for (int round = 0; round < 64; ++round) {
    const int fd =
        ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) break;
    bool removedAny = false;
    long size;
    while ((size = ::syscall(SYS_getdents64, fd, listing, sizeof listing)) >
           0) {
      for (long at = 0; at < size;) {
        const auto* entry = reinterpret_cast<DirectoryEntry*>(listing + at);
        at += entry->size;
        const char* name = entry->name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
          continue;
        if (::unlinkat(fd, name, 0) == 0 ||
            ::unlinkat(fd, name, AT_REMOVEDIR) == 0)
          removedAny = true;
      }
    }
    ::close(fd);
    if (!removedAny) break;
  }
  ::rmdir(path);
}
#else
// Where there are no signals to handle (the WebAssembly build), the usual
// listing serves.
void removeFolderNative(const NativeChar* path) {
  if (DIR* folder = ::opendir(path)) {
    while (const dirent* entry = ::readdir(folder)) {
      const std::string inside = std::string(path) + "/" + entry->d_name;
      if (std::strcmp(entry->d_name, ".") != 0 &&
          std::strcmp(entry->d_name, "..") != 0 &&
          ::unlink(inside.c_str()) != 0)
        ::rmdir(inside.c_str());
    }
    ::closedir(folder);
  }
  ::rmdir(path);
}
#endif
#endif

enum class Kind { kFile, kFolder, kSetAside };

// The table the handler reads: a slot is empty (null) or holds a name
// that stays valid while it is there, and for a file set aside the name it
// goes back to. The names beside it, for finding a note again, are only
// ever touched by the main thread.
struct Slot {
  std::atomic<NativeChar*> path{nullptr};
  NativeChar* original = nullptr;  // kSetAside: where the file belongs
  Kind kind = Kind::kFile;
};
Slot slots[kMaxPartialFiles];
std::string names[kMaxPartialFiles];
// Set once removal has begun: a name dropped after that may still be read
// by the handler's thread, so it is never freed.
std::atomic<bool> removing{false};

void note(Kind kind, const std::string& path, const std::string* original) {
  for (int i = 0; i < kMaxPartialFiles; ++i) {
    if (slots[i].path.load() != nullptr) continue;
    names[i] = path;
    slots[i].kind = kind;
    slots[i].original = original ? nativeCopy(*original) : nullptr;
    slots[i].path.store(nativeCopy(path));
    return;
  }
}

void forget(Kind kind, const std::string& path) {
  for (int i = kMaxPartialFiles - 1; i >= 0; --i) {
    if (slots[i].path.load() == nullptr || slots[i].kind != kind ||
        names[i] != path)
      continue;
    NativeChar* copy = slots[i].path.exchange(nullptr);
    names[i].clear();
    if (removing.load()) return;
    delete[] copy;
    delete[] slots[i].original;
    slots[i].original = nullptr;
    return;
  }
}

}  // namespace

void notePartialFile(const std::string& path) {
  note(Kind::kFile, path, nullptr);
}

void forgetPartialFile(const std::string& path) { forget(Kind::kFile, path); }

void noteSetAsideFile(const std::string& scratch, const std::string& original) {
  note(Kind::kSetAside, scratch, &original);
}

void forgetSetAsideFile(const std::string& scratch) {
  forget(Kind::kSetAside, scratch);
}

void notePartialFolder(const std::string& path) {
  note(Kind::kFolder, path, nullptr);
}

void forgetPartialFolder(const std::string& path) {
  forget(Kind::kFolder, path);
}

void removePartialFiles() {
  removing.store(true);
  // Files first, so that a file set aside comes back over none of them.
  for (const Kind kind : {Kind::kFile, Kind::kFolder, Kind::kSetAside})
    for (auto& slot : slots) {
      const NativeChar* path = slot.path.load();
      if (path == nullptr || slot.kind != kind) continue;
      if (kind == Kind::kFile) removeNative(path);
      if (kind == Kind::kFolder) removeFolderNative(path);
      if (kind == Kind::kSetAside) restoreNative(path, slot.original);
    }
}

void removeFolder(const std::string& path) {
  NativeChar* copy = nativeCopy(path);
  removeFolderNative(copy);
  delete[] copy;
}

}  // namespace vp
