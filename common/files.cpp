/*
 * Reads whole files into buffers that grow as needed, builds the names of temporary and scratch
 * files, and keeps the list of partial files that fatal() removes. It also holds the platform-free
 * part of OutputFile's buffering. The FileBytes form of readWholeFile answers the callback form's
 * room requests by reallocating. One function-local vector is shared by notePartialFile,
 * forgetPartialFile and removePartialFiles. drain and appendSlow send bytes to writeOut or, in
 * memory mode, to the caller's string.
 */
#include "common/files.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vp {
namespace {

// The files fatal() removes; room for a few is reserved with the first.
std::vector<std::string>& partialFiles() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

bool readWholeFile(const std::string& path, FileBytes* data, std::string* err) {
  std::unique_ptr<char[]> bytes;
  size_t held = 0;  // the old buffer is full whenever a larger one is asked
  // Each call allocates anew and moves the old contents over; `held` is the old capacity, so the
  // next call knows how much to copy.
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
      // A pipe starting at 64 KiB grows to 128 KiB, then 256 KiB, so the copying stays
      // proportional to the size.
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

std::string temporaryName(const std::string& path, unsigned long processId,
                          int attempt) {
  constexpr size_t kMaxName = 255;  // bytes; never more UTF-16 units either
  const size_t slash = path.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string_view name = std::string_view(path).substr(start);
  const std::string suffix =
      ".tmp" + std::to_string(processId) + "-" + std::to_string(attempt);
  // One byte goes to the leading dot. For "out/p.jpg", 7, 0 the suffix ".tmp7-0" is 7 bytes, so at
  // most 247 bytes of the name can stay, and all 5 do.
  size_t keep = std::min(name.size(), kMaxName - 1 - suffix.size());
  // A byte of the form 10xxxxxx continues a UTF-8 character: while the first byte cut off is one,
  // the cut moves back so the whole character goes.
  while (keep > 0 && keep < name.size() &&
         (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return path.substr(0, start) + "." + std::string(name.substr(0, keep)) +
         suffix;
}

std::string scratchName(std::string_view extension, unsigned long processId,
                        int attempt) {
  return "vorplex-" + std::to_string(processId) + "-" +
         std::to_string(attempt) + std::string(extension);
}

void notePartialFile(const std::string& path) {
  auto& files = partialFiles();
  if (files.capacity() == 0) files.reserve(8);
  files.push_back(path);
}

void forgetPartialFile(const std::string& path) {
  auto& files = partialFiles();
  // Searched from the back, so only the latest note of a name is dropped. A name noted twice stays
  // noted once. std::next(found).base() is the forward iterator to the same element.
  const auto found = std::find(files.rbegin(), files.rend(), path);
  if (found != files.rend()) files.erase(std::next(found).base());
}

void removePartialFiles() {
  for (const std::string& path : partialFiles()) removeFileQuietly(path);
  partialFiles().clear();
}

void OutputFile::appendSlow(const char* data, size_t size) {
  // Draining first keeps the bytes in order and leaves the buffer empty, so a piece that fits is
  // copied to its start and a larger one bypasses it.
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
