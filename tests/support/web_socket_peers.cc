/*
 * Opens loopback sockets on ports the system picks and, for the replying peer, serves a single
 * connection on a background thread. That thread fills received_ without a lock, so the reader
 * joins it first. The destructor shuts the listening socket down before it joins, and closes it
 * last.
 */
#include "support/web_socket_peers.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace tabla::testing {
namespace {

// Binds a TCP socket to a free port on 127.0.0.1, listening when asked; returns the port.
int BindLoopback(int fd, bool listening) {
  // The port stays zero, so bind picks a free one and getsockname reads it back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || (listening && listen(fd, 1) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot bind a port on 127.0.0.1");
  return ntohs(addr.sin_port);
}

std::string LoopbackUrl(int port, std::string_view path) {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

}  // namespace

RefusingPort::RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  port_ = BindLoopback(fd_, false);
}

RefusingPort::~RefusingPort() {
  close(fd_);
}

std::string RefusingPort::Url(std::string_view path) const {
  return LoopbackUrl(port_, path);
}

RawHttpPeer::RawHttpPeer(std::string reply) : fd_(socket(AF_INET, SOCK_STREAM, 0)), reply_(std::move(reply)) {
  port_ = BindLoopback(fd_, true);
  // The socket already listens here, so a client can connect before the thread reaches accept.
  thread_ = std::thread([this] { Serve(); });
}

RawHttpPeer::~RawHttpPeer() {
  shutdown(fd_, SHUT_RDWR);  // ends a pending accept
  if (thread_.joinable()) thread_.join();
  close(fd_);
}

std::string RawHttpPeer::Url(std::string_view path) const {
  return LoopbackUrl(port_, path);
}

const std::string& RawHttpPeer::Received() {
  // Some client has to connect, since the join waits for accept to return.
  if (thread_.joinable()) thread_.join();
  return received_;
}

void RawHttpPeer::Serve() {
  int client = accept(fd_, nullptr, nullptr);
  if (client < 0) return;
  timeval limit{5, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char buf[4096];
  size_t wanted = std::string::npos;
  while (wanted == std::string::npos || received_.size() < wanted) {
    ssize_t n = recv(client, buf, sizeof buf, 0);
    if (n <= 0) break;
    received_.append(buf, static_cast<size_t>(n));
    size_t head_end = received_.find("\r\n\r\n");
    if (wanted == std::string::npos && head_end != std::string::npos) {
      size_t length_at = received_.find("Content-Length: ");
      // A missing header gives npos, which is not below head_end, so the length is 0.
      size_t length = length_at < head_end ? std::stoul(received_.substr(length_at + 16)) : 0;
      // With the blank line found at 100 and a Content-Length of 20, reading goes on until 100 + 4
      // + 20 = 124 bytes are in.
      wanted = head_end + 4 + length;
    }
  }
  // MSG_NOSIGNAL turns a client that has gone away into an error return instead of a SIGPIPE.
  if (!reply_.empty()) send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
  close(client);
}

}  // namespace tabla::testing
