// SafeQueue<T>: a first-in first-out queue in which every operation holds one lock.
// TryDequeueAll takes the whole backlog, in queue order, under a single lock.
#pragma once

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace tabla::tcp {

template <class T>
class SafeQueue {
 public:
  size_t Count() const {
    std::lock_guard lock(mu_);
    return items_.size();
  }

  void Enqueue(T item) {
    std::lock_guard lock(mu_);
    items_.push_back(std::move(item));
  }

  bool TryDequeue(T& item) {
    std::lock_guard lock(mu_);
    if (items_.empty()) return false;
    item = std::move(items_.front());
    items_.pop_front();
    return true;
  }

  // Replaces `items` by every queued item; true when at least one was taken.
  bool TryDequeueAll(std::vector<T>& items) {
    std::lock_guard lock(mu_);
    items.assign(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
    items_.clear();
    return !items.empty();
  }

  void Clear() {
    std::lock_guard lock(mu_);
    items_.clear();
  }

 private:
  mutable std::mutex mu_;
  std::deque<T> items_;
};

}  // namespace tabla::tcp
