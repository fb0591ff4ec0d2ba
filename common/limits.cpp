#include "common/limits.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "common/log.h"

namespace vp {
namespace {

const char* outOfMemory = "out of memory";
char* reserve = nullptr;  // given back when memory runs out

void onAllocationFailure() {
  if (reserve == nullptr) {
    // Out of memory again while reporting it: no more than the bare text.
    std::fputs(outOfMemory, stderr);
    std::fputs("\n", stderr);
    std::_Exit(1);
  }
  delete[] reserve;
  reserve = nullptr;
  fatal(outOfMemory);
}

}  // namespace

void handleSystemLimits(const char* outOfMemoryMessage) {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  outOfMemory = outOfMemoryMessage;
  reserve = new char[256 * 1024];
  std::set_new_handler(onAllocationFailure);
}

}  // namespace vp
