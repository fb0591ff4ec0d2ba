#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "common/log.h"

namespace vp {
namespace {

// Writes all of `data` to `fd`, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool readWholeFile(const std::string& path,
                   const std::function<char*(size_t capacity)>& room,
                   size_t* size, std::string* err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return *err = systemError("open", path), false;
  // Read straight into the buffer, sized from the file and grown when the
  // file turns out longer (or is no regular file).
  struct stat info {};
  size_t capacity = 64 * 1024;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    capacity = static_cast<size_t>(info.st_size) + 1;
  char* bytes = room(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      capacity *= 2;
      bytes = room(capacity);
    }
    const ssize_t n = ::read(fd, bytes + used, capacity - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = systemError("read", path);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  *size = used;
  return true;
}

bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err) {
  // A hidden name beside the target; O_EXCL so no other file is reused.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = temporaryName(path, static_cast<unsigned long>(::getpid()), attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && (errno != EEXIST || attempt == 100))
      return *err = systemError("open", path), false;
  }
  bool ok = writeAll(fd, data.data(), data.size());
  if (!ok) *err = systemError("write", path);
  if (::close(fd) != 0 && ok) *err = systemError("close", path), ok = false;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
    *err = systemError("rename", path), ok = false;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool removeFile(const std::string& path, std::string* err) {
  if (::unlink(path.c_str()) == 0) return true;
  *err = systemError("remove", path);
  return false;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::create(const std::string& path, int mode, std::string* err) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd_ < 0) return *err = systemError("open", path), false;
  return true;
}

void OutputFile::writeOut(const char* data, size_t size) {
  if (error_.empty() && !writeAll(fd_, data, size))
    error_ = systemError("write", path_);
}

bool OutputFile::finish(std::string* err) {
  drain();
  if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty())
    error_ = systemError("close", path_);
  fd_ = -1;
  if (!error_.empty()) return *err = error_, false;
  return true;
}

}  // namespace vp
