#include "common/console.h"

#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace vp {

void initConsole() {
#ifdef _WIN32
  // Text mode would turn each line feed into CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
#ifdef SIGPIPE
  // A reader that went away (`vorplex ... | head -1`) makes the progress
  // lines fail, not the run: it finishes its files and its status.
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void printOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void flushOut() { std::fflush(stdout); }

void printErr(std::string_view text) {
  flushOut();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace vp
