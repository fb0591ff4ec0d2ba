#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/input_file.h"
#include "common/partial_files.h"
#include "common/posix_files.h"
#include "common/replace_file.h"
#include "common/system_error.h"

namespace vp {
namespace {

// What a replaced file was: there at all, and its owner, mode and links.
struct Existing {
  bool there = false;
  struct stat info {};
};

// Looks at the file `target` that `path` names. False with the error a
// truncating open would give when the user may not write it.
bool inspect(const std::string& target, const std::string& path,
             Existing* existing, std::string* err) {
  existing->there = ::stat(target.c_str(), &existing->info) == 0 &&
                    S_ISREG(existing->info.st_mode);
  if (existing->there &&
      ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return *err = systemError("open", path), false;
  return true;
}

// Gives the new file `fd` the owner, group and permission bits of the one
// it replaces. The owner only where the system allows it (root, or a group
// of the user's): a user cannot give a file away.
bool takeOver(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Writes `data` into the file `target` itself, truncated first: the way
// every hard link of it sees the new content.
bool writeInPlace(const std::string& target, const std::string& path,
                  std::string_view data, std::string* err) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return *err = systemError("open", path), false;
  bool ok = writeAll(fd, data.data(), data.size());
  if (!ok) *err = systemError("write", path);
  if (::close(fd) != 0 && ok) *err = systemError("close", path), ok = false;
  return ok;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err) {
  const std::string target = resolveLinks(path);
  Existing old;
  if (!inspect(target, path, &old, err)) return false;
  if (old.there && old.info.st_nlink > 1)
    return writeInPlace(target, path, data, err);
  // A hidden name beside the target; O_EXCL so no other file is reused.
  std::string temp;
  const int fd = createExclusively(
      [&](int attempt) {
        return temporaryName(target, static_cast<unsigned long>(::getpid()),
                             attempt);
      },
      mode, &temp);
  if (fd < 0) return *err = systemError("open", path), false;
  notePartialFile(temp);
  bool ok = true;
  if (old.there && !takeOver(fd, old.info))
    *err = systemError("open", path), ok = false;
  if (ok && !writeAll(fd, data.data(), data.size()))
    *err = systemError("write", path), ok = false;
  // The user's old drawing goes only once the new one is on disk.
  if (ok && old.there && ::fsync(fd) != 0)
    *err = systemError("write", path), ok = false;
  if (::close(fd) != 0 && ok) *err = systemError("close", path), ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0)
    *err = systemError("rename", path), ok = false;
  if (!ok) ::unlink(temp.c_str());
  forgetPartialFile(temp);
  return ok;
}

bool moveFileOver(const std::string& from, const std::string& path, int mode,
                  std::string* err) {
  const std::string target = resolveLinks(path);
  Existing old;
  if (!inspect(target, path, &old, err)) return false;
  if (old.there && old.info.st_nlink > 1) {
    FileBytes bytes;
    if (!readWholeFile(from, &bytes, err)) return false;
    if (!writeInPlace(target, path, bytes.view(), err)) return false;
    ::unlink(from.c_str());
    forgetPartialFile(from);
    return true;
  }
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return *err = systemError("open", from), false;
  bool ok = true;
  if (old.there) {
    ok = takeOver(fd, old.info);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ::fchmod(fd, static_cast<mode_t>(mode) & ~mask) == 0;
  }
  if (!ok) *err = systemError("open", path);
  ::close(fd);
  if (!ok) return false;
  if (::rename(from.c_str(), target.c_str()) == 0) {
    forgetPartialFile(from);
    return true;
  }
  if (errno != EXDEV) return *err = systemError("rename", path), false;
  // The JPG's name links to another file system: a copy is all there is.
  FileBytes bytes;
  return readWholeFile(from, &bytes, err) &&
         writeFileAtomically(path, bytes.view(), mode, err);
}

bool renameFile(const std::string& from, const std::string& to,
                std::string* err) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  *err = systemError("rename", to);
  return false;
}

bool removeFile(const std::string& path, std::string* err) {
  if (::unlink(path.c_str()) == 0) return true;
  *err = systemError("remove", path);
  return false;
}

}  // namespace vp
