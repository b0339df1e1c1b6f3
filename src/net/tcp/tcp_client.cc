#include "net/tcp/tcp_client.h"

#include <exception>

#include "core/base/delivery_guard.h"
#include "core/base/logger.h"

namespace tabla::tcp {
namespace {

std::string SendLine(const OutputPacket& p, std::string_view what) {
  return std::string(what) + "\nID" + std::to_string(p.CommandID());
}

}  // namespace

TcpClient::~TcpClient() {
  disConnect();
}

void TcpClient::connectWithIP(const std::string& serverIP, int serverPort) {
  Connect(serverIP, serverPort);
}

void TcpClient::connectWithName(const std::string& serverName, int serverPort) {
  Connect(serverName, serverPort);
}

void TcpClient::Connect(const std::string& target, int port) {
  if (client_) client_->Disconnect();
  sendQueue_.clear();
  ip_ = target;
  port_ = port;
  client_ = std::make_shared<Client>();
  client_->Connect(false, target, port);
}

void TcpClient::disConnect() {
  sendQueue_.clear();
  if (!client_) return;
  client_->Disconnect();
  client_.reset();
}

bool TcpClient::isConnected() const {
  return client_ && client_->Connected();
}

void TcpClient::send(int id) {
  send(std::make_shared<OutputPacket>(id, 0));
}

void TcpClient::sendPbf(int id, std::string mes) {
  send(std::make_shared<OutputPacket>(id, std::move(mes)));
}

void TcpClient::send(std::shared_ptr<OutputPacket> pack) {
  if (pack) getInstance()->sendQueue_.push_back(std::move(pack));
}

void TcpClient::TickClient() {
  try {
    if (DrainEvents()) SendQueued();
  } catch (const std::exception& e) {
    Logger::Error(std::string("TcpClient.TickClient exception: ") + e.what());
  }
}

bool TcpClient::DrainEvents() {
  std::shared_ptr<Client> current = client_;
  if (!current) return false;
  Message message;
  while (current->GetNextMessage(message)) {
    Dispatch(message);
    if (client_ != current) {
      if (!client_) return false;
      current = client_;
    }
  }
  return true;
}

// Handlers run guarded: one that throws is logged and the events behind it still go in this tick.
// A packet that cannot be parsed throws out of here and ends the tick.
void TcpClient::Dispatch(const Message& message) {
  switch (message.eventType) {
    case EventType::Disconnected:
      if (TcpErrorHandler)
        GuardDelivery("TcpClient.TcpErrorHandler", [&] { TcpErrorHandler.Invoke("Disconnect"); });
      break;
    case EventType::Connected:
      if (TcpConnectHandler)
        GuardDelivery("TcpClient.TcpConnectHandler", [&] { TcpConnectHandler.Invoke(""); });
      break;
    case EventType::Data: {
      if (!ReceiveTcpHanler) break;
      if (message.data.size() < static_cast<size_t>(Packet::HEAD_LENGTH)) {
        Logger::Error("[TCP]receive packet dropped: content of " + std::to_string(message.data.size()) +
                      " bytes is shorter than the 10-byte header");
        break;
      }
      auto packet = std::make_shared<InputPacket>(message.data, static_cast<int>(message.data.size()));
      Logger::Infor("input packet command id : " + std::to_string(packet->CommandID()) +
                    ". index:" + std::to_string(packet->IndexID()));
      GuardDelivery("TcpClient.ReceiveTcpHanler", [&] { ReceiveTcpHanler.Invoke(packet); });
      break;
    }
  }
}

void TcpClient::SendQueued() {
  const std::shared_ptr<Client> current = client_;
  if (sendQueue_.empty() || !current || !current->Connected()) return;
  while (!sendQueue_.empty()) {
    const std::shared_ptr<OutputPacket> head = sendQueue_.front();
    std::optional<std::string> framed = head->BufferData();
    if (!framed) {
      Logger::Error(SendLine(*head, "[TCP]send packet dropped") + "\treason = command id 0 has no wire form");
      sendQueue_.pop_front();
      continue;
    }
    const size_t size = framed->size();
    if (!current->Send(std::move(*framed))) {
      if (size <= static_cast<size_t>(current->MaxMessageSize)) return;  // not connected: try again later
      Logger::Error(SendLine(*head, "[TCP]send packet dropped") + "\tmsgLen = " + std::to_string(size) +
                    "\treason = larger than the limit of " + std::to_string(current->MaxMessageSize) +
                    " bytes");
      sendQueue_.pop_front();
      continue;
    }
    sendQueue_.pop_front();
    Logger::Infor(SendLine(*head, "[TCP]send packet success") + "\tmsgLen = " +
                  std::to_string(head->PacketLength()) + "\tindex = " + std::to_string(head->IndexID()));
    if (SendTcpHanler) GuardDelivery("TcpClient.SendTcpHanler", [&] { SendTcpHanler.Invoke(head); });
    if (client_ != current) return;
  }
}

}  // namespace tabla::tcp
