// The file operations both programs need, each reporting failure as
// `false` plus the platform's text ("open plan.svg: Permission denied").
// The platform parts live in files_posix.cpp and files_win32.cpp.
#ifndef VORPLEX_COMMON_FILES_H_
#define VORPLEX_COMMON_FILES_H_

#include <cstdint>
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

// A file opened for reading, read in pieces. On Windows only a disk file
// opens: a device name ("aux.vorplex", "COM1.vorplex") is refused rather
// than read from, which could wait for ever.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Fails with "open <path>: <reason>".
  bool open(const std::string& path, std::string* err);
  // Reads up to `size` bytes into `data`: how many were read, 0 at the end
  // of the file, or -1 with "read <path>: <reason>".
  long long read(char* data, size_t size, std::string* err);
  // The file's size when it is a regular file, else 0.
  unsigned long long sizeHint() const;

 private:
  std::string path_;
  intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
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

// Makes the file `path` hold exactly `data`: the bytes go to a new
// temporary file beside it, which is then renamed over it. When `path` is
// a symbolic link, the file it points to is the one replaced (the
// temporary file goes beside that one) and the link stays. A file that
// exists keeps its permission bits; a new one gets `mode` as narrowed by
// the umask. On failure the temporary file is removed and an earlier file
// is untouched; the error names `path` ("write pic.vorplex: No space left
// on device"), as the temporary file is no concern of the user's.
bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err);

// The name of the temporary file beside `path` for the given attempt: in
// the same directory, hidden, and cut short (never inside a UTF-8
// character) so that its last element fits in a file name of 255 bytes.
//   temporaryName("out/p.jpg", 7, 0) is "out/.p.jpg.tmp7-0"
std::string temporaryName(const std::string& path, unsigned long processId,
                          int attempt);

// The name createScratchFile tries at the given attempt:
//   scratchName(".jpg", 4711, 0) is "vorplex-4711-0.jpg"
std::string scratchName(std::string_view extension, unsigned long processId,
                        int attempt);

// A new empty file in the current directory whose name is "vorplex-",
// digits and `extension` ("vorplex-4711-0.jpg"): a name that any program
// takes literally. Created exclusively, so no file is reused; its name goes
// to `*name` and it is noted as a partial file (below).
bool createScratchFile(std::string_view extension, std::string* name,
                       std::string* err);

// A second name for the file `path`: a hard link named as by
// createScratchFile, or a copy where the file system has no hard links.
// Noted as a partial file.
bool linkScratchFile(const std::string& path, std::string_view extension,
                     std::string* name, std::string* err);

// Deletes the file at `path`; the error reads "remove <path>: <reason>".
bool removeFile(const std::string& path, std::string* err);

// Files being written that a fatal end must not leave behind: fatal()
// removes every file noted here and not forgotten since. A note holds a
// copy of the name, so removing needs no memory (it also runs when memory
// has run out).
void notePartialFile(const std::string& path);
void forgetPartialFile(const std::string& path);
void removePartialFiles();

// Deletes the file at `path` if it can, saying nothing: what
// removePartialFiles uses (the platform part).
void removeFileQuietly(const std::string& path);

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

}  // namespace vp

#endif  // VORPLEX_COMMON_FILES_H_
