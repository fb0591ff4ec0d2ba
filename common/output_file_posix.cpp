/*
 * On POSIX, create checks the name, opens it without truncating, checks the opened descriptor, and
 * only then truncates and notes the path as partial. writeOut keeps the first failure, and finish
 * forgets the path only when nothing failed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/output_file.h"
#include "common/partial_files.h"
#include "common/posix_files.h"
#include "common/system_error.h"

namespace vp {
namespace {

constexpr char kNotRegular[] = "Not a regular file";

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::create(const std::string& path, int mode, std::string* err) {
  path_ = path;
  // A FIFO or a device under the name is never opened: opening one can
  // block for ever, or act on the device.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode))
      return *err = systemError("open", path, EISDIR), false;
    return *err = "open " + path + ": " + kNotRegular, false;
  }
  // Not truncated before the check below: the name may have changed
  // since.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd_ < 0) return *err = systemError("open", path), false;
  // The descriptor itself is checked, so a non-regular file swapped in after stat is still
  // refused.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return *err = "open " + path + ": " + kNotRegular, false;
  }
  // F_SETFL with 0 clears O_NONBLOCK, so that later writes block as usual.
  if (::fcntl(fd_, F_SETFL, 0) != 0 || ::ftruncate(fd_, 0) != 0) {
    *err = systemError("open", path);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  notePartialFile(path);
  return true;
}

void OutputFile::writeOut(const char* data, size_t size) {
  if (error_.empty() && !writeAll(fd_, data, size))
    error_ = systemError("write", path_);
}

bool OutputFile::finish(std::string* err) {
  drain();
  // A close failure is kept only when no write failed, so the earliest failure is the one
  // reported.
  if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty())
    error_ = systemError("close", path_);
  fd_ = -1;
  if (!error_.empty()) return *err = error_, false;
  forgetPartialFile(path_);
  return true;
}

bool writeStandardOutput(std::string_view data, std::string* err) {
  while (!data.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, data.data(),
                              std::min<size_t>(data.size(), 1u << 30));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return *err = systemError("write", "standard output"), false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace vp
