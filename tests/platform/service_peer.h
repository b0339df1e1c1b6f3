// ServicePeer: the Python HTTP peer of the platform-service tests (peers/service_peer.py), started on
// 127.0.0.1 and killed at the end; Next() gives the requests it saw, one JSON record each.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tabla::testing {

class ServicePeer {
 public:
  ServicePeer() : process_({"python3", std::string(TABLA_SOURCE_DIR) + "/tests/platform/peers/service_peer.py"}) {}
  int port() const { return process_.Number("http"); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port()) + path; }
  // The next request record; null when none came within `limit`.
  nlohmann::json Next(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::string line = process_.ReadLine(limit);
    if (line.empty()) return nullptr;
    return nlohmann::json::parse(line);
  }

 private:
  ChildProcess process_;
};

// A port on 127.0.0.1 that refuses connections (bound, then closed).
inline int RefusingPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  return ntohs(a.sin_port);
}

}  // namespace tabla::testing
