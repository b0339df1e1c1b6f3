// TcpSocket: the sole owner of one connected TCP socket descriptor, closed once when the object
// goes, so no thread can ever use a descriptor number that was closed and reused. Shutdown() ends
// both directions at once and wakes every read and write blocked on the socket, from any thread.
//
// ConnectTcp resolves `host` (an address or a name) and tries each address with a non-blocking
// connect that a CancelToken interrupts; no descriptor outlives a failed or cancelled attempt.
// Writes never raise SIGPIPE.
#pragma once

#include <memory>
#include <string>

#include "net/tcp/cancel_token.h"

namespace tabla::tcp {

class TcpSocket {
 public:
  explicit TcpSocket(int fd) : fd_(fd) {}
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  void Shutdown();
  void SetNoDelay(bool on);
  // Writes blocked longer than this fail (milliseconds; 0 waits for ever).
  void SetSendTimeout(int milliseconds);
  long Read(char* buffer, size_t size);
  bool Write(const char* data, size_t size, std::string* error);

 private:
  const int fd_;
  int send_timeout_ms_ = 0;
};

struct ConnectResult {
  std::shared_ptr<TcpSocket> socket;  // set on success
  bool cancelled = false;
  std::string error;  // why it failed, when neither
};

// `ipv6` limits the resolution to IPv6; otherwise any family, in the resolver's order.
ConnectResult ConnectTcp(const std::string& host, int port, bool ipv6, const CancelToken& cancel);

}  // namespace tabla::tcp
