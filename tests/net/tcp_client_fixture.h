// The fixture of the connection-facade tests: a fresh TcpClient whose handlers record what they
// get, ticks driven by the test, and the peers: the Python game peer and the dev server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/tcp/tcp_client.h"
#include "net_test_util.h"

namespace tabla::tcp {

struct Received {
  std::uint16_t cmd;
  std::int32_t index;
  std::int16_t error;
  std::string body;
};

class TcpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Packet::SetEncrypt(false, "");
    TcpClient::Destroy();
    tcp = TcpClient::getInstance();
    tcp->ReceiveTcpHanler = TcpInputDelegate::BindCallable([this](const std::shared_ptr<InputPacket>& p) {
      received.push_back({p->CommandID(), p->IndexID(), p->ErrorCode(), p->Body()});
    });
    tcp->TcpErrorHandler =
        TcpEventDelegate::BindCallable([this](const std::string& text) { errors.push_back(text); });
    tcp->TcpConnectHandler =
        TcpEventDelegate::BindCallable([this](const std::string& text) { connects.push_back(text); });
    tcp->SendTcpHanler = TcpOutputDelegate::BindCallable(
        [this](const std::shared_ptr<OutputPacket>& p) { sent.push_back(p->IndexID()); });
  }
  void TearDown() override {
    tcp->disConnect();
    TcpClient::Destroy();
    Packet::SetEncrypt(false, "");
    EXPECT_TRUE(testing::PollUntil([] { return Client::RunningThreads() == 0; }));
  }

  // Ticks every millisecond until `done` holds; false after 20 s.
  bool TickUntil(const std::function<bool()>& done) {
    return testing::PollUntil(done, [this] { tcp->TickClient(); });
  }
  bool ConnectTo(int port) {
    tcp->connectWithIP("127.0.0.1", port);
    return TickUntil([this] { return !connects.empty() || !errors.empty(); }) && tcp->isConnected();
  }
  // The Python peer of the packet format, with extra options.
  static std::unique_ptr<testing::ChildProcess> StartPeer(std::vector<std::string> options = {}) {
    std::vector<std::string> argv = {"python3", testing::SourcePath("tests/net/peers/game_peer.py")};
    argv.insert(argv.end(), options.begin(), options.end());
    return std::make_unique<testing::ChildProcess>(argv);
  }
  static std::unique_ptr<testing::ChildProcess> StartDevServer(std::vector<std::string> options = {}) {
    std::vector<std::string> argv = {testing::BinaryPath("tools/devserver/devserver"), "--http-port", "-1",
                                     "--lifetime", "60"};
    argv.insert(argv.end(), options.begin(), options.end());
    return std::make_unique<testing::ChildProcess>(argv);
  }

  testing::NetLogCapture log;
  TcpClient* tcp = nullptr;
  std::vector<Received> received;
  std::vector<std::string> errors;
  std::vector<std::string> connects;
  std::vector<std::int32_t> sent;
};

}  // namespace tabla::tcp
