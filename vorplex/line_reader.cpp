/*
 * next() looks for a line feed in the unread bytes; when none is there, fill() slides those bytes
 * to the front of the buffer and reads more behind them, until a line, the end, a failure or the
 * limit is reached. Input in memory is one block, so fill() on it only marks the end. Each line is
 * a view into the buffer or the memory.
 */
#include "vorplex/line_reader.h"

#include <cstring>

namespace vorplex {
namespace {

std::string_view dropCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

bool LineReader::open(const std::string& path, std::string* err) {
  if (!file_.open(path, err)) return false;
  buffer_.reset(new char[kBufferSize]);
  return true;
}

void LineReader::openMemory(std::string_view data) {
  memory_ = data;
  fromMemory_ = true;
}

bool LineReader::fill() {
  if (fromMemory_) {
    atEnd_ = true;
    return false;
  }
  // Keep the unread part of a line; it is shorter than the limit.
  if (begin_ > 0) {
    // The unread part is under kMaxLine, since next() stops at that many, so at least 1 MiB stays
    // free for the read.
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // A failed read only records its reason here; next() reports it after handing out any bytes
  // still unread.
  const long long n =
      file_.read(buffer_.get() + end_, kBufferSize - end_, &readError_);
  if (n > 0) {
    end_ += static_cast<size_t>(n);
    return true;
  }
  atEnd_ = true;
  return false;
}

LineReader::Result LineReader::next(std::string_view* line, std::string* err) {
  const char* data = fromMemory_ ? memory_.data() : buffer_.get();
  if (fromMemory_) end_ = memory_.size();
  for (;;) {
    const size_t available = end_ - begin_;
    // Empty input in memory may have no bytes at all behind `data`.
    const void* found =
        available == 0 ? nullptr : std::memchr(data + begin_, '\n', available);
    if (found != nullptr) {
      const size_t length = static_cast<const char*>(found) - (data + begin_);
      // length + 1 counts the line feed: a 65,535-byte line makes 65,536 and fits; a 65,536-byte
      // line does not.
      if (length + 1 > kMaxLine) break;
      *line = dropCarriageReturn(std::string_view(data + begin_, length));
      begin_ += length + 1;
      ++lineNumber_;
      return Result::kLine;
    }
    // kMaxLine unread bytes without a line feed cannot end within the limit, whatever follows.
    if (available >= kMaxLine) break;
    if (atEnd_ || !fill()) {
      if (begin_ < end_) {  // a last line without a line end
        *line =
            dropCarriageReturn(std::string_view(data + begin_, end_ - begin_));
        begin_ = end_;
        ++lineNumber_;
        return Result::kLine;
      }
      // Reached only once no unread bytes remain, so every line before the failure has already
      // been handed out.
      if (!readError_.empty()) return *err = readError_, Result::kReadFailed;
      return Result::kEnd;
    }
    data = buffer_.get();
  }
  *err = "line " + std::to_string(lineNumber_ + 1) +
         " is too long: a line may hold at most 65536 bytes with its line end";
  return Result::kTooLong;
}

}  // namespace vorplex
