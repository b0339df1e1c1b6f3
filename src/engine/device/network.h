// The device's network facilities below reachability (device.h): blocking name resolution and the
// asynchronous ICMP echo ping.
//
// Dns::Resolve asks getaddrinfo, on the calling thread, for every address of a name (or a numeric
// address), in the resolver's order. Failures carry a socket-style code: 11001 host not found, 11002
// try again, 11003 no recovery, 11004 no data. An empty name fails as not found without a query.
//
// Ping sends one ICMP echo request to a numeric IPv4 or IPv6 address on a thread of its own, over an
// unprivileged ICMP socket or, where that is refused, a raw one. An answered echo is done with its
// round trip in whole milliseconds rounded up (at least 1). With neither socket kind, or an address
// that is not numeric, it never completes and logs one error line; an unanswered echo never
// completes either. The destructor stops the thread. Tests replace the network with
// Ping::Simulate, which answers every ping at once (a time) or never (nullopt).
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct DnsAddress {
  int family = 0;          // AF_INET or AF_INET6
  unsigned char bytes[16]{};  // 4 used for IPv4
};

struct DnsResult {
  std::vector<DnsAddress> addresses;
  int error_code = 0;  // 0: resolved
  std::string error_message;
};

class Dns {
 public:
  static DnsResult Resolve(const std::string& host);
};

class Ping {
 public:
  explicit Ping(std::string address);
  ~Ping();
  Ping(const Ping&) = delete;
  Ping& operator=(const Ping&) = delete;

  const std::string& ip() const { return address_; }
  bool isDone() const { return done_.load(); }
  // The round trip in milliseconds once done; -1 before.
  int time() const { return isDone() ? time_ms_.load() : -1; }

  // nullptr: the real network again.
  using Simulator = std::function<std::optional<int>(const std::string& address)>;
  static void Simulate(Simulator simulator);

 private:
  void Run(int socket_fd, int family, bool raw, std::vector<unsigned char> target);

  std::string address_;
  std::atomic<bool> done_{false};
  std::atomic<int> time_ms_{-1};
  int stop_fd_ = -1;
  std::thread thread_;
};

}  // namespace engine
