#include "common/input_file.h"

#include <cstring>

namespace vp {

namespace {

bool readToEnd(InputFile& file, FileBytes* data, std::string* err) {
  // Read straight into the buffer, sized from the file and grown when the
  // file turns out longer (or is no regular file).
  size_t capacity = 64 * 1024;
  if (const unsigned long long hint = file.sizeHint(); hint > 0)
    capacity = static_cast<size_t>(hint) + 1;
  std::unique_ptr<char[]> bytes(new char[capacity]);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      std::unique_ptr<char[]> grown(new char[capacity * 2]);
      std::memcpy(grown.get(), bytes.get(), used);
      bytes = std::move(grown);
      capacity *= 2;
    }
    const long long n = file.read(bytes.get() + used, capacity - used, err);
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  data->bytes = std::move(bytes);
  data->size = used;
  return true;
}

}  // namespace

bool readWholeFile(const std::string& path, FileBytes* data, std::string* err) {
  InputFile file;
  return file.open(path, err) && readToEnd(file, data, err);
}

bool readStandardInput(FileBytes* data, std::string* err) {
  InputFile file;
  return file.openStandardInput(err) && readToEnd(file, data, err);
}

}  // namespace vp
