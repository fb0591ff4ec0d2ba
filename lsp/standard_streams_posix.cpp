/*
 * Standard input and output through read(2) and write(2). A read returns whatever one call yields,
 * while a write loops until every byte is out. Both retry when a signal interrupts them.
 */
#include <unistd.h>

#include <cerrno>

#include "common/system_error.h"
#include "lsp/standard_streams.h"

namespace vplsp {

long long readInput(char* data, size_t size, std::string* err) {
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, data, size);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    *err = vp::systemError("read", "standard input");
    return -1;
  }
}

bool writeOutput(std::string_view bytes, std::string* err) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = vp::systemError("write", "standard output");
      return false;
    }
    // A partial write drops only what went out, and the next turn sends the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace vplsp
