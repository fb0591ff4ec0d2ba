/*
 * POSIX versions of the scratch calls. The file calls pick names with scratchName from the process
 * id and an attempt counter, and move on to the next attempt only while a name is taken.
 * createScratchFile, linkScratchFile and createScratchFolder note what they make as partial, and
 * moveToScratchName notes nothing. The folder name comes from mkdtemp instead.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/input_file.h"
#include "common/interrupt.h"
#include "common/partial_files.h"
#include "common/posix_files.h"
#include "common/system_error.h"
#include "vorplex/scratch_files.h"

namespace vorplex {

bool createScratchFile(std::string_view extension, std::string* name,
                       std::string* err) {
  // The error message below names whatever createExclusively left in *name.
  const int fd = vp::createExclusively(
      [&](int attempt) {
        return scratchName(extension, static_cast<unsigned long>(::getpid()),
                           attempt);
      },
      0600, name);
  if (fd < 0) return *err = vp::systemError("open", *name), false;
  ::close(fd);
  vp::notePartialFile(*name);
  return true;
}

bool linkScratchFile(const std::string& path, std::string_view extension,
                     std::string* name, std::string* err) {
  // Attempts 0 to 100 give 101 names. Only a taken name (EEXIST) tries the next one; any other
  // failure, such as a file system without hard links, falls through to copying.
  for (int attempt = 0; attempt <= 100; ++attempt) {
    *name =
        scratchName(extension, static_cast<unsigned long>(::getpid()), attempt);
    if (::link(path.c_str(), name->c_str()) == 0) {
      vp::notePartialFile(*name);
      return true;
    }
    if (errno != EEXIST) break;
  }
  // No hard links here: a copy serves as well.
  vp::FileBytes bytes;
  // The source is read whole before the scratch file exists, so a failed read leaves no new file
  // behind.
  if (!vp::readWholeFile(path, &bytes, err)) return false;
  if (!createScratchFile(extension, name, err)) return false;
  // O_TRUNC acts on the file createScratchFile has just made; O_CLOEXEC keeps the descriptor out
  // of programs started through exec.
  const int fd = ::open(name->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  const bool ok = fd >= 0 && vp::writeAll(fd, bytes.bytes.get(), bytes.size);
  // When open failed, writeAll is never called, and the reason comes from open's errno.
  if (!ok) *err = vp::systemError("write", *name);
  if (fd >= 0) ::close(fd);
  return ok;
}

bool moveToScratchName(const std::string& name, std::string_view extension,
                       std::string* scratch, std::string* err) {
  for (int attempt = 0; attempt <= 100; ++attempt) {
    *scratch =
        scratchName(extension, static_cast<unsigned long>(::getpid()), attempt);
    // RENAME_NOREPLACE fails with EEXIST instead of overwriting, so a taken scratch name leads to
    // the next attempt.
    if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, scratch->c_str(),
                    RENAME_NOREPLACE) == 0)
      return true;
    if (errno == EEXIST) continue;
    // EINVAL or ENOSYS means the flag or the call is not supported, and the link-and-unlink route
    // is tried; any other error ends the loop.
    if (errno != EINVAL && errno != ENOSYS) break;
    // A file system that cannot rename without replacing: a second name
    // (made only where none is) and the first one dropped.
    if (::link(name.c_str(), scratch->c_str()) == 0) {
      if (::unlink(name.c_str()) == 0) return true;
      // errno is saved so that the cleanup unlink cannot overwrite the reason the original name
      // could not be dropped.
      const int reason = errno;
      ::unlink(scratch->c_str());
      errno = reason;
      break;
    }
    // link reporting EEXIST means the name is taken, so the next attempt follows.
    if (errno == EEXIST) continue;
    struct stat taken {};
    // link failed for another reason, such as a file system without hard links. lstat checks that
    // the name is free, counting even a dangling symbolic link as taken, before the plain rename,
    // which would replace what is there.
    if (::lstat(scratch->c_str(), &taken) == 0) continue;
    if (::rename(name.c_str(), scratch->c_str()) == 0) return true;
    break;
  }
  *err = vp::systemError("rename", name);
  return false;
}

bool isReplaceableFile(const std::string& name) {
  struct stat entry {
  }, target{};
  // lstat sees the entry itself, so a directory or device is refused even when reached through a
  // link. stat then follows a link and requires a regular target. faccessat with AT_EACCESS checks
  // write permission with the effective ids, as open would.
  return ::lstat(name.c_str(), &entry) == 0 &&
         (S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode)) &&
         ::stat(name.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
         ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

bool createScratchFolder(const std::string& parent, std::string* path,
                         std::string* err) {
  // TMPDIR is used only when parent is empty, and only if it is set and non-empty.
  const char* system = std::getenv("TMPDIR");
  std::string pattern = !parent.empty()     ? parent
                        : system && *system ? system
                                            : "/tmp";
  // Every choice above is non-empty, so back() has a character; a path that already ends in '/'
  // gets no second one.
  if (pattern.back() != '/') pattern.push_back('/');
  pattern += "vorplex-XXXXXX";
  // Made and noted with interrupts held: a signal between the two would
  // leave a folder nobody removes. mkdtemp makes it with mode 0700.
  vp::HeldInterrupts held;
  // mkdtemp replaces the six X's in place, so pattern becomes the folder's path.
  if (::mkdtemp(pattern.data()) == nullptr)
    return *err = vp::systemError("mkdir", pattern), false;
  *path = pattern;
  vp::notePartialFolder(*path);
  return true;
}

}  // namespace vorplex
