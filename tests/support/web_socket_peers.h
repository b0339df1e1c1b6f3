// Plain-socket peers on 127.0.0.1 for web tests, where a real server would hide what a client did:
//   RefusingPort  a port that refuses connections (bound, never listening) for as long as it lives
//   RawHttpPeer   takes one connection, keeps the request exactly as it came (head and body),
//                 sends its reply bytes (by default "200 OK" with an empty body) and closes
#pragma once

#include <string>
#include <string_view>
#include <thread>

namespace tabla::testing {

class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path) const;

 private:
  int fd_;
  int port_ = 0;
};

class RawHttpPeer {
 public:
  static constexpr std::string_view kOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  explicit RawHttpPeer(std::string reply = std::string(kOk));
  ~RawHttpPeer();
  RawHttpPeer(const RawHttpPeer&) = delete;
  RawHttpPeer& operator=(const RawHttpPeer&) = delete;

  std::string Url(std::string_view path) const;
  // What came in; waits for the exchange to end (a read gives up after 5 s of silence).
  const std::string& Received();

 private:
  void Serve();

  int fd_;
  int port_ = 0;
  std::string reply_;
  std::string received_;
  std::thread thread_;
};

}  // namespace tabla::testing
