// CancelToken: a stop flag with a wake-up descriptor, so that a thread blocked in poll() on a socket
// can be woken and told to give up. Cancel() is safe from any thread, any number of times.
#pragma once

#include <atomic>

namespace tabla::tcp {

class CancelToken {
 public:
  CancelToken();
  ~CancelToken();
  CancelToken(const CancelToken&) = delete;
  CancelToken& operator=(const CancelToken&) = delete;

  void Cancel();
  bool cancelled() const { return cancelled_.load(); }
  // Readable once cancelled; poll it beside the socket.
  int fd() const { return fd_; }

 private:
  std::atomic<bool> cancelled_{false};
  int fd_ = -1;
};

}  // namespace tabla::tcp
