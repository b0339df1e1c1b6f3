#include "net/tcp/client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/base/logger.h"
#include "engine/base/log.h"
#include "net/tcp/cancel_token.h"
#include "net/tcp/tcp_socket.h"

namespace tabla::tcp {
namespace {

// Trivially destructible: readable at any point of the process's exit.
std::atomic<int> running_threads{0};

struct Closable {
  virtual ~Closable() = default;
  virtual void Close() = 0;
};

// The connection threads of the process. At exit, before the log (made before it) is torn down,
// every connection still open is closed and its threads are waited for (at most 2 s: a thread stuck
// in a name lookup ends silently once it returns, its connect being cancelled). Never destroyed, so
// a thread that ends later still finds it.
class ConnectionThreads {
 public:
  static ConnectionThreads& Get() {
    static ConnectionThreads* threads = new ConnectionThreads;
    return *threads;
  }

  // Runs `body` on a detached thread, counted until it ends; `owner` is closed at exit.
  template <class F>
  void Start(std::weak_ptr<Closable> owner, F body) {
    {
      std::lock_guard lock(mu_);
      std::erase_if(owners_, [](const auto& w) { return w.expired(); });
      owners_.push_back(std::move(owner));
    }
    ++running_threads;
    try {
      std::thread([this, body = std::move(body)]() mutable {
        body();
        std::lock_guard lock(mu_);
        --running_threads;
        ended_.notify_all();
      }).detach();
    } catch (...) {
      --running_threads;
      throw;
    }
  }

 private:
  ConnectionThreads() {
    engine::Log::enabled();  // the log's state exists before the exit hook below is registered
    std::atexit(+[] { Get().CloseAll(); });
  }

  void CloseAll() {
    std::vector<std::shared_ptr<Closable>> open;
    {
      std::lock_guard lock(mu_);
      for (const auto& w : owners_)
        if (auto c = w.lock()) open.push_back(std::move(c));
    }
    for (const auto& c : open) c->Close();
    std::unique_lock lock(mu_);
    ended_.wait_for(lock, std::chrono::seconds(2), [] { return running_threads.load() == 0; });
  }

  std::mutex mu_;
  std::condition_variable ended_;
  std::vector<std::weak_ptr<Closable>> owners_;
};

}  // namespace

// The state of one connect, shared by the Client (until Disconnect) and its two threads.
struct Client::Connection final : Closable {
  std::string ip;
  int port = 0;
  bool ipv6 = false;
  bool no_delay = true;
  int send_timeout_ms = 0;
  std::int32_t max_message_size = 0;
  std::shared_ptr<MessageQueue> receive_queue;
  SafeQueue<std::string> send_queue;
  ManualResetEvent send_pending;
  CancelToken cancel;
  std::atomic<bool> connecting{true};
  std::atomic<bool> connected{false};

  // Publishes the connected socket unless the connection was cancelled meanwhile.
  bool Publish(std::shared_ptr<TcpSocket> s) {
    std::lock_guard lock(mu);
    if (cancel.cancelled()) return false;
    socket = std::move(s);
    connected = true;
    return true;
  }
  // Shuts the socket down and stops the send thread; the descriptor closes with its last user.
  void Close() override {
    cancel.Cancel();
    {
      std::lock_guard lock(mu);
      connected = false;
      if (socket) socket->Shutdown();
      socket.reset();
    }
    send_pending.Set();
  }

 private:
  std::mutex mu;
  std::shared_ptr<TcpSocket> socket;
};

namespace {

// The socket as the loops see it; closing it closes the whole connection.
class ConnectionStream final : public NetworkStream {
 public:
  ConnectionStream(std::shared_ptr<TcpSocket> socket, std::function<void()> close)
      : socket_(std::move(socket)), close_(std::move(close)) {}
  long Read(char* buffer, size_t size) override { return socket_->Read(buffer, size); }
  bool Write(const char* data, size_t size, std::string* error) override {
    return socket_->Write(data, size, error);
  }
  void Close() override { close_(); }

 private:
  std::shared_ptr<TcpSocket> socket_;
  std::function<void()> close_;
};

}  // namespace

Client::~Client() {
  Disconnect();
}

bool Client::Connected() const {
  return connection_ && connection_->connected.load();
}

bool Client::Connecting() const {
  return connection_ && connection_->connecting.load();
}

int Client::RunningThreads() {
  return running_threads.load();
}

void Client::Connect(bool ipv6, const std::string& ip, int port) {
  if (Connecting() || Connected()) return;
  auto connection = std::make_shared<Connection>();
  connection->ip = ip;
  connection->port = port;
  connection->ipv6 = ipv6;
  connection->no_delay = NoDelay;
  connection->send_timeout_ms = SendTimeout;
  connection->max_message_size = MaxMessageSize;
  receiveQueue = std::make_shared<MessageQueue>();
  connection->receive_queue = receiveQueue;
  connection_ = connection;
  try {
    ConnectionThreads::Get().Start(connection,
                                   [connection]() mutable { ReceiveThread(std::move(connection)); });
  } catch (const std::exception& e) {
    Logger::Error(std::string("Client Recv Exception: ") + e.what());
    connection->connecting = false;
    receiveQueue->enqueue(Message{0, EventType::Disconnected, {}});
  }
}

void Client::Disconnect() {
  if (!Connecting() && !Connected()) return;
  connection_->Close();
  connection_->connecting = false;
  connection_->send_queue.Clear();
  connection_.reset();
}

bool Client::Send(std::string data) {
  if (!Connected()) {
    Logger::Warning("Client.Send: not connected!");
    return false;
  }
  if (data.size() > static_cast<size_t>(MaxMessageSize)) {
    Logger::Error("Client.Send: message too big: " + std::to_string(data.size()) +
                  ". Limit: " + std::to_string(MaxMessageSize));
    return false;
  }
  connection_->send_queue.Enqueue(std::move(data));
  connection_->send_pending.Set();
  return true;
}

void Client::ReceiveThread(std::shared_ptr<Connection> connection) {
  Connection& c = *connection;
  try {
    ConnectResult result = ConnectTcp(c.ip, c.port, c.ipv6, c.cancel);
    if (result.socket) {
      result.socket->SetNoDelay(c.no_delay);
      result.socket->SetSendTimeout(c.send_timeout_ms);
    }
    if (result.socket && c.Publish(result.socket)) {
      c.connecting = false;
      ConnectionThreads::Get().Start(connection, [connection, socket = result.socket]() mutable {
        SendThread(std::move(connection), std::move(socket));
      });
      ConnectionStream stream(std::move(result.socket), [&c] { c.Close(); });
      ReceiveLoop(0, stream, *c.receive_queue, c.max_message_size);
    } else if (!result.socket && !result.cancelled) {
      Logger::Log("Client Recv: failed to connect to ip=" + c.ip + " port=" + std::to_string(c.port) +
                  " reason=" + result.error);
      c.receive_queue->enqueue(Message{0, EventType::Disconnected, {}});
    }
  } catch (const std::exception& e) {
    Logger::Error(std::string("Client Recv Exception: ") + e.what());
  }
  c.Close();
  c.connecting = false;
}

void Client::SendThread(std::shared_ptr<Connection> connection, std::shared_ptr<TcpSocket> socket) {
  Connection& c = *connection;
  ConnectionStream stream(std::move(socket), [&c] { c.Close(); });
  SendLoop(0, stream, c.send_queue, c.send_pending, c.connected);
}

}  // namespace tabla::tcp
