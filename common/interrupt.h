// An interrupted run ends as cleanly as a fatal one: on SIGINT, SIGTERM,
// SIGHUP or SIGQUIT (on Windows Ctrl-C, Ctrl-Break or the console closing)
// the running child is ended, the partial files (partial_files.h) are
// removed, and the process then dies of the signal as it would have
// without the handler (status 128+n in a shell; on Windows the console's
// own exit code). The platform parts live in interrupt_posix.cpp and
// interrupt_win32.cpp.
#ifndef VORPLEX_COMMON_INTERRUPT_H_
#define VORPLEX_COMMON_INTERRUPT_H_

#include <cstdint>

namespace vp {

// Installs the handler; called first thing in main. A signal the process
// was started with ignored (nohup, a background job) stays ignored.
void handleInterrupts();

// The child the handler ends first: a process id on POSIX, asked to stop
// (SIGTERM) and killed when it has not ended within four seconds; a job
// object's handle on Windows, ended at once. Note it before the child can
// run, and forget it once the child has been waited for.
void noteRunningChild(intptr_t child);
void forgetRunningChild();

// While one of these exists an interrupt waits, and its handler runs once
// the last one is gone: for the few steps that must not be cut in two
// (a file written in place, a rename and its note). Hold one only briefly.
class HeldInterrupts {
 public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;
};

}  // namespace vp

#endif  // VORPLEX_COMMON_INTERRUPT_H_
