// Client: one TCP connection to the game server with a receive thread (connect, then read messages
// into the event queue) and a send thread (write what Send queued).
//
// Events of one connection, in order: Connected once the socket is up, one Data per message (its
// content without the length field), Disconnected once when it ends; a failed connect gives
// Disconnected alone. Send limits the whole framed packet to MaxMessageSize bytes; the receive side
// limits the content behind the length field to the same.
//
// Disconnect() acts while connecting or connected: it cancels a connect in progress, shuts the
// socket down and forgets the connection, so Connected() is false at once; the threads end on their
// own shortly after and nothing of that connection stays open. Neither call blocks. At process exit
// the connections still open are closed and their threads waited for, before the log goes. A connect while
// connecting or connected is ignored; a later one makes a new socket, event queue and threads.
//
// Main thread: Connect, Disconnect, Send, Connected, Connecting, GetNextMessage.
#pragma once

#include <memory>
#include <string>

#include "net/tcp/common.h"

namespace tabla::tcp {

class Client : public Common {
 public:
  Client() = default;
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool Connected() const;
  bool Connecting() const;
  size_t ReceiveQueueCount() const { return receiveQueue->size_approx(); }

  // `ip` is an address or a host name. Returns at once.
  void Connect(bool ipv6, const std::string& ip, int port);
  void Connect(const std::string& ip, int port) { Connect(false, ip, port); }
  void Disconnect();
  // True when `data` (a whole framed packet) was queued for the send thread.
  bool Send(std::string data);
  bool GetNextMessage(Message& message) { return receiveQueue->try_dequeue(message); }

  // Connection threads of every Client that have not ended yet.
  static int RunningThreads();

 private:
  struct Connection;
  static void ReceiveThread(std::shared_ptr<Connection> connection);
  static void SendThread(std::shared_ptr<Connection> connection, std::shared_ptr<class TcpSocket> socket);

  std::shared_ptr<Connection> connection_;
};

}  // namespace tabla::tcp
