// FastList<T>: a growable list whose instances are recycled through a per-type pool, so the voice
// path reuses the same backing arrays from frame to frame and recording to recording.
//
// Lists are obtained as FastList<T>::Pooled, a handle that gives the list back to the pool exactly
// once, when it goes (cleared, keeping its capacity); the pool is first in, first out, and locked, so
// handles may be obtained and dropped on any thread. A list itself is not thread-safe.
//
// Capacity starts at 128 and grows by whole steps of 128: EnsureCapacity(n) below the capacity does
// nothing, else the capacity becomes (n / 128) * 128 + 128 (129 gives 256, 256 gives 384). It never
// shrinks. Clear() keeps the old values in the backing array for plain value types and resets the
// slots of types that own memory. Out-of-range indices throw std::out_of_range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace tabla::voice {

template <class T>
class FastList {
 public:
  static constexpr size_t DEFAULT_CAPACITY = 128;

  struct Releaser {
    void operator()(FastList* list) const { FastList::Release(list); }
  };
  using Pooled = std::unique_ptr<FastList, Releaser>;

  // The oldest released list of the pool, or a new one.
  static Pooled Obtain() {
    std::unique_ptr<FastList> list;
    {
      std::lock_guard lock(pool_mu_);
      if (!pool_.empty()) {
        list = std::move(pool_.front());
        pool_.pop_front();
      }
    }
    if (!list) list.reset(new FastList());
    return Pooled(list.release());
  }
  static Pooled Obtain(size_t capacity) {
    Pooled list = Obtain();
    list->EnsureCapacity(capacity);
    return list;
  }
  // Empties the pool and frees its lists.
  static void ClearPool() {
    std::deque<std::unique_ptr<FastList>> gone;
    std::lock_guard lock(pool_mu_);
    gone.swap(pool_);
  }
  static size_t PoolSize() {
    std::lock_guard lock(pool_mu_);
    return pool_.size();
  }

  size_t Count() const { return count_; }
  size_t Capacity() const { return items_.size(); }
  // The backing array: Capacity() slots, the first Count() in use.
  const T* Items() const { return items_.data(); }
  T* Items() { return items_.data(); }
  std::span<const T> View() const { return {items_.data(), count_}; }

  void EnsureCapacity(size_t n) {
    if (items_.size() >= n) return;
    items_.resize(n / DEFAULT_CAPACITY * DEFAULT_CAPACITY + DEFAULT_CAPACITY);
  }

  T& operator[](std::ptrdiff_t index) { return items_[Checked(index)]; }
  const T& operator[](std::ptrdiff_t index) const { return items_[Checked(index)]; }

  void Add(T item) {
    EnsureCapacity(count_ + 1);
    items_[count_++] = std::move(item);
  }
  void AddRange(std::span<const T> items) {
    EnsureCapacity(count_ + items.size());
    std::copy(items.begin(), items.end(), items_.begin() + static_cast<std::ptrdiff_t>(count_));
    count_ += items.size();
  }

  // Removes `length` elements from `index` on, moving the tail down.
  void RemoveRange(std::ptrdiff_t index, std::ptrdiff_t length) {
    if (index < 0 || length < 0 || static_cast<size_t>(index + length) > count_)
      throw std::out_of_range("FastList.RemoveRange: the range is outside the list");
    const auto first = items_.begin() + index;
    std::move(first + length, items_.begin() + static_cast<std::ptrdiff_t>(count_), first);
    const size_t old = count_;
    count_ -= static_cast<size_t>(length);
    ResetSlots(count_, old);
  }

  void Clear() {
    ResetSlots(0, count_);
    count_ = 0;
  }

  std::vector<T> ToArray() const { return std::vector<T>(items_.begin(), items_.begin() + count_); }

 private:
  FastList() : items_(DEFAULT_CAPACITY) {}

  static void Release(FastList* list) {
    std::unique_ptr<FastList> owned(list);
    owned->Clear();
    std::lock_guard lock(pool_mu_);
    pool_.push_back(std::move(owned));
  }

  size_t Checked(std::ptrdiff_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= count_)
      throw std::out_of_range("FastList: index " + std::to_string(index) + " is outside the list of " +
                              std::to_string(count_));
    return static_cast<size_t>(index);
  }

  void ResetSlots(size_t from, size_t to) {
    if constexpr (!std::is_trivially_copyable_v<T>)
      std::fill(items_.begin() + from, items_.begin() + to, T{});
  }

  std::vector<T> items_;
  size_t count_ = 0;

  static inline std::mutex pool_mu_;
  static inline std::deque<std::unique_ptr<FastList>> pool_;
};

}  // namespace tabla::voice
