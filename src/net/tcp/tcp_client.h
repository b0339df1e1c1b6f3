// TcpClient: the one object through which the scripts and the host use the game-server connection.
//
// It keeps a main-thread queue of outgoing packets, the current Client and four handler fields.
// TickClient(), once per frame, hands the connection's events to the handlers (Disconnected as
// "Disconnect" to TcpErrorHandler, Data parsed as an InputPacket to ReceiveTcpHanler, Connected as
// "" to TcpConnectHandler), then frames the queued packets and passes them to the send thread,
// calling SendTcpHanler for each. Everything runs on the main thread; handlers run inside
// TickClient and may connect or disconnect.
//
// A packet that can never leave (command id 0, or framed larger than 65536 bytes) is dropped with
// an error line so that the packets behind it still go; one refused because the socket is not
// connected stays at the head for a later tick. Content shorter than the 10-byte header is dropped
// with an error line. A handler that throws is logged with its text and the tick goes on with the
// next event. A packet that cannot be parsed or framed ends that tick with an error line and is not
// passed on; a packet that failed to frame stays queued.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "core/base/singleton.h"
#include "engine/base/delegate.h"
#include "net/tcp/client.h"
#include "net/tcp/input_packet.h"
#include "net/tcp/output_packet.h"

namespace tabla::tcp {

using TcpOutputDelegate = engine::Delegate<void(const std::shared_ptr<OutputPacket>&)>;
using TcpInputDelegate = engine::Delegate<void(const std::shared_ptr<InputPacket>&)>;
using TcpEventDelegate = engine::Delegate<void(const std::string&)>;

class TcpClient : public Singleton<TcpClient> {
 public:
  TcpClient() = default;
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  static TcpClient* getInstance() { return Instance(); }
  static void SetEncrypt(bool encrypt, std::string key) { Packet::SetEncrypt(encrypt, std::move(key)); }

  // Identical: close the current connection (without a "Disconnect" for it), empty the send queue,
  // remember the target and start a new connection.
  void connectWithIP(const std::string& serverIP, int serverPort);
  void connectWithName(const std::string& serverName, int serverPort);
  // Empties the send queue and closes the connection; nothing more arrives from it.
  void disConnect();
  bool isConnected() const;

  // Queue a packet with an empty body, with the bytes `mes` as body, or a packet made before.
  static void send(int id);
  static void sendPbf(int id, std::string mes);
  static void send(std::shared_ptr<OutputPacket> pack);

  void TickClient();

  TcpOutputDelegate SendTcpHanler;
  TcpInputDelegate ReceiveTcpHanler;
  TcpEventDelegate TcpErrorHandler;
  TcpEventDelegate TcpConnectHandler;

  const std::string& ip() const { return ip_; }
  int port() const { return port_; }
  size_t QueuedPackets() const { return sendQueue_.size(); }
  // The current connection object; none before the first connect and after disConnect.
  const std::shared_ptr<Client>& client() const { return client_; }

 private:
  void Connect(const std::string& target, int port);
  // False when a handler released the connection and the tick must end.
  bool DrainEvents();
  void Dispatch(const Message& message);
  void SendQueued();

  std::deque<std::shared_ptr<OutputPacket>> sendQueue_;
  std::shared_ptr<Client> client_;
  std::string ip_;
  int port_ = -1;
};

}  // namespace tabla::tcp
