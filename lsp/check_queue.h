// The checker's own thread: documents wait there a moment after each
// change (so that a burst of keystrokes makes one check), each document
// at most once (a newer version replaces the one waiting), and the
// findings of a version that a newer one has overtaken are never sent.
// The thread that reads the client's messages only hands jobs over, so a
// long document never holds it up.
#ifndef VORPLEX_LSP_CHECK_QUEUE_H_
#define VORPLEX_LSP_CHECK_QUEUE_H_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "lsp/diagnostics.h"

namespace vplsp {

class CheckQueue {
 public:
  // `send` gets each publishDiagnostics message, on the queue's thread;
  // a job waits `delay` after it was posted before it is checked.
  CheckQueue(std::function<void(std::string)> send,
             std::chrono::milliseconds delay);
  // Checks nothing more; a check under way is finished first.
  ~CheckQueue();
  CheckQueue(const CheckQueue&) = delete;
  CheckQueue& operator=(const CheckQueue&) = delete;

  // Hands `job` over, replacing the job of its document still waiting.
  void post(CheckJob job);

 private:
  void run();

  struct Waiting {
    CheckJob job;
    std::chrono::steady_clock::time_point due;
  };
  std::function<void(std::string)> send_;
  const std::chrono::milliseconds delay_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Waiting> waiting_;  // by uri: one job per document
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vplsp

#endif  // VORPLEX_LSP_CHECK_QUEUE_H_
