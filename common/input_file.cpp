#include "common/input_file.h"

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

bool readWholeFile(const std::string& path,
                   const std::function<char*(size_t capacity)>& room,
                   size_t* size, std::string* err) {
  InputFile file;
  if (!file.open(path, err)) return false;
  // Read straight into the buffer, sized from the file and grown when the
  // file turns out longer (or is no regular file).
  size_t capacity = 64 * 1024;
  if (const unsigned long long hint = file.sizeHint(); hint > 0)
    capacity = static_cast<size_t>(hint) + 1;
  char* bytes = room(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      capacity *= 2;
      bytes = room(capacity);
    }
    const long long n = file.read(bytes + used, capacity - used, err);
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  *size = used;
  return true;
}

}  // namespace vp
