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
  endChild();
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

}  // namespace vp
