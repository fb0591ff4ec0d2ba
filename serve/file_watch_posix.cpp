#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include "serve/file_watch.h"

namespace vpserve {

FileWatch::~FileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

FileWatch::Look FileWatch::look() const {
  struct stat st;
  Look l;
  if (::stat(path_.c_str(), &st) != 0) return l;
  l.exists = true;
  l.device = static_cast<uint64_t>(st.st_dev);
  l.inode = static_cast<uint64_t>(st.st_ino);
  l.size = static_cast<uint64_t>(st.st_size);
  l.modified = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  l.changed = int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
  return l;
}

void FileWatch::open(const std::string& path, bool forcePolling) {
  path_ = path;
  last_ = look();
#ifdef __linux__
  if (forcePolling) return;
  // The folder, not the file: an editor that saves by renaming a new file
  // over the old one leaves a watch on the old one with nothing to say.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  if (inotify_add_watch(fd_, folder.c_str(),
                        IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO |
                            IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB) <
      0) {
    ::close(fd_);
    fd_ = -1;
  }
#else
  (void)forcePolling;
#endif
}

bool FileWatch::changed() {
  if (fd_ >= 0) {
    // Any event in the folder is a reason to look; the look decides.
    char buffer[4096];
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
  }
  const Look now = look();
  if (now == last_) return false;
  last_ = now;
  return true;
}

}  // namespace vpserve
