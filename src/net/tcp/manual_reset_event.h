// ManualResetEvent: a flag that threads wait on; it stays set until reset.
#pragma once

#include <condition_variable>
#include <mutex>

namespace tabla::tcp {

class ManualResetEvent {
 public:
  void Set() {
    {
      std::lock_guard lock(mu_);
      set_ = true;
    }
    cv_.notify_all();
  }
  void Reset() {
    std::lock_guard lock(mu_);
    set_ = false;
  }
  void Wait() {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [this] { return set_; });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool set_ = false;
};

}  // namespace tabla::tcp
