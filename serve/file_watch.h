// Whether the one file being shown has changed: written, replaced by a
// rename (as editors save), deleted or created again. File-system events
// on its folder where the system has them (inotify), else a look at the
// file every 50 ms; either way a change is what makes the file's identity,
// size or times differ from the last look. The platform part lives in
// file_watch_posix.cpp.
#ifndef VORPLEX_SERVE_FILE_WATCH_H_
#define VORPLEX_SERVE_FILE_WATCH_H_

#include <cstdint>
#include <string>

namespace vpserve {

class FileWatch {
 public:
  FileWatch() = default;
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  ~FileWatch();

  // Watches `path`. Falls back to looking when events cannot be had
  // (`polling()` then). Never fails: a file that is not there yet is
  // watched for.
  void open(const std::string& path, bool forcePolling);

  // The descriptor that turns readable on an event, or -1 when polling.
  int fd() const { return fd_; }
  bool polling() const { return fd_ < 0; }
  // How long the caller may wait before calling changed() again.
  int waitMs() const { return polling() ? 50 : 1000; }

  // Takes the pending events and looks at the file: true when it differs
  // from the last look.
  bool changed();

 private:
  struct Look {
    bool exists = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const Look& o) const {
      return exists == o.exists && device == o.device && inode == o.inode &&
             size == o.size && modified == o.modified && changed == o.changed;
    }
  };
  Look look() const;

  std::string path_;
  int fd_ = -1;
  Look last_;
};

}  // namespace vpserve

#endif  // VORPLEX_SERVE_FILE_WATCH_H_
