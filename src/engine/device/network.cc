/*
 * Resolves names through getaddrinfo and times one ICMP echo per Ping object. The Ping constructor
 * either takes its answer from the installed simulator or opens a socket and hands it to a thread
 * that executes Run. That thread reports through the two atomics, which isDone and time read from
 * other threads. An eventfd lets the destructor wake the thread out of poll, so destroying a Ping
 * need not wait for the reply or the time limit.
 */
#include "engine/device/network.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr int kHostNotFound = 11001, kTryAgain = 11002, kNoRecovery = 11003, kNoData = 11004;
constexpr std::uint16_t kEchoId = 0x7ab1;
// Bounds the life of the thread when no reply comes; the Ping then simply stays not done.
constexpr auto kGiveUp = std::chrono::seconds(10);

std::mutex& SimulatorMutex() {
  static std::mutex mu;
  return mu;
}

Ping::Simulator& CurrentSimulator() {
  static Ping::Simulator simulator;
  return simulator;
}

// Folds the resolver's codes into four. Codes without a case of their own, EAI_NONAME among them,
// become host not found.
void GaiError(int code, DnsResult* out) {
  switch (code) {
    case EAI_AGAIN:
      out->error_code = kTryAgain;
      out->error_message = "A temporary failure in name resolution; try again";
      break;
    case EAI_FAIL:
      out->error_code = kNoRecovery;
      out->error_message = "A non-recoverable failure in name resolution";
      break;
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
      out->error_code = kNoData;
      out->error_message = "The name is known but has no address";
      break;
    default:
      out->error_code = kHostNotFound;
      out->error_message = "No such host is known";
      break;
  }
}

// The Internet checksum: the complement of the sum of big-endian 16-bit words, with carries folded
// back in. The bytes 08 00 00 00 7A B1 00 01 sum to 0x82B2 and give 0x7D4D.
std::uint16_t Checksum(const unsigned char* data, size_t size) {
  std::uint32_t sum = 0;
  for (size_t i = 0; i + 1 < size; i += 2) sum += (data[i] << 8) | data[i + 1];
  if (size % 2) sum += data[size - 1] << 8;
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

// Opens an ICMP socket for the family: unprivileged first, then raw. -1 when neither is allowed.
int OpenIcmpSocket(int family, bool* raw) {
  const int protocol = family == AF_INET ? static_cast<int>(IPPROTO_ICMP) : static_cast<int>(IPPROTO_ICMPV6);
  int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, protocol);
  *raw = false;
  if (fd < 0) {
    fd = socket(family, SOCK_RAW | SOCK_CLOEXEC, protocol);
    *raw = true;
  }
  return fd;
}

}  // namespace

DnsResult Dns::Resolve(const std::string& host) {
  DnsResult result;
  // c_str() would end at an embedded NUL and look up a shorter, different name, so such a host is
  // refused here.
  if (host.empty() || host.find('\0') != std::string::npos) {
    GaiError(EAI_NONAME, &result);
    return result;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Naming one socket type keeps getaddrinfo from listing the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    GaiError(rc, &result);
    return result;
  }
  for (addrinfo* a = list; a; a = a->ai_next) {
    DnsAddress address;
    address.family = a->ai_family;
    if (a->ai_family == AF_INET) {
      std::memcpy(address.bytes, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, 4);
    } else if (a->ai_family == AF_INET6) {
      std::memcpy(address.bytes, &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr, 16);
    } else {
      continue;
    }
    result.addresses.push_back(address);
  }
  freeaddrinfo(list);
  return result;
}

void Ping::Simulate(Simulator simulator) {
  std::lock_guard lock(SimulatorMutex());
  CurrentSimulator() = std::move(simulator);
}

Ping::Ping(std::string address) : address_(std::move(address)) {
  {
    std::lock_guard lock(SimulatorMutex());
    if (CurrentSimulator()) {
      // Called with the mutex held, so a simulator must not call Simulate or construct a Ping
      // itself. A nullopt leaves the ping never done, and no socket or thread is made in either
      // case.
      if (std::optional<int> ms = CurrentSimulator()(address_)) {
        time_ms_ = *ms;
        done_ = true;
      }
      return;
    }
  }
  // Sized for IPv6 so that inet_pton can write either family; an IPv4 address fills 4 bytes and
  // the rest is cut off.
  std::vector<unsigned char> target(16);
  int family = AF_INET;
  if (inet_pton(AF_INET, address_.c_str(), target.data()) == 1) {
    target.resize(4);
  } else if (inet_pton(AF_INET6, address_.c_str(), target.data()) == 1) {
    family = AF_INET6;
  } else {
    Log::Error(fmt::format("Ping: \"{}\" is not a numeric address", address_));
    return;
  }
  bool raw = false;
  int fd = OpenIcmpSocket(family, &raw);
  if (fd < 0) {
    Log::Error(fmt::format("Ping: no ICMP socket is allowed here ({})", std::strerror(errno)));
    return;
  }
  // Created before the thread starts, because Run polls it.
  stop_fd_ = eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread([this, fd, family, raw, target = std::move(target)]() mutable {
    // The thread owns the socket: whichever way Run returns, fd is closed right after it.
    Run(fd, family, raw, std::move(target));
    close(fd);
  });
}

Ping::~Ping() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    (void)!write(stop_fd_, &one, sizeof one);
    // The join must come before stop_fd_ is closed and the members go, since Run uses both. A
    // simulated or refused ping has no thread and skips this.
    thread_.join();
  }
  if (stop_fd_ >= 0) close(stop_fd_);
}

void Ping::Run(int fd, int family, bool raw, std::vector<unsigned char> target) {
  sockaddr_storage to{};
  socklen_t to_size;
  if (family == AF_INET) {
    auto* a = reinterpret_cast<sockaddr_in*>(&to);
    a->sin_family = AF_INET;
    std::memcpy(&a->sin_addr, target.data(), 4);
    to_size = sizeof(sockaddr_in);
  } else {
    auto* a = reinterpret_cast<sockaddr_in6*>(&to);
    a->sin6_family = AF_INET6;
    std::memcpy(&a->sin6_addr, target.data(), 16);
    to_size = sizeof(sockaddr_in6);
  }
  unsigned char packet[64] = {};
  packet[0] = family == AF_INET ? ICMP_ECHO : 128;
  packet[4] = kEchoId >> 8;
  packet[5] = kEchoId & 0xff;
  packet[7] = 1;  // sequence 1
  std::memcpy(packet + 8, "tabla ping", 10);
  if (family == AF_INET) {
    // Computed while bytes 2 and 3 are still zero, as the checksum requires; any other change to
    // the packet belongs above this line.
    std::uint16_t sum = Checksum(packet, sizeof packet);
    packet[2] = sum >> 8;
    packet[3] = sum & 0xff;
  }  // ICMPv6: the kernel fills the checksum in
  const auto start = std::chrono::steady_clock::now();
  if (sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), to_size) < 0) return;
  const unsigned char reply_type = family == AF_INET ? ICMP_ECHOREPLY : 129;
  for (;;) {
    // Measured from the send on every turn, so unrelated packets cannot stretch the limit.
    auto left = kGiveUp - (std::chrono::steady_clock::now() - start);
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    // The cast drops the fraction, and the 1 added makes up for it: with 0.4 ms left poll waits 1
    // ms instead of spinning on 0.
    int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
    if (poll(fds, 2, wait) <= 0 || (fds[1].revents & POLLIN)) return;
    unsigned char in[1500];
    sockaddr_storage from{};
    socklen_t from_size = sizeof from;
    ssize_t n = recvfrom(fd, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n <= 0) continue;
    const unsigned char* icmp = in;
    if (raw && family == AF_INET) {  // raw IPv4 sockets hand over the IP header too
      // The low four bits count 32-bit words: a first byte of 0x45 means 5 * 4 = 20 bytes to skip.
      size_t header = (in[0] & 0x0f) * 4u;
      if (static_cast<size_t>(n) < header + 8) continue;
      icmp += header;
      n -= static_cast<ssize_t>(header);
    }
    if (n < 8 || icmp[0] != reply_type) continue;
    // Unprivileged sockets choose the identifier themselves and keep other sockets' replies away.
    if (raw && ((icmp[4] << 8) | icmp[5]) != kEchoId) continue;
    if (((icmp[6] << 8) | icmp[7]) != 1) continue;
    auto elapsed = std::chrono::steady_clock::now() - start;
    double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    // Stored before done_, so a reader that sees done_ true also finds the time. A trip of 0.3 ms
    // gives 1, one of 12.1 ms gives 13.
    time_ms_ = std::max(1, static_cast<int>(std::ceil(ms)));
    done_ = true;
    return;
  }
}

}  // namespace engine
