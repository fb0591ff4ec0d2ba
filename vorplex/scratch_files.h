// The scratch files ImageMagick gets when a name is not plain
// (ConverterFiles): new files in the current directory named "vorplex-",
// digits and an extension, which no converter reads as anything but a file
// name. The platform parts live in scratch_files_posix.cpp and
// scratch_files_win32.cpp.
#ifndef VORPLEX_VORPLEX_SCRATCH_FILES_H_
#define VORPLEX_VORPLEX_SCRATCH_FILES_H_

#include <string>
#include <string_view>

namespace vorplex {

// The name createScratchFile tries at the given attempt:
//   scratchName(".jpg", 4711, 0) is "vorplex-4711-0.jpg"
std::string scratchName(std::string_view extension, unsigned long processId,
                        int attempt);

// A new empty file in the current directory named like scratchName.
// Created exclusively, so no file is reused; its name goes to `*name` and
// it is noted as a partial file (partial_files.h).
bool createScratchFile(std::string_view extension, std::string* name,
                       std::string* err);

// A second name for the file `path`: a hard link named as by
// createScratchFile, or a copy where the file system has no hard links.
// Noted as a partial file.
bool linkScratchFile(const std::string& path, std::string_view extension,
                     std::string* name, std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_SCRATCH_FILES_H_
