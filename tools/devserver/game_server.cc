/*
 * Runs a loopback TCP server that greets each connection and then echoes its frames, with one
 * thread per connection. Start() binds the socket and starts the accept thread, which wraps each
 * accepted socket in a Session and runs Serve() on it: Greet() first, then either Echo() or a wait
 * for End(). The accept thread, Stop() and sessions() share sessions_ under mu_, while each
 * Session guards its own stop and closed flags with its own mutex. A session thread marks itself
 * finished as its last step, and the accept thread or Stop() then joins it.
 */
#include "game_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "net/tcp/aes_ecb.h"
#include "net/tcp/little_endian.h"

namespace tabla::devserver {
namespace {

// Bounds the length field Echo() accepts. That field counts 10 header bytes plus the body, so a
// body has at most 65526 bytes. The same number in send_lengths makes Greet() send a whole frame.
constexpr std::int32_t kMaxContent = 65536;
constexpr int kBurstCommand = 2;
constexpr int kLargeFrameCommand = 3;

// The length field leaves out its own 4 bytes: a 4-byte body gives length 14 and 18 bytes on the
// wire. The last two of the 14 header bytes keep their initial zeros, which are the error code.
std::string Frame(std::uint16_t cmd, std::int32_t index, std::int16_t mark, std::string_view body) {
  std::string f(14, '\0');
  tcp::WriteInt32(f.data(), static_cast<std::int32_t>(body.size() + 10));
  tcp::WriteUInt16(f.data() + 4, cmd);
  tcp::WriteInt32(f.data() + 6, index);
  tcp::WriteInt16(f.data() + 10, mark);
  return f.append(body);
}

std::string LengthOnly(std::int32_t length) {
  std::string f(4, '\0');
  tcp::WriteInt32(f.data(), length);
  return f;
}

}  // namespace

// The length changes with i, so frame boundaries fall at uneven places in a burst: 1 gives "11", 4
// gives "44444" and 5 gives "5".
std::string BurstBody(int i) {
  std::string out;
  for (int k = 0; k < i % 5 + 1; ++k) out += std::to_string(i);
  return out;
}

// Held by shared_ptr, both in sessions_ and in its own thread's closure. The thread must be joined
// before the Session is destroyed, because destroying a joinable std::thread terminates the
// process.
struct GameServer::Session {
  explicit Session(int f) : fd(f) {}
  ~Session() { Close(); }
  const int fd;
  std::unique_ptr<tcp::AesEcb> cipher;  // keyed once, for the whole connection
  std::thread thread;
  std::atomic<bool> finished{false};
  std::mutex mu;
  std::condition_variable stopped;
  bool stop = false;
  bool closed = false;

  // Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
  // peer into a false return instead of a SIGPIPE.
  bool WriteAll(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // Also false when the peer closes partway through, so a partly filled buffer is not reported as
  // success.
  bool ReadAll(char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
      const ssize_t n = recv(fd, out + done, size - done, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // Wakes the session's thread: a held connection stops waiting, a blocked read returns.
  void End() {
    std::lock_guard lock(mu);
    stop = true;
    stopped.notify_all();
    // Unlike close, shutdown wakes a thread blocked on the socket and keeps the descriptor number
    // taken until Close().
    if (!closed) shutdown(fd, SHUT_RDWR);
  }
  // Closes the descriptor once; End() never touches it afterwards (the number may be reused).
  void Close() {
    std::lock_guard lock(mu);
    if (closed) return;
    closed = true;
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }
};

GameServer::GameServer(GameServerOptions options) : options_(std::move(options)) {}

GameServer::~GameServer() {
  Stop();
}

void GameServer::Start() {
  if (!options_.key.empty()) tcp::AesEcb check(options_.key);  // a bad key fails here, not per session
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("devserver: socket failed");
  const int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (options_.stop_reading && options_.receive_buffer > 0) {
    // Accepted sockets inherit it, and it must be set before the handshake to take effect.
    setsockopt(listen_fd_, SOL_SOCKET, SO_RCVBUF, &options_.receive_buffer, sizeof options_.receive_buffer);
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_fd_, 64) != 0) {
    close(listen_fd_);
    listen_fd_ = -1;
    throw std::runtime_error("devserver: cannot listen on 127.0.0.1:" + std::to_string(options_.port));
  }
  // With port 0 the system picks the port, so the real one is read back for port().
  socklen_t len = sizeof addr;
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

void GameServer::Stop() {
  // Only the first call does the work, so the destructor can follow an explicit Stop().
  if (stopping_.exchange(true)) return;
  // The accept thread goes first: once it is joined no session can be added, and nothing polls the
  // listening descriptor when it is closed.
  if (accept_thread_.joinable()) accept_thread_.join();
  if (listen_fd_ >= 0) close(listen_fd_);
  std::vector<std::shared_ptr<Session>> sessions;
  {
    std::lock_guard lock(mu_);
    sessions.swap(sessions_);
  }
  // All sessions are told to end before the first join, so their shutdowns overlap instead of
  // adding up.
  for (auto& s : sessions) s->End();
  for (auto& s : sessions)
    if (s->thread.joinable()) s->thread.join();
}

size_t GameServer::sessions() const {
  std::lock_guard lock(mu_);
  return sessions_.size();
}

// Moves finished sessions out under mu_ but joins them after releasing it, so sessions() is not
// held up by a join.
void GameServer::JoinFinished() {
  std::vector<std::shared_ptr<Session>> finished;
  {
    std::lock_guard lock(mu_);
    auto done = std::stable_partition(sessions_.begin(), sessions_.end(),
                                      [](const auto& s) { return !s->finished.load(); });
    finished.assign(std::make_move_iterator(done), std::make_move_iterator(sessions_.end()));
    sessions_.erase(done, sessions_.end());
  }
  for (auto& s : finished) s->thread.join();
}

void GameServer::AcceptLoop() {
  while (!stopping_.load()) {
    JoinFinished();
    pollfd p{listen_fd_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Repeated because sessions may have ended during the poll, and they would still count against
    // max_connections.
    JoinFinished();
    auto session = std::make_shared<Session>(fd);
    // Declared after session, so on either continue below the lock is released before the Session
    // is destroyed.
    std::lock_guard lock(mu_);
    if (static_cast<int>(sessions_.size()) >= options_.max_connections) continue;  // closed by ~Session
    try {
      session->thread = std::thread([this, session] { Serve(session); });
    } catch (const std::system_error& e) {
      std::fprintf(stderr, "devserver: refusing a connection: %s\n", e.what());
      continue;
    }
    sessions_.push_back(std::move(session));
  }
}

void GameServer::Serve(std::shared_ptr<Session> session) {
  const int one = 1;
  // Without Nagle's delay, small writes such as the chunks of a burst are not held back to be
  // merged.
  setsockopt(session->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  Greet(*session);
  if (options_.stop_reading) {
    std::unique_lock lock(session->mu);
    // The predicate covers an End() that came before this wait, whose notification would otherwise
    // be lost.
    session->stopped.wait(lock, [&] { return session->stop; });
  } else {
    Echo(*session);
  }
  // Closing here ends the stream for the client at once, though the Session stays in sessions_
  // until it is joined. The finished flag comes last because it invites that join.
  session->Close();
  session->finished = true;
}

void GameServer::Greet(Session& session) {
  if (!options_.key.empty()) {
    session.cipher = std::make_unique<tcp::AesEcb>(options_.key);
    session.WriteAll(Frame(static_cast<std::uint16_t>(options_.key_command), 0, 0, options_.key));
  }
  for (std::int32_t length : options_.send_lengths) {
    if (length == kMaxContent) {
      session.WriteAll(Frame(kLargeFrameCommand, 0, 0, std::string(kMaxContent - 10, 'x')));
    } else {
      session.WriteAll(LengthOnly(length));
    }
  }
  if (options_.burst > 0) {
    std::string burst;
    for (int i = 1; i <= options_.burst; ++i) burst += Frame(kBurstCommand, i, 0, BurstBody(i));
    // Chunks ignore frame boundaries. Frames 1 and 2 take 16 and 17 bytes, so a burst of 2 with
    // chunk 10 goes out as 10, 10, 10 and 3 bytes.
    const size_t step = options_.chunk > 0 ? static_cast<size_t>(options_.chunk) : burst.size();
    for (size_t at = 0; at < burst.size(); at += step) {
      if (!session.WriteAll(std::string_view(burst).substr(at, step))) return;
    }
  }
}

void GameServer::Echo(Session& session) {
  std::string content;
  // With close_after 0 the loop body never runs, and the connection closes right after the
  // greeting.
  for (long frames = 0; options_.close_after < 0 || frames < options_.close_after; ++frames) {
    char header[4];
    if (!session.ReadAll(header, 4)) return;
    const std::int32_t size = tcp::ReadInt32(header);
    // Checked before the resize, as a negative length would become a huge size_t. Exactly 10 is a
    // frame with an empty body.
    if (size < 10 || size > kMaxContent) return;
    content.resize(static_cast<size_t>(size));
    if (!session.ReadAll(content.data(), content.size())) return;
    // content starts after the length field, so the mark is at 6 here but at 10 in Frame(). An
    // empty body is treated as plain even when marked, and its reply carries mark 0.
    const bool encrypted = (content[6] & 1) != 0 && size > 10;
    std::string body = content.substr(10);
    try {
      if (encrypted) {
        if (!session.cipher) throw tcp::CipherError("an encrypted frame before any key");
        const std::string plain = session.cipher->Decrypt(body);
        // EncryptAppend adds to the string, so the request's ciphertext has to be cleared first.
        body.clear();
        session.cipher->EncryptAppend(plain, &body);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "devserver: closing a connection: %s\n", e.what());
      return;
    }
    const auto cmd = tcp::ReadUInt16(content.data());
    const auto index = tcp::ReadInt32(content.data() + 2);
    if (!session.WriteAll(Frame(cmd, index, encrypted ? 1 : 0, body))) return;
    ++echoed_;
  }
}

}  // namespace tabla::devserver
