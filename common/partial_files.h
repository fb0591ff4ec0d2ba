// Files a run is writing and must not leave behind when it ends early:
// fatal() removes them, and so does the interrupt handler (interrupt.h)
// when a signal or a console Ctrl-C ends the run. Also the folders of the
// run's own, and the files it moved aside for a step that may replace
// them, which go back under their names. Below both, so that neither the
// logger nor the handler needs anything else.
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

// Notes that the file named `original` now lies under `scratch`, for as
// long as a step may leave something else under its name: removing puts it
// back, over whatever is there then. The note is dropped by forgetting
// `scratch`, which the caller does once the file is back or replaced.
void noteSetAsideFile(const std::string& scratch, const std::string& original);
void forgetSetAsideFile(const std::string& scratch);

// Notes a folder that belongs to the run, with whatever is put in it:
// removing deletes what it holds (a sub-folder only when empty) and then
// the folder itself.
void notePartialFolder(const std::string& path);
void forgetPartialFolder(const std::string& path);

// Deletes every noted file that can be deleted, then every noted folder
// with what it holds, then puts every file set aside back under its name;
// says nothing. Safe in a signal handler (it only reads the table, lists,
// unlinks and renames) and, on Windows, from the console handler's thread
// while the main thread goes on.
void removePartialFiles();

// Deletes what the folder `path` holds and then the folder, as
// removePartialFiles does with a noted one; quietly leaves what it cannot.
void removeFolder(const std::string& path);

}  // namespace vp

#endif  // VORPLEX_COMMON_PARTIAL_FILES_H_
