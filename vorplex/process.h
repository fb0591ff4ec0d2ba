// Finding a program on the executable search path, and running it as a
// child process that gets nothing from the renderer but its arguments, the
// environment and the current directory. One implementation per platform:
// process_posix.cpp, process_win32.cpp.
#ifndef VORPLEX_VORPLEX_PROCESS_H_
#define VORPLEX_VORPLEX_PROCESS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vorplex {

// Looks up the program `name` (a bare name, no directory in it) on the
// search path `PATH`, read afresh from the environment on every call.
// True with the program's path in `*path`; false with the reason in `*err`
// ("find convert: not found on PATH"). Never starts the program.
//
// The entries of PATH are tried in order, empty ones skipped. The first
// entry that holds a candidate decides: the lookup succeeds when that
// entry is an absolute directory and fails when it is a relative one, so
// a program is never reached through the current directory.
//   POSIX: the candidate is `name` itself, a regular file (symbolic links
//     followed) with at least one execute bit.
//   Windows: the candidates are `name` with each extension of PATHEXT in
//     turn (".com;.exe;.bat;.cmd" when it is empty or unset); unless the
//     variable NoDefaultCurrentDirectoryInExePath exists, a program of that
//     name in the current directory makes the lookup fail unless it is the
//     very file the search path yields.
bool findProgram(const std::string& name, std::string* path, std::string* err);

// Looks `name` up again (findProgram) and runs it as a child, with argv[0]
// `name` and then `args`, each reaching the child as one argument: no
// shell is involved (on Windows the arguments are quoted into the one
// command line so that the C runtime splits it back into the same list).
// Standard input and output of the child are the null device, and so is its
// standard error unless `errorOutput` is given: then the child writes it
// into a pipe of its own, read into `*errorOutput` (its first
// kMaxErrorOutput bytes) until the child has ended and the pipe holds
// nothing more; the renderer's own streams are never the child's. The
// child inherits the environment, with the "NAME=value" entries of
// `environment` in place of any of the same name, and the current
// directory; signals the renderer handles or ignores for its own sake are
// at their defaults again. Waits for the child to end, without a time
// limit.
//
// Everything the child starts ends with it: when the child ends, whatever
// it left running is killed; an interrupt (interrupt.h) ends them all,
// asked first and killed after two seconds; and when the renderer dies,
// even killed, they die too (and on POSIX its partial files go:
// partial_files.h).
//   POSIX: a guard process between the renderer and the child, which puts
//     the child in a process group of its own and is the subreaper of its
//     tree; the guard is the running child of interrupt.h.
//   Windows: a job object that no process may leave, closed with the run.
//
// True when the child ended with status 0. Otherwise false with `*err`:
//   a lookup that fails now: findProgram's text
//   a child that cannot be started: "start /usr/bin/convert: <reason>"
//   a child that ended with another status: exitStatusText(status)
//   a child ended by a signal: "signal: Killed" (POSIX: "signal: " and
//     the system's name for the signal, as strsignal gives it)
//
// Standard output is not flushed here: the caller does that first.
bool runProgram(const std::string& name, const std::vector<std::string>& args,
                std::string* errorOutput, std::string* err,
                const std::vector<std::string>& environment = {});

// How much of a child's standard error runProgram keeps.
inline constexpr size_t kMaxErrorOutput = 64 * 1024;

// The text for a child's exit status: "exit status 3". On Windows a
// status of 65536 or more is written in hexadecimal ("exit status
// 0xc0000005"); on POSIX statuses are 0 to 255 and always decimal.
std::string exitStatusText(uint32_t status);

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_PROCESS_H_
