#include "lsp/check_queue.h"

#include <utility>

namespace vplsp {

CheckQueue::CheckQueue(std::function<void(std::string)> send,
                       std::chrono::milliseconds delay)
    : send_(std::move(send)), delay_(delay), thread_([this] { run(); }) {}

CheckQueue::~CheckQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CheckQueue::post(CheckJob job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A closed document's findings are cleared at once.
    const auto due = std::chrono::steady_clock::now() +
                     (job.closed ? std::chrono::milliseconds(0) : delay_);
    std::string uri = job.uri;
    waiting_[std::move(uri)] = Waiting{std::move(job), due};
  }
  wake_.notify_all();
}

void CheckQueue::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (waiting_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // The job due first.
    auto next = waiting_.begin();
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
      if (it->second.due < next->second.due) next = it;
    const auto due = next->second.due;
    if (std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    CheckJob job = std::move(next->second.job);
    waiting_.erase(next);
    lock.unlock();
    std::string message = publishDiagnostics(job);
    lock.lock();
    // A newer version came while this one was checked: its findings are
    // the ones to show.
    if (waiting_.count(job.uri) > 0) continue;
    // Sent without the lock: a client slow to read must not hold up post().
    lock.unlock();
    send_(std::move(message));
    lock.lock();
  }
}

}  // namespace vplsp
