// The file operations both programs need, each reporting failure as
// `false` plus the platform's text ("open plan.svg: Permission denied").
// The platform parts live in files_posix.cpp and files_win32.cpp.
#ifndef VORPLEX_COMMON_FILES_H_
#define VORPLEX_COMMON_FILES_H_

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vp {

// A whole file's bytes, held without being copied or cleared first.
struct FileBytes {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  std::string_view view() const { return {bytes.get(), size}; }
};

// Reads the whole file at `path` into `*data`.
bool readWholeFile(const std::string& path, FileBytes* data, std::string* err);

// Reads the whole file at `path` into storage of the caller's, so that the
// bytes need no copy afterwards; `*size` is how many were read. room(n)
// gives n writable bytes holding the bytes read so far; it is called once
// with the file's size plus one for a regular file, and again with a
// larger capacity each time the file turns out longer.
bool readWholeFile(const std::string& path,
                   const std::function<char*(size_t capacity)>& room,
                   size_t* size, std::string* err);

// Makes `path` (a name in the current directory) hold exactly `data`: the
// bytes go to a new temporary file beside it, created with `mode` (as
// narrowed by the umask), which is then renamed over `path`. On failure the
// temporary file is removed and an earlier file at `path` is untouched; the
// error names `path` ("write pic.vorplex: No space left on device"), as the
// temporary file is no concern of the user's.
bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err);

// The name of the temporary file beside `path` for the given attempt:
// hidden, and cut short (never inside a UTF-8 character) so that it fits
// in a file name of 255 bytes.
std::string temporaryName(const std::string& path, unsigned long processId,
                          int attempt);

// Deletes the file at `path`; the error reads "remove <path>: <reason>".
bool removeFile(const std::string& path, std::string* err);

// A file created (or truncated) for writing, with its own buffer. Every
// failure is remembered: the first one is what finish() reports.
class OutputFile {
 public:
  OutputFile() = default;
  // The same buffered output kept in memory instead (for tests): the bytes
  // are appended to `*text` as the buffer drains, the last ones by
  // finish(), which then always succeeds. No create().
  explicit OutputFile(std::string* text) : memory_(text) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates or truncates `path` with permission bits `mode` (as narrowed
  // by the umask). Fails with "open <path>: <reason>".
  bool create(const std::string& path, int mode, std::string* err);

  // Appends bytes; written out whenever the buffer fills.
  void append(const char* data, size_t size) {
    if (size <= kBufferSize - used_) {  // the common case: a few bytes
      std::memcpy(buffer_.get() + used_, data, size);
      used_ += size;
    } else {
      appendSlow(data, size);
    }
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void push_back(char c) { append(&c, 1); }

  // Room for `size` (at most kMaxRoom) bytes straight in the buffer, so
  // that text can be formatted in place; commit(n) then appends the first
  // n of them. Nothing else may come between the two calls.
  static constexpr size_t kMaxRoom = 4096;
  char* room(size_t size) {
    if (size > kBufferSize - used_) drain();
    return buffer_.get() + used_;
  }
  void commit(size_t size) { used_ += size; }

  // Hands every byte to the operating system and closes the file. False
  // with "write <path>: <reason>" (or "close ...") when any write failed.
  bool finish(std::string* err);

 private:
  static constexpr size_t kBufferSize = 256 * 1024;
  void appendSlow(const char* data, size_t size);
  void drain();
  // Writes `size` bytes to the file at once; the first failure is kept.
  void writeOut(const char* data, size_t size);

  std::string path_;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_{new char[kBufferSize]};
  size_t used_ = 0;
  std::string error_;  // the first failure, empty while all is well
  std::string* memory_ = nullptr;  // where the bytes go in memory mode
};

}  // namespace vp

#endif  // VORPLEX_COMMON_FILES_H_
