/*
 * Slow paths of the buffered writer: a piece that does not fit drains the buffer first, and is
 * then buffered if small or written straight through.
 */
#include "common/output_file.h"

namespace vp {

void OutputFile::appendSlow(const char* data, size_t size) {
  drain();
  if (size <= kBufferSize) {
    std::memcpy(buffer_.get(), data, size);
    used_ = size;
  } else if (memory_ != nullptr) {
    memory_->append(data, size);
  } else {
    writeOut(data, size);
  }
}

void OutputFile::drain() {
  if (memory_ != nullptr) {
    memory_->append(buffer_.get(), used_);
  } else {
    writeOut(buffer_.get(), used_);
  }
  used_ = 0;
}

}  // namespace vp
