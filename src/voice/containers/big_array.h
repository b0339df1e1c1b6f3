// BigArray<T>: a growable array with a logical length below its capacity. Resize(n) sets the length;
// when the backing array is shorter it grows to 2 * n elements (contents kept); it never shrinks.
// Indices at or above the length throw std::out_of_range. Copies count elements.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tabla::voice {

template <class T>
class BigArray {
 public:
  BigArray(size_t capacity, size_t count) : items_(std::max(capacity, count)), count_(count) {}

  size_t Length() const { return count_; }
  // The backing array itself.
  std::vector<T>& Items() { return items_; }
  const std::vector<T>& Items() const { return items_; }
  std::span<const T> View() const { return {items_.data(), count_}; }
  std::span<T> View() { return {items_.data(), count_}; }

  T& operator[](size_t index) { return items_[Checked(index)]; }
  const T& operator[](size_t index) const { return items_[Checked(index)]; }

  void Resize(size_t new_size) {
    count_ = new_size;
    if (items_.size() < new_size) items_.resize(2 * new_size);
  }

  // count elements from start_index on into destination at dest_index.
  void CopyTo(size_t start_index, std::span<T> destination, size_t dest_index, size_t count) const {
    if (start_index + count > items_.size() || dest_index + count > destination.size())
      throw std::out_of_range("BigArray.CopyTo: the range is outside an array");
    std::copy_n(items_.begin() + static_cast<std::ptrdiff_t>(start_index), count,
                destination.begin() + static_cast<std::ptrdiff_t>(dest_index));
  }
  void CopyFrom(std::span<const T> source, size_t source_index, size_t dest_index, size_t count) {
    if (source_index + count > source.size() || dest_index + count > items_.size())
      throw std::out_of_range("BigArray.CopyFrom: the range is outside an array");
    std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(source_index), count,
                items_.begin() + static_cast<std::ptrdiff_t>(dest_index));
  }

 private:
  size_t Checked(size_t index) const {
    if (index >= count_)
      throw std::out_of_range("BigArray: index " + std::to_string(index) + " is at or past the length " +
                              std::to_string(count_));
    return index;
  }

  std::vector<T> items_;
  size_t count_;
};

}  // namespace tabla::voice
