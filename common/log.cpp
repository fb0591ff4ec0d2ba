/*
 * Stamps messages with local time and ends a run in one of two ways, fatal or quit. Both leave
 * through _Exit with status 1, which skips destructors and atexit handlers.
 */
#include "common/log.h"

#include <cstdio>
#include <cstdlib>

#include "common/console.h"
#include "common/partial_files.h"

namespace vp {

std::string logLine(std::string_view message, std::time_t now) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  std::string line = stamp;
  line.append(message);
  // The empty check comes first because an empty message has no back(); it yields the stamp and a
  // lone line feed.
  if (message.empty() || message.back() != '\n') line.push_back('\n');
  return line;
}

void fatal(std::string_view message) {
  removePartialFiles();
  printErr(logLine(message, std::time(nullptr)));
  std::_Exit(1);
}

void quit(std::string_view line) {
  printOut(line);
  printOut("\n");
  flushOut();
  std::_Exit(1);
}

}  // namespace vp
