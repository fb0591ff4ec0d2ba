/*
 * The POSIX side of files.h, built on file descriptors that InputFile and OutputFile own and close
 * in their destructors. writeFileAtomically resolves symbolic links, writes a temporary file
 * beside the target and renames it over the target. createScratchFile and linkScratchFile name
 * files in the current directory, and each creation tries numbered names exclusively. Every file
 * being made is noted as partial until it is complete or removed. Error texts come from
 * systemError.
 */
#include <fcntl.h>
#include <limits.h>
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

constexpr char kNotRegular[] = "Not a regular file";

// Writes all of `data` to `fd`, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size) {
  // A short write advances past what was written; EINTR retries the same call.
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

// The file a chain of symbolic links at `path` ends in (it need not
// exist); `path` itself when it is no link.
std::string resolveLinks(std::string path) {
  // At most 40 links are followed, so a loop of links ends. It also stops at a name that does not
  // exist or is no link, and at a target that fills the buffer and may be cut.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) == sizeof target) break;
    const std::string link(target, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    // A relative target is taken from the link's directory: "dir/a" pointing at "b" gives "dir/b".
    path = link.front() == '/' || slash == std::string::npos
               ? link
               : path.substr(0, slash + 1) + link;
  }
  return path;
}

// A new file named by `nameFor(attempt)`, created exclusively.
template <typename NameFor>
int createExclusively(const NameFor& nameFor, int mode, std::string* name) {
  for (int attempt = 0;; ++attempt) {
    *name = nameFor(attempt);
    const int fd =
        ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // Tries attempts 0 to 100, so 101 names in all. Any error other than an existing name ends the
    // search, and `*name` keeps the last name tried, which the callers' errors use.
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

}  // namespace

void removeFileQuietly(const std::string& path) { ::unlink(path.c_str()); }

InputFile::~InputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool InputFile::open(const std::string& path, std::string* err) {
  path_ = path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return *err = systemError("open", path), false;
  handle_ = fd;
  return true;
}

long long InputFile::read(char* data, size_t size, std::string* err) {
  for (;;) {
    // Each call asks for at most 1 GiB.
    const ssize_t n = ::read(static_cast<int>(handle_), data,
                             std::min<size_t>(size, 1u << 30));
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    *err = systemError("read", path_);
    return -1;
  }
}

unsigned long long InputFile::sizeHint() const {
  struct stat info {};
  // Only a regular file with a positive size gives a hint. Pipes and empty files give 0, and
  // readWholeFile then starts at 64 KiB.
  if (::fstat(static_cast<int>(handle_), &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size > 0)
    return static_cast<unsigned long long>(info.st_size);
  return 0;
}

bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err) {
  // The temporary file sits beside the real file, so the rename stays within one directory and the
  // link itself is left in place.
  const std::string target = resolveLinks(path);
  // A hidden name beside the target; O_EXCL so no other file is reused.
  std::string temp;
  const int fd = createExclusively(
      [&](int attempt) {
        return temporaryName(target, static_cast<unsigned long>(::getpid()),
                             attempt);
      },
      mode, &temp);
  if (fd < 0) return *err = systemError("open", path), false;
  // Noted at once, so a fatal end during the write removes it.
  notePartialFile(temp);
  bool ok = true;
  // The file replaced keeps its permission bits.
  struct stat old {};
  // Only an existing regular target lends its permission bits. Otherwise the file keeps `mode` as
  // narrowed by the umask. A failure here is reported as "open".
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd, old.st_mode & 07777) != 0)
    *err = systemError("open", path), ok = false;
  if (ok && !writeAll(fd, data.data(), data.size()))
    *err = systemError("write", path), ok = false;
  // The descriptor is closed whatever went before. A close error counts only when nothing failed
  // earlier.
  if (::close(fd) != 0 && ok) *err = systemError("close", path), ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0)
    *err = systemError("rename", path), ok = false;
  // In either outcome the temporary name is gone, renamed or deleted, so the note is dropped both
  // ways.
  if (!ok) ::unlink(temp.c_str());
  forgetPartialFile(temp);
  return ok;
}

bool createScratchFile(std::string_view extension, std::string* name,
                       std::string* err) {
  const int fd = createExclusively(
      [&](int attempt) {
        return scratchName(extension, static_cast<unsigned long>(::getpid()),
                           attempt);
      },
      0600, name);
  if (fd < 0) return *err = systemError("open", *name), false;
  ::close(fd);
  // The empty file, mode 0600, is closed at once; only its name is kept.
  notePartialFile(*name);
  return true;
}

bool linkScratchFile(const std::string& path, std::string_view extension,
                     std::string* name, std::string* err) {
  for (int attempt = 0; attempt <= 100; ++attempt) {
    *name =
        scratchName(extension, static_cast<unsigned long>(::getpid()), attempt);
    if (::link(path.c_str(), name->c_str()) == 0) {
      notePartialFile(*name);
      return true;
    }
    // Any other error, such as a file system without hard links, leads to copying, and so do 101
    // names that all exist.
    if (errno != EEXIST) break;
  }
  // No hard links here: a copy serves as well.
  FileBytes bytes;
  if (!readWholeFile(path, &bytes, err)) return false;
  if (!createScratchFile(extension, name, err)) return false;
  const int fd = ::open(name->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  const bool ok = fd >= 0 && writeAll(fd, bytes.bytes.get(), bytes.size);
  // When the write fails, the scratch file stays noted, for fatal() to remove.
  if (!ok) *err = systemError("write", *name);
  if (fd >= 0) ::close(fd);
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
  // A FIFO or a device under the name is never opened: opening one can
  // block for ever, or act on the device.
  struct stat info {};
  // A name that does not exist passes this check and is created below.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode))
      return *err = systemError("open", path, EISDIR), false;
    return *err = "open " + path + ": " + kNotRegular, false;
  }
  // Not truncated before the check below: the name may have changed
  // since.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd_ < 0) return *err = systemError("open", path), false;
  // Checks the file actually opened, which may not be the one that stat saw.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return *err = "open " + path + ": " + kNotRegular, false;
  }
  // Clearing the flags drops O_NONBLOCK for the writes. Only now, with a regular file confirmed,
  // is the file truncated.
  if (::fcntl(fd_, F_SETFL, 0) != 0 || ::ftruncate(fd_, 0) != 0) {
    *err = systemError("open", path);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  // Noted only on success, so fatal() never removes a refused name.
  notePartialFile(path);
  return true;
}

void OutputFile::writeOut(const char* data, size_t size) {
  // After the first failure every later write is skipped, so error_ keeps that first failure.
  if (error_.empty() && !writeAll(fd_, data, size))
    error_ = systemError("write", path_);
}

bool OutputFile::finish(std::string* err) {
  drain();
  // Memory mode has no descriptor and skips the close. A close error is recorded only when no
  // write failed.
  if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty())
    error_ = systemError("close", path_);
  // Reset so the destructor does not close the descriptor again.
  fd_ = -1;
  if (!error_.empty()) return *err = error_, false;
  forgetPartialFile(path_);
  return true;
}

}  // namespace vp
