#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "common/interrupt.h"
#include "common/partial_files.h"

// Everything the handler calls is async-signal-safe: it reads atomics and
// the partial-file table, and calls kill, waitpid, nanosleep, unlink,
// sigaction, sigprocmask and raise.

namespace vp {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::atomic<pid_t> runningChild{0};

// HeldInterrupts: how many are alive, and the mask from before the first.
int holds = 0;
sigset_t maskBeforeHold;

// Asks the child to stop, waits for it up to four seconds, then kills it,
// so that it writes nothing after the partial files are gone. The child
// is the converter's guard (process_posix.cpp), which gives the converter
// two of those seconds and then ends everything it started.
void endChild() {
  const pid_t child = runningChild.exchange(0);
  if (child <= 0) return;
  ::kill(child, SIGTERM);
  int status = 0;
  for (int tick = 0; tick < 400; ++tick) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) return;
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(child, SIGKILL);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

void onInterrupt(int signalNumber) {
  endChild();
  removePartialFiles();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signalNumber, &fallback, nullptr);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &own, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);  // not reached: the default action ends it
}

}  // namespace

void handleInterrupts() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // One cleanup at a time: the other signals wait while it runs.
  for (const int s : kSignals) sigaddset(&action.sa_mask, s);
  for (const int s : kSignals) {
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    ::sigaction(s, &action, nullptr);
  }
}

void noteRunningChild(intptr_t child) {
  runningChild.store(static_cast<pid_t>(child));
}

void forgetRunningChild() { runningChild.store(0); }

HeldInterrupts::HeldInterrupts() {
  sigset_t interrupts, before;
  sigemptyset(&interrupts);
  for (const int s : kSignals) sigaddset(&interrupts, s);
  ::sigprocmask(SIG_BLOCK, &interrupts, &before);
  if (holds++ == 0) maskBeforeHold = before;
}

HeldInterrupts::~HeldInterrupts() {
  // A signal that came meanwhile is handled here.
  if (--holds == 0) ::sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

}  // namespace vp
