/*
 * Runs posted tasks one at a time on a thread that the first Post starts, with one mutex guarding
 * the queue and both flags.
 */
#include "engine/java/ui_thread.h"

#include "engine/base/log.h"
#include "engine/java/journal.h"

namespace engine::java {

// Queued tasks still run before the join ends, as Run returns only once the queue is empty.
UiThread::~UiThread() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void UiThread::Post(int frame, std::function<void()> task) {
  {
    std::lock_guard lock(mu_);
    tasks_.emplace_back(frame, std::move(task));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

// busy_ covers the task already taken off the queue. A task must not call this, as it would wait
// for itself.
void UiThread::WaitIdle() {
  std::unique_lock lock(mu_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void UiThread::Run() {
  detail::CurrentTag().thread = "ui";
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping with nothing left
    auto [frame, task] = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    // Unlocked so that the task itself can call Post.
    lock.unlock();
    detail::CurrentTag().frame = frame;
    try {
      task();
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in a runnable on the UI thread");
    }
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace engine::java
