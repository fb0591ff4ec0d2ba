/*
 * Two POSIX helpers: writeAll loops over write until every byte has gone out, and resolveLinks
 * follows a chain of symbolic links with lstat and readlink.
 */
#include "common/posix_files.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vp {

bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      // An interrupted write is simply retried; any other failure returns false and leaves errno
      // for the caller.
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string resolveLinks(std::string path) {
  // A chain longer than 40 hops stops at the name reached then.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) == sizeof target) break;
    const std::string link(target, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    // A relative target is read from the link's own directory: "d/l" pointing at "f" gives "d/f".
    path = link.front() == '/' || slash == std::string::npos
               ? link
               : path.substr(0, slash + 1) + link;
  }
  return path;
}

}  // namespace vp
