// Reads a drawing file one line at a time. A line ends at a line feed; one
// carriage return before it (or as the very last byte) belongs to the line
// end. A line may hold 65,536 bytes with its line end, a last line without
// one 65,535; a longer line is an error, not a line.
#ifndef VORPLEX_VORPLEX_LINE_READER_H_
#define VORPLEX_VORPLEX_LINE_READER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/input_file.h"

namespace vorplex {

class LineReader {
 public:
  static constexpr size_t kMaxLine = 64 * 1024;  // with the line end

  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  ~LineReader() = default;

  // Opens the file at `path`; fails with "open <path>: <reason>". The file
  // stays open until the reader is destroyed.
  bool open(const std::string& path, std::string* err);
  // Reads from `data` instead of a file; `data` must outlive the reader.
  void openMemory(std::string_view data);

  enum class Result {
    kLine,        // `*line` holds the next line
    kEnd,         // the input is over
    kTooLong,     // the next line is over the limit: `*err` names its
                  // number and the limit
    kReadFailed,  // the system failed to read: `*err` has its reason
  };
  // The next line without its line end, valid until the next call. A
  // failed read is reported after the lines read before it.
  Result next(std::string_view* line, std::string* err);

  // How many lines next() has handed out; the line it could not read is
  // the one after them.
  int64_t lineNumber() const { return lineNumber_; }

 private:
  bool fill();  // reads more input behind the unread bytes

  vp::InputFile file_;
  static constexpr size_t kBufferSize = 1024 * 1024 + kMaxLine;
  std::unique_ptr<char[]> buffer_;  // uncleared: only read bytes are used
  size_t begin_ = 0;  // first unread byte
  size_t end_ = 0;    // one past the last byte read
  bool atEnd_ = false;
  std::string readError_;  // set when a read failed; reported after the
                           // bytes read before it
  std::string_view memory_;
  bool fromMemory_ = false;
  int64_t lineNumber_ = 0;
};

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_LINE_READER_H_
