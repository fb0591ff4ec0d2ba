/*
 * POSIX side of InputFile: open() and openStandardInput() store a close-on-exec descriptor in
 * handle_, read() pulls pieces from it, and the destructor closes it. readToEnd sizes its first
 * buffer from sizeHint(), then calls read() until it returns 0.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/input_file.h"
#include "common/system_error.h"

namespace vp {

InputFile::~InputFile() {
  // handle_ starts at -1, so only a descriptor that was actually opened gets closed.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool InputFile::open(const std::string& path, std::string* err) {
  path_ = path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return *err = systemError("open", path), false;
  handle_ = fd;
  return true;
}

bool InputFile::openStandardInput(std::string* err) {
  path_ = "standard input";
  // A copy of the descriptor, which the destructor closes.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return *err = systemError("open", path_), false;
  handle_ = fd;
  return true;
}

long long InputFile::read(char* data, size_t size, std::string* err) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), data,
                             std::min<size_t>(size, 1u << 30));
    if (n >= 0) return n;
    // A signal that interrupts the read is retried rather than reported as a failure.
    if (errno == EINTR) continue;
    *err = systemError("read", path_);
    return -1;
  }
}

bool refuseSpecialFile(const std::string& path, std::string* err) {
  struct stat info {};
  // A missing or unreadable name passes, so that open() reports why it fails.
  if (::stat(path.c_str(), &info) != 0) return true;
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return true;
  *err = "open " + path + ": Not a regular file";
  return false;
}

unsigned long long InputFile::sizeHint() const {
  struct stat info {};
  // Anything else, such as a pipe, terminal or empty file, returns 0, and readToEnd then starts
  // with 64 KiB.
  if (::fstat(static_cast<int>(handle_), &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size > 0)
    return static_cast<unsigned long long>(info.st_size);
  return 0;
}

}  // namespace vp
