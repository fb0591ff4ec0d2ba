// The scratch files of a conversion (ConverterFiles): new files in the
// current directory named "vorplex-", digits and an extension, which no
// converter reads as anything but a file name (ImageMagick's names when a
// name is not plain, the earlier JPG set aside, the converter's image taken
// from the JPG's name), and the private folder for ImageMagick's own
// temporary files. The platform parts live in scratch_files_posix.cpp and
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

// Moves the directory entry `name` (a file, or a symbolic link itself) to a
// new name like scratchName in the current directory, never over another
// file; the new name goes to `*scratch`. Notes nothing. False with
// "rename <name>: <reason>" when it cannot.
bool moveToScratchName(const std::string& name, std::string_view extension,
                       std::string* scratch, std::string* err);

// True when `name` is a file that a converter could write and the run may
// set aside while it does: a regular file, or a symbolic link to one, that
// the user may write (as a truncating open would find).
bool isReplaceableFile(const std::string& name);

// A new folder only the user may enter, in `parent` when that is not
// empty, else in the system's folder for temporary files ($TMPDIR, else
// /tmp; on Windows GetTempPath), named like "vorplex-XXXXXX"; its path goes
// to `*path`, and it is noted as a partial folder (partial_files.h).
bool createScratchFolder(const std::string& parent, std::string* path,
                         std::string* err);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_SCRATCH_FILES_H_
