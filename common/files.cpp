#include "common/files.h"

#include <algorithm>
#include <cstring>

namespace vp {

bool readWholeFile(const std::string& path, FileBytes* data, std::string* err) {
  std::unique_ptr<char[]> bytes;
  size_t held = 0;  // the old buffer is full whenever a larger one is asked
  const auto room = [&](size_t capacity) {
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (held != 0) std::memcpy(grown.get(), bytes.get(), held);
    bytes = std::move(grown);
    held = capacity;
    return bytes.get();
  };
  size_t used = 0;
  if (!readWholeFile(path, room, &used, err)) return false;
  data->bytes = std::move(bytes);
  data->size = used;
  return true;
}

std::string temporaryName(const std::string& path, unsigned long processId,
                          int attempt) {
  constexpr size_t kMaxName = 255;  // bytes; never more UTF-16 units either
  const std::string suffix =
      ".tmp" + std::to_string(processId) + "-" + std::to_string(attempt);
  size_t keep = std::min(path.size(), kMaxName - 1 - suffix.size());
  while (keep > 0 && keep < path.size() &&
         (static_cast<unsigned char>(path[keep]) & 0xC0) == 0x80)
    --keep;
  return "." + path.substr(0, keep) + suffix;
}

void OutputFile::appendSlow(const char* data, size_t size) {
  drain();
  if (size <= kBufferSize) {
    std::memcpy(buffer_.get(), data, size);
    used_ = size;
  } else if (memory_ != nullptr) {
    memory_->append(data, size);
  } else {
    writeOut(data, size);
  }
}

void OutputFile::drain() {
  if (memory_ != nullptr) {
    memory_->append(buffer_.get(), used_);
  } else {
    writeOut(buffer_.get(), used_);
  }
  used_ = 0;
}

}  // namespace vp
