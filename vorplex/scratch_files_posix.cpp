#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/input_file.h"
#include "common/partial_files.h"
#include "common/posix_files.h"
#include "common/system_error.h"
#include "vorplex/scratch_files.h"

namespace vorplex {

bool createScratchFile(std::string_view extension, std::string* name,
                       std::string* err) {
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
  if (!vp::readWholeFile(path, &bytes, err)) return false;
  if (!createScratchFile(extension, name, err)) return false;
  const int fd = ::open(name->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  const bool ok = fd >= 0 && vp::writeAll(fd, bytes.bytes.get(), bytes.size);
  if (!ok) *err = vp::systemError("write", *name);
  if (fd >= 0) ::close(fd);
  return ok;
}

}  // namespace vorplex
