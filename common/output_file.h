// A file written through a buffer of its own, created or truncated as the
// SVG is. The platform parts live in output_file_posix.cpp and
// output_file_win32.cpp.
#ifndef VORPLEX_COMMON_OUTPUT_FILE_H_
#define VORPLEX_COMMON_OUTPUT_FILE_H_

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace vp {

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
  // by the umask), and notes it as a partial file until finish() succeeds.
  // Fails with "open <path>: <reason>"; an existing `path` that is no
  // regular file (after following symbolic links), a FIFO or a device, is
  // not opened at all: "open <path>: Not a regular file".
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
  // with "write <path>: <reason>" (or "close ...") when any write failed;
  // the file stays noted as partial then, for the caller to remove.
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
  std::string error_;              // the first failure, empty while all is well
  std::string* memory_ = nullptr;  // where the bytes go in memory mode
};

// Writes `data` to standard output, all of it, past stdio's buffer (which
// must hold nothing). False with "write standard output: <reason>" (a
// closed pipe, a full disk).
bool writeStandardOutput(std::string_view data, std::string* err);

}  // namespace vp

#endif  // VORPLEX_COMMON_OUTPUT_FILE_H_
