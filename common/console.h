// The two standard streams. Standard output goes through stdio's buffer
// and is flushed before anything reaches standard error, before a child
// process starts and before the process ends, so the streams keep their
// order. No carriage return is ever added.
#ifndef VORPLEX_COMMON_CONSOLE_H_
#define VORPLEX_COMMON_CONSOLE_H_

#include <string_view>

namespace vp {

// Puts both streams in the state the programs need (binary mode where the
// platform would translate line ends; a closed pipe a failed write, never
// SIGPIPE). Called first thing in main.
void initConsole();

// Writes `text` to standard output, unchanged.
void printOut(std::string_view text);

// Hands everything written to standard output to the operating system.
void flushOut();

// Flushes standard output, then writes `text` to standard error.
void printErr(std::string_view text);

}  // namespace vp

#endif  // VORPLEX_COMMON_CONSOLE_H_
