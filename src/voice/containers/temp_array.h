// TempArray<T>: a pool of scratch arrays kept by their exact length. Obtain(n) gives the oldest array
// of length n given back, with whatever its last user left in it, or a new zero-filled one; the lease
// gives it back when it goes. Main thread only (no lock).
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tabla::voice {

template <class T>
class TempArray {
 public:
  class Lease {
   public:
    Lease(Lease&& other) noexcept
        : array_(std::move(other.array_)), held_(std::exchange(other.held_, false)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (held_) Pool()[array_.size()].push_back(std::move(array_));
    }
    T* data() { return array_.data(); }
    size_t size() const { return array_.size(); }
    T& operator[](size_t i) { return array_[i]; }
    std::span<T> span() { return array_; }

   private:
    friend class TempArray;
    explicit Lease(std::vector<T> array) : array_(std::move(array)) {}
    std::vector<T> array_;
    bool held_ = true;
  };

  static Lease Obtain(size_t length) {
    auto& queue = Pool()[length];
    if (queue.empty()) return Lease(std::vector<T>(length));
    Lease lease(std::move(queue.front()));
    queue.pop_front();
    return lease;
  }
  // Arrays of that length waiting in the pool.
  static size_t Pooled(size_t length) {
    auto it = Pool().find(length);
    return it == Pool().end() ? 0 : it->second.size();
  }

 private:
  static std::unordered_map<size_t, std::deque<std::vector<T>>>& Pool() {
    static std::unordered_map<size_t, std::deque<std::vector<T>>> pool;
    return pool;
  }
};

}  // namespace tabla::voice
