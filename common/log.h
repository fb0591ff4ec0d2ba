// The time-stamped log line, and the ways a program ends early: fatal
// (logged, status 1) and quit (a plain line on standard output, status 1).
#ifndef VORPLEX_COMMON_LOG_H_
#define VORPLEX_COMMON_LOG_H_

#include <ctime>
#include <string>
#include <string_view>

namespace vp {

// "YYYY/MM/DD hh:mm:ss message\n" in local time at `now`; a message that
// already ends with a line feed gets no second one.
std::string logLine(std::string_view message, std::time_t now);

// Removes the partial files (partial_files.h), flushes standard output, writes
// logLine(message) for the present time to standard error and ends the
// process with status 1 at once.
[[noreturn]] void fatal(std::string_view message);

// Writes `line` and a line feed to standard output, flushes it and ends
// the process with status 1 (the usage line, the missing converter).
[[noreturn]] void quit(std::string_view line);

}  // namespace vp

#endif  // VORPLEX_COMMON_LOG_H_
