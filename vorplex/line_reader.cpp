#include "vorplex/line_reader.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include "common/log.h"

namespace vorplex {
namespace {

std::string_view dropCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::open(const std::string& path, std::string* err) {
#ifdef _WIN32
  fd_ = ::_open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  if (fd_ < 0) return *err = vp::systemError("open", path), false;
  path_ = path;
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
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  for (;;) {
    const auto n = ::read(fd_, buffer_.get() + end_,
                          static_cast<unsigned>(kBufferSize - end_));
    if (n > 0) {
      end_ += static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError_ = vp::systemError("read", path_);
    atEnd_ = true;
    return false;
  }
}

LineReader::Result LineReader::next(std::string_view* line, std::string* err) {
  const char* data = fromMemory_ ? memory_.data() : buffer_.get();
  if (fromMemory_) end_ = memory_.size();
  for (;;) {
    const size_t available = end_ - begin_;
    const void* found = std::memchr(data + begin_, '\n', available);
    if (found != nullptr) {
      const size_t length = static_cast<const char*>(found) - (data + begin_);
      if (length + 1 > kMaxLine) break;
      *line = dropCarriageReturn(std::string_view(data + begin_, length));
      begin_ += length + 1;
      ++lineNumber_;
      return Result::kLine;
    }
    if (available >= kMaxLine) break;
    if (atEnd_ || !fill()) {
      if (begin_ < end_) {  // a last line without a line end
        *line =
            dropCarriageReturn(std::string_view(data + begin_, end_ - begin_));
        begin_ = end_;
        ++lineNumber_;
        return Result::kLine;
      }
      if (!readError_.empty()) return *err = readError_, Result::kError;
      return Result::kEnd;
    }
    data = buffer_.get();
  }
  *err = "line " + std::to_string(lineNumber_ + 1) +
         " is too long: a line may hold at most 65536 bytes with its line end";
  return Result::kError;
}

}  // namespace vorplex
