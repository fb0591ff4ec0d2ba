// Giving a name new content as a whole, and taking a name away: how the
// importer writes its drawing and the renderer its JPG. Each failure is
// `false` plus the platform's text, naming the user's path. The platform
// parts live in replace_file_posix.cpp and replace_file_win32.cpp.
#ifndef VORPLEX_COMMON_REPLACE_FILE_H_
#define VORPLEX_COMMON_REPLACE_FILE_H_

#include <string>
#include <string_view>

namespace vp {

// Makes the file `path` hold exactly `data`. When `path` is a symbolic
// link, the file it points to is the one replaced and the link stays.
//   - A new file, or one with no other name: the bytes go to a new
//     temporary file beside it (noted as partial while it is written),
//     which is then renamed over it. An existing file's content is on disk
//     (fsync) before the rename, so that a crash leaves the old file or the
//     new one; its permission bits are kept, and its owner and group where
//     the system allows. A new file gets `mode` as narrowed by the umask.
//   - A file with other hard links is written in place, so that every name
//     sees the new content, as a truncating open would give it.
//   - A file the user may not write (`access(W_OK)`; root may) is refused
//     with "open <path>: Permission denied", as a truncating open would be.
// On failure the temporary file is removed and an earlier file is
// untouched (unless it was being written in place); the error names `path`
// ("write pic.vorplex: No space left on device"), as the temporary file is
// no concern of the user's.
bool writeFileAtomically(const std::string& path, std::string_view data,
                         int mode, std::string* err);

// Puts the file `from`, a finished file of this run in the same directory
// as `path` (the renderer's scratch image), under the name `path` by the
// rules of writeFileAtomically: renamed over it (no second copy on disk)
// and no longer noted as partial, or its bytes written in place when
// `path` has other hard links, or copied when the two lie on different
// file systems. `from` is gone after success unless it was copied.
bool moveFileOver(const std::string& from, const std::string& path, int mode,
                  std::string* err);

// The name of the temporary file beside `path` for the given attempt: in
// the same directory, hidden, and cut short (never inside a UTF-8
// character) so that its last element fits in a file name of 255 bytes.
//   temporaryName("out/p.jpg", 7, 0) is "out/.p.jpg.tmp7-0"
std::string temporaryName(const std::string& path, unsigned long processId,
                          int attempt);

// Gives the directory entry `from` (a file, or a symbolic link itself) the
// name `to` in the same directory, in one step, replacing what `to` named;
// the error reads "rename <to>: <reason>".
bool renameFile(const std::string& from, const std::string& to,
                std::string* err);

// Deletes the file at `path`; the error reads "remove <path>: <reason>".
bool removeFile(const std::string& path, std::string* err);

}  // namespace vp

#endif  // VORPLEX_COMMON_REPLACE_FILE_H_
