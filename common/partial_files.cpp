#include "common/partial_files.h"

#include <atomic>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "common/win32.h"
#else
#include <unistd.h>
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
#else
using NativeChar = char;
NativeChar* nativeCopy(const std::string& path) {
  auto* copy = new char[path.size() + 1];
  std::memcpy(copy, path.c_str(), path.size() + 1);
  return copy;
}
void removeNative(const NativeChar* path) { ::unlink(path); }
#endif

// The table the handler reads: a slot is empty (null) or holds a name
// that stays valid while it is there. The names beside it, for finding a
// note again, are only ever touched by the main thread.
std::atomic<NativeChar*> slots[kMaxPartialFiles];
std::string names[kMaxPartialFiles];
// Set once removal has begun: a name dropped after that may still be read
// by the handler's thread, so it is never freed.
std::atomic<bool> removing{false};

}  // namespace

void notePartialFile(const std::string& path) {
  for (int i = 0; i < kMaxPartialFiles; ++i) {
    if (slots[i].load() != nullptr) continue;
    names[i] = path;
    slots[i].store(nativeCopy(path));
    return;
  }
}

void forgetPartialFile(const std::string& path) {
  for (int i = kMaxPartialFiles - 1; i >= 0; --i) {
    if (slots[i].load() == nullptr || names[i] != path) continue;
    NativeChar* copy = slots[i].exchange(nullptr);
    names[i].clear();
    if (!removing.load()) delete[] copy;
    return;
  }
}

void removePartialFiles() {
  removing.store(true);
  for (auto& slot : slots)
    if (const NativeChar* path = slot.load()) removeNative(path);
}

}  // namespace vp
