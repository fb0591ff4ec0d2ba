// What the POSIX file modules share (input_file, output_file, replace_file,
// the renderer's scratch files): whole writes, links followed, names
// created exclusively.
#ifndef VORPLEX_COMMON_POSIX_FILES_H_
#define VORPLEX_COMMON_POSIX_FILES_H_

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace vp {

// Writes all of `data` to `fd`, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, size_t size);

// The file a chain of symbolic links at `path` ends in (it need not
// exist); `path` itself when it is no link.
std::string resolveLinks(std::string path);

// A new file named by `nameFor(attempt)`, created exclusively with `mode`
// for writing; its name is left in `*name`. -1 with errno on failure.
template <typename NameFor>
int createExclusively(const NameFor& nameFor, int mode, std::string* name) {
  for (int attempt = 0;; ++attempt) {
    *name = nameFor(attempt);
    const int fd =
        ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

}  // namespace vp

#endif  // VORPLEX_COMMON_POSIX_FILES_H_
