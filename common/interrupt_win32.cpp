#include <windows.h>

#include <atomic>

#include "common/interrupt.h"
#include "common/partial_files.h"

// The console runs the handler on a thread of its own while the main
// thread goes on: the handler reads only atomics and the partial-file
// table, and ends the process itself once the files are gone.

namespace vp {
namespace {

constexpr UINT kInterrupted = 0xC000013A;  // STATUS_CONTROL_C_EXIT

std::atomic<HANDLE> runningJob{nullptr};
std::atomic<int> holds{0};        // HeldInterrupts alive on the main thread
std::atomic<bool> ending{false};  // the handler has begun

// Ends the converter (the job holds it), waiting up to two seconds for it
// to be gone, so that it writes nothing after the partial files are.
void endChild() {
  const HANDLE job = runningJob.exchange(nullptr);
  if (job == nullptr) return;
  TerminateJobObject(job, kInterrupted);
  for (int tick = 0; tick < 200; ++tick) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation,
                                   &info, sizeof info, nullptr) ||
        info.ActiveProcesses == 0)
      return;
    Sleep(10);
  }
}

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT &&
      event != CTRL_CLOSE_EVENT)
    return FALSE;
  ending.store(true);
  endChild();
  // A step that must not be cut in two finishes first; a minute at most.
  for (int tick = 0; holds.load() > 0 && tick < 6000; ++tick) Sleep(10);
  removePartialFiles();
  TerminateProcess(GetCurrentProcess(), kInterrupted);
  return TRUE;
}

}  // namespace

void handleInterrupts() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

void noteRunningChild(intptr_t child) {
  runningJob.store(reinterpret_cast<HANDLE>(child));
}

void forgetRunningChild() { runningJob.store(nullptr); }

HeldInterrupts::HeldInterrupts() {
  holds.fetch_add(1);
  // The handler is ending the run: this step is not begun, and the handler
  // ends the process.
  if (ending.load()) {
    holds.fetch_sub(1);
    Sleep(INFINITE);
  }
}
HeldInterrupts::~HeldInterrupts() { holds.fetch_sub(1); }

}  // namespace vp
