#include "common/console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "common/system_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace vp {
namespace {

int outError = 0;  // errno of the first failed write to standard output

}  // namespace

void initConsole() {
#ifdef _WIN32
  // Text mode would turn each line feed into CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
#ifdef SIGPIPE
  // A reader that went away (`vorplex ... | head -1`) makes the progress
  // lines fail, not the run: it finishes its files and its status.
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void printOut(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() &&
      outError == 0)
    outError = errno;
}

void flushOut() {
  if (std::fflush(stdout) != 0 && outError == 0) outError = errno;
}

bool outputWritten(std::string* err) {
  flushOut();
  if (outError == 0 && !std::ferror(stdout)) return true;
  *err =
      systemError("write", "standard output", outError != 0 ? outError : EIO);
  return false;
}

bool readStandardInput(std::string* data, std::string* err) {
  data->clear();
  char buffer[64 * 1024];
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    data->append(buffer, n);
    if (n == sizeof buffer) continue;
    if (std::ferror(stdin)) {
      *err = systemError("read", "standard input");
      return false;
    }
    return true;
  }
}

void printErr(std::string_view text) {
  flushOut();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vp
