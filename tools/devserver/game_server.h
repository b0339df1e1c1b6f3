// GameServer: a small game server for the demo and the tests, speaking the packet format on
// 127.0.0.1. Each frame it reads it answers with the same command id and index id, error code 0 and
// the same body, encrypted again when the request's body was (mark bit 0).
//
// On each new connection, before echoing, in this order:
//   key          a plain packet (command id key_command, index id 0) whose body is the key text; the
//                server decrypts marked bodies with it from then on
//   send_lengths for each value L a frame with length field L: 65536 a whole frame (command id 3,
//                body of 65526 bytes 'x'), 0 only the field, anything else only the field
//   burst        frames i = 1..burst (command id 2, index id i, body: the decimal text of i repeated
//                i % 5 + 1 times), all in one write, or in writes of `chunk` bytes when chunk > 0
// Then: with stop_reading it never reads (its receive buffer shrunk to receive_buffer bytes when
// above 0) and holds the connection until stopped; otherwise it echoes, closing the connection after
// close_after frames when that is 0 or more. A frame it cannot read or decrypt closes the connection.
//
// At most max_connections at once (more are closed at once). A session that ends closes its socket at
// once; the accept thread joins finished sessions as it goes, so a long run holds only live ones.
// Stop() (also by the destructor) ends every connection and joins every thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tabla::devserver {

struct GameServerOptions {
  int port = 0;  // 0: any free port
  std::string key;
  int key_command = 1;
  int close_after = -1;
  std::vector<std::int32_t> send_lengths;
  int burst = 0;
  int chunk = 0;
  bool stop_reading = false;
  int receive_buffer = 0;
  int max_connections = 64;
};

class GameServer {
 public:
  explicit GameServer(GameServerOptions options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds 127.0.0.1 and starts accepting; throws std::runtime_error when it cannot listen or the key
  // is not 16, 24 or 32 bytes.
  void Start();
  void Stop();
  int port() const { return port_; }
  // Frames echoed so far, over all connections.
  long echoed() const { return echoed_.load(); }
  // Sessions whose thread has not been joined yet.
  size_t sessions() const;

 private:
  struct Session;
  void AcceptLoop();
  void Serve(std::shared_ptr<Session> session);
  void Greet(Session& session);
  void Echo(Session& session);
  void JoinFinished();

  const GameServerOptions options_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<long> echoed_{0};
  std::thread accept_thread_;
  mutable std::mutex mu_;
  std::vector<std::shared_ptr<Session>> sessions_;
};

// The content of burst frame i, as the server sends it.
std::string BurstBody(int i);

}  // namespace tabla::devserver
