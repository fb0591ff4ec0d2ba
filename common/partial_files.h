// Files a run is writing and must not leave behind when it ends early:
// fatal() removes them, and so does the interrupt handler (interrupt.h)
// when a signal or a console Ctrl-C ends the run. Below both, so that
// neither the logger nor the handler needs anything else.
#ifndef VORPLEX_COMMON_PARTIAL_FILES_H_
#define VORPLEX_COMMON_PARTIAL_FILES_H_

#include <string>

namespace vp {

// Notes `path` (as the platform's calls take it) until it is forgotten.
// The note holds a copy in the system's own form, made here, so that
// removing needs no memory and no conversion: it also runs when memory has
// run out, and from a signal handler. A run holds a few at a time; the
// table has room for kMaxPartialFiles, and a name beyond that is not noted.
void notePartialFile(const std::string& path);
inline constexpr int kMaxPartialFiles = 16;

// Drops the latest note of `path`; the file stays.
void forgetPartialFile(const std::string& path);

// Deletes every noted file that can be deleted, saying nothing. Safe in a
// signal handler (it only reads the table and unlinks) and, on Windows,
// from the console handler's thread while the main thread goes on.
void removePartialFiles();

}  // namespace vp

#endif  // VORPLEX_COMMON_PARTIAL_FILES_H_
