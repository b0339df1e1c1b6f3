// MemoryStream: a NetworkStream over scripted read chunks, recording what is written.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "net/tcp/network_stream.h"

namespace tabla::testing {

class MemoryStream final : public tcp::NetworkStream {
 public:
  // Each chunk is what one read returns at most; after the last chunk reads end the stream, or
  // fail when `fail_at_end`.
  // Empty chunks are left out: a read returns nothing only at the end.
  explicit MemoryStream(std::vector<std::string> chunks = {}, bool fail_at_end = false)
      : fail_at_end_(fail_at_end) {
    for (auto& c : chunks) {
      if (!c.empty()) chunks_.push_back(std::move(c));
    }
  }

  long Read(char* buffer, size_t size) override {
    if (chunks_.empty()) return fail_at_end_ ? -1 : 0;
    std::string& front = chunks_.front();
    const size_t n = std::min(size, front.size());
    std::memcpy(buffer, front.data(), n);
    front.erase(0, n);
    if (front.empty()) chunks_.pop_front();
    return static_cast<long>(n);
  }
  bool Write(const char* data, size_t size, std::string* error) override {
    std::lock_guard lock(mu_);
    if (fail_writes_) {
      *error = "scripted write failure";
      return false;
    }
    writes_.emplace_back(data, size);
    return true;
  }
  void Close() override {
    std::lock_guard lock(mu_);
    closed_ = true;
  }

  void FailWrites() {
    std::lock_guard lock(mu_);
    fail_writes_ = true;
  }
  std::vector<std::string> writes() const {
    std::lock_guard lock(mu_);
    return writes_;
  }
  bool closed() const {
    std::lock_guard lock(mu_);
    return closed_;
  }

 private:
  std::deque<std::string> chunks_;
  bool fail_at_end_;
  mutable std::mutex mu_;
  std::vector<std::string> writes_;
  bool fail_writes_ = false;
  bool closed_ = false;
};

}  // namespace tabla::testing
