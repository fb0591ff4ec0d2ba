// Reading files, in pieces or whole, each failure reported as `false` plus
// the platform's text ("open plan.vorplex: No such file or directory").
// The platform parts live in input_file_posix.cpp and input_file_win32.cpp.
#ifndef VORPLEX_COMMON_INPUT_FILE_H_
#define VORPLEX_COMMON_INPUT_FILE_H_

#include <cstdint>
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
  // Reads standard input instead, whatever it is (a pipe, a terminal, a
  // file), named "standard input" in errors; it stays open afterwards.
  bool openStandardInput(std::string* err);
  // Reads up to `size` bytes into `data`: how many were read, 0 at the end
  // of the file, or -1 with "read <path>: <reason>".
  long long read(char* data, size_t size, std::string* err);
  // The file's size when it is a regular file, else 0.
  unsigned long long sizeHint() const;

 private:
  std::string path_;
  intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
};

// False, with "open <path>: <why>" in `*err`, when `path` names something
// other than a file or a directory (a FIFO, a socket, a device), which the
// checker refuses as InputFile refuses devices on Windows: reading one
// can wait for ever. A name that does not exist passes; open() tells why.
bool refuseSpecialFile(const std::string& path, std::string* err);

// Reads the whole file at `path` into `*data`.
bool readWholeFile(const std::string& path, FileBytes* data, std::string* err);

// Reads standard input to its end into `*data`; fails with "read standard
// input: <reason>".
bool readStandardInput(FileBytes* data, std::string* err);

}  // namespace vp

#endif  // VORPLEX_COMMON_INPUT_FILE_H_
