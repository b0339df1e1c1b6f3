#include "net/tcp/tcp_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace tabla::tcp {
namespace {

std::string ErrorText(int err) {
  return std::system_category().message(err);
}

// Closes a descriptor that is still being connected unless it is handed on.
class PendingFd {
 public:
  explicit PendingFd(int fd) : fd_(fd) {}
  ~PendingFd() {
    if (fd_ >= 0) close(fd_);
  }
  PendingFd(const PendingFd&) = delete;
  PendingFd& operator=(const PendingFd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

struct AddrInfoDeleter {
  void operator()(addrinfo* ai) const { freeaddrinfo(ai); }
};

enum class Attempt { kConnected, kFailed, kCancelled };

// Waits for a non-blocking connect to finish or the token to fire.
Attempt AwaitConnect(int fd, const CancelToken& cancel, std::string* error) {
  for (;;) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {cancel.fd(), POLLIN, 0}};
    const int n = poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = ErrorText(errno);
      return Attempt::kFailed;
    }
    if (fds[1].revents != 0 || cancel.cancelled()) return Attempt::kCancelled;
    if (fds[0].revents == 0) continue;
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err == 0) return Attempt::kConnected;
    *error = ErrorText(err);
    return Attempt::kFailed;
  }
}

Attempt TryAddress(const addrinfo& ai, const CancelToken& cancel, int* connected_fd, std::string* error) {
  PendingFd fd(socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol));
  if (fd.get() < 0) {
    *error = ErrorText(errno);
    return Attempt::kFailed;
  }
  Attempt attempt = Attempt::kConnected;
  if (connect(fd.get(), ai.ai_addr, ai.ai_addrlen) != 0) {
    if (errno != EINPROGRESS && errno != EINTR) {
      *error = ErrorText(errno);
      return Attempt::kFailed;
    }
    attempt = AwaitConnect(fd.get(), cancel, error);
  }
  if (attempt != Attempt::kConnected) return attempt;
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags < 0 || fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    *error = ErrorText(errno);
    return Attempt::kFailed;
  }
  *connected_fd = fd.release();
  return Attempt::kConnected;
}

}  // namespace

TcpSocket::~TcpSocket() {
  close(fd_);
}

void TcpSocket::Shutdown() {
  shutdown(fd_, SHUT_RDWR);
}

void TcpSocket::SetNoDelay(bool on) {
  const int flag = on ? 1 : 0;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag);
}

void TcpSocket::SetSendTimeout(int milliseconds) {
  send_timeout_ms_ = milliseconds > 0 ? milliseconds : 0;
  timeval tv{send_timeout_ms_ / 1000, (send_timeout_ms_ % 1000) * 1000};
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

long TcpSocket::Read(char* buffer, size_t size) {
  for (;;) {
    const ssize_t n = recv(fd_, buffer, size, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) return -1;
  }
}

bool TcpSocket::Write(const char* data, size_t size, std::string* error) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = send(fd_, data + done, size - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      *error = "the write timed out after " + std::to_string(send_timeout_ms_) + " ms";
    } else {
      *error = n < 0 ? ErrorText(errno) : "the connection accepted no more data";
    }
    return false;
  }
  return true;
}

ConnectResult ConnectTcp(const std::string& host, int port, bool ipv6, const CancelToken& cancel) {
  ConnectResult result;
  if (port < 0 || port > 65535) {
    result.error = "port " + std::to_string(port) + " is out of range";
    return result;
  }
  addrinfo hints{};
  hints.ai_family = ipv6 ? AF_INET6 : AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
  if (rc != 0) {
    result.error = rc == EAI_SYSTEM ? ErrorText(errno) : gai_strerror(rc);
    return result;
  }
  for (const addrinfo* ai = list.get(); ai != nullptr; ai = ai->ai_next) {
    if (cancel.cancelled()) {
      result.cancelled = true;
      return result;
    }
    int fd = -1;
    switch (TryAddress(*ai, cancel, &fd, &result.error)) {
      case Attempt::kConnected:
        result.error.clear();
        result.socket = std::make_shared<TcpSocket>(fd);
        return result;
      case Attempt::kCancelled:
        result.cancelled = true;
        return result;
      case Attempt::kFailed:
        break;
    }
  }
  if (result.error.empty()) result.error = "no address to connect to";
  return result;
}

}  // namespace tabla::tcp
