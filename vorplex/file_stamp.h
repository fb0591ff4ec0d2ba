// What tells whether a file was written: its identity, size and times, so
// that a converter that reported success without touching an existing JPG
// is caught. The platform parts live in file_stamp_posix.cpp and
// file_stamp_win32.cpp.
#ifndef VORPLEX_VORPLEX_FILE_STAMP_H_
#define VORPLEX_VORPLEX_FILE_STAMP_H_

#include <cstdint>
#include <string>

namespace vorplex {

struct FileStamp {
  bool exists = false;  // a regular file (after following links) is there
  uint64_t device = 0, file = 0;  // which file it is
  uint64_t size = 0;
  int64_t modified = 0, changed = 0;  // nanoseconds, as the system keeps them
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && device == o.device && file == o.file &&
           size == o.size && modified == o.modified && changed == o.changed;
  }
};

// The stamp of the file at `path` now; exists is false when there is none.
FileStamp fileStamp(const std::string& path);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_FILE_STAMP_H_
