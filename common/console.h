// The two standard streams. Standard output goes through stdio's buffer
// and is flushed before anything reaches standard error, before a child
// process starts and before the process ends, so the streams keep their
// order. No carriage return is ever added.
#ifndef VORPLEX_COMMON_CONSOLE_H_
#define VORPLEX_COMMON_CONSOLE_H_

#include <string>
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

// Flushes standard output: false, with "write standard output: <the
// system's reason>" in `*err`, when this or any earlier write to it failed
// (a full disk, a closed descriptor).
bool outputWritten(std::string* err);

// All of standard input, as bytes: false, with "read standard input:
// <the system's reason>" in `*err`, when a read fails.
bool readStandardInput(std::string* data, std::string* err);

}  // namespace vp

#endif  // VORPLEX_COMMON_CONSOLE_H_
