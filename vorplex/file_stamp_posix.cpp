/*
 * Fills a FileStamp from stat, which follows symbolic links; a failed stat or anything but a
 * regular file gives the default stamp with exists false.
 */
#include <sys/stat.h>

#include "vorplex/file_stamp.h"

namespace vorplex {

FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
  const auto nanoseconds = [](const timespec& t) {
    // Seconds times 1e9 plus the nanosecond part: 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.file = static_cast<uint64_t>(info.st_ino);
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.modified = nanoseconds(info.st_mtim);
  stamp.changed = nanoseconds(info.st_ctim);
  return stamp;
}

}  // namespace vorplex
