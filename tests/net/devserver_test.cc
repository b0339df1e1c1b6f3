// The connection facade against the dev server's scripted misbehaviour.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "game_server.h"
#include "tcp_client_fixture.h"

namespace tabla::tcp {
namespace {

// The dev server's burst frame i: command id 2, index id i, body i in decimal, i % 5 + 1 times.
std::string BurstBody(int i) {
  // For i = 7 the number is repeated 7 % 5 + 1 = 3 times, giving "777". Body lengths thus change
  // from frame to frame, and a receiver that loses its place in the stream cannot match them by
  // luck.
  std::string out;
  for (int k = 0; k < i % 5 + 1; ++k) out += std::to_string(i);
  return out;
}

using DevServerTest = TcpClientTest;

// Five frames are sent but the server closes after three, so three echoes arrive, followed by a
// single error report.
TEST_F(DevServerTest, ClosesAfterKFramesWithOneDisconnect) {
  auto server = StartDevServer({"--close-after", "3"});
  ASSERT_TRUE(ConnectTo(server->Number("tcp")));
  for (int i = 1; i <= 5; ++i) TcpClient::sendPbf(i, "frame " + std::to_string(i));
  ASSERT_TRUE(TickUntil([&] { return !errors.empty(); }));
  // Keeps ticking after the first report, so that a second "Disconnect" would have a chance to
  // appear.
  for (int i = 0; i < 20; ++i) tcp->TickClient();
  EXPECT_EQ(received.size(), 3u);
  EXPECT_EQ(errors, std::vector<std::string>{"Disconnect"});
  EXPECT_FALSE(tcp->isConnected());
}

// Sends one frame with a chosen length field and checks whether the connection survives it. A
// length within the limits that cannot hold a header costs only that packet, while one that is
// negative or above 65536 ends the connection.
TEST_F(DevServerTest, LengthFieldsAtAndBeyondTheLimits) {
  struct Case {
    std::string length;
    bool stays_connected;
    std::string log;  // a line expected in the log
  };
  const Case cases[] = {
      {"65536", true, "input packet command id : 3. index:0"},
      {"0", true, "[TCP]receive packet dropped: content of 0 bytes is shorter than the 10-byte header"},
      {"65537", false, "ReadMessageBlocking: possible allocation attack with a header of: 65537 bytes."},
      {"-1", false,
       "ReceiveLoop: finished receive function for connectionId=0 reason: negative message size in the "
       "header: -1 "
       "bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    // The fixture's lists serve all the cases and have to be emptied for each. The log is not
    // emptied, so the single match expected at the end of a case relies on every case having its
    // own log line.
    received.clear();
    errors.clear();
    auto server = StartDevServer({"--send-length", c.length});
    tcp->connectWithIP("127.0.0.1", server->Number("tcp"));
    if (c.stays_connected) {
      // An echo that arrives after the odd frame proves that the reader is still at a frame
      // boundary.
      TcpClient::sendPbf(7, "echo after it");
      ASSERT_TRUE(TickUntil([&] { return !received.empty() && received.back().cmd == 7; }));
      EXPECT_TRUE(errors.empty());
      // The frame of length 0 is dropped, so only the echo is counted; the frame of 65536 is
      // delivered before it.
      EXPECT_EQ(received.size(), c.length == "0" ? 1u : 2u);
      if (c.length == "65536") {
        // The limit of 65536 includes the header: 65536 - 10 leaves 65526 bytes of body.
        EXPECT_EQ(received[0].body, std::string(65526, 'x'));
      }
    } else {
      ASSERT_TRUE(TickUntil([&] { return !errors.empty(); }));
      for (int i = 0; i < 20; ++i) tcp->TickClient();
      EXPECT_EQ(errors, std::vector<std::string>{"Disconnect"});
      EXPECT_TRUE(received.empty());
    }
    EXPECT_EQ(log.Containing(c.log).size(), 1u);
    tcp->disConnect();
  }
}

// The same kind of burst is sent in one write and in pieces of 1 and 7 bytes. The small pieces cut
// through length fields and headers, so the reader has to put frames together from partial reads.
TEST_F(DevServerTest, BurstsArriveWholeAndInOrder) {
  for (const auto& options : std::vector<std::vector<std::string>>{
           {"--burst", "500"}, {"--burst", "60", "--chunk", "1"}, {"--burst", "60", "--chunk", "7"}}) {
    SCOPED_TRACE(options.size() == 2 ? "one write" : "chunks of " + options[3]);
    received.clear();
    auto server = StartDevServer(options);
    const int n = std::stoi(options[1]);
    tcp->connectWithIP("127.0.0.1", server->Number("tcp"));
    ASSERT_TRUE(TickUntil([&] { return static_cast<int>(received.size()) == n; }));
    // Frames are numbered from 1, while the list starts at 0.
    for (int i = 1; i <= n; ++i) {
      ASSERT_EQ(received[i - 1].cmd, 2);
      ASSERT_EQ(received[i - 1].index, i);
      ASSERT_EQ(received[i - 1].body, BurstBody(i));
    }
    tcp->disConnect();
  }
}

// Ten packets may be waiting when the handler disconnects on the first. The rest must not be
// delivered, and a disconnect made on purpose is not reported as an error.
TEST_F(DevServerTest, AReceiveHandlerThatDisconnectsEndsTheTick) {
  auto server = StartDevServer({"--burst", "10"});
  // Added beside the fixture's own handler, which still records the packet.
  tcp->ReceiveTcpHanler.Add(
      TcpInputDelegate::BindCallable([&](const std::shared_ptr<InputPacket>&) { tcp->disConnect(); }));
  tcp->connectWithIP("127.0.0.1", server->Number("tcp"));
  ASSERT_TRUE(TickUntil([&] { return !received.empty(); }));
  // Ticks for a while longer, so that late packets or errors would show.
  for (int i = 0; i < 50; ++i) {
    tcp->TickClient();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(received.size(), 1u);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(tcp->isConnected());
  EXPECT_EQ(tcp->client(), nullptr);
  EXPECT_TRUE(log.Containing("TcpClient.TickClient exception").empty());
}

TEST_F(DevServerTest, WithoutAReceiveHandlerPacketsAreDropped) {
  auto server = StartDevServer({"--burst", "5"});
  tcp->ReceiveTcpHanler = nullptr;
  tcp->connectWithIP("127.0.0.1", server->Number("tcp"));
  ASSERT_TRUE(
      testing::PollUntil([&] { return tcp->client()->ReceiveQueueCount() == 6; }));  // Connected, 5 Data
  // This one tick has to take all six messages. A Data message left in the queue would reach the
  // handler set below and be counted along with the echo.
  tcp->TickClient();
  ASSERT_EQ(connects.size(), 1u);
  tcp->ReceiveTcpHanler = TcpInputDelegate::BindCallable([&](const std::shared_ptr<InputPacket>& p) {
    received.push_back({p->CommandID(), p->IndexID(), p->ErrorCode(), p->Body()});
  });
  TcpClient::sendPbf(9, "only this");
  ASSERT_TRUE(TickUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body, "only this");
}

// The server sends the key in a packet, and the handler switches encryption on and sends at once,
// still inside the receive call. All 50 echoes must come back readable.
TEST_F(DevServerTest, KeyHandOverSwitchesEncryptionOn) {
  const std::string key = "a 24-byte key of my own";
  ASSERT_EQ(key.size(), 23u);
  // AES accepts 16, 24 or 32 bytes, so one character is added to the 23.
  const std::string key24 = key + "!";
  auto server = StartDevServer({"--key", key24, "--key-command", "60"});
  tcp->ReceiveTcpHanler.Add(TcpInputDelegate::BindCallable([&](const std::shared_ptr<InputPacket>& p) {
    if (p->CommandID() != 60) return;
    TcpClient::SetEncrypt(true, p->Body());
    // Body sizes run from 0 to 49 * 13 = 637. Steps of 13 reach every remainder of the 16-byte
    // block, so every amount of padding occurs.
    for (int i = 0; i < 50; ++i) TcpClient::sendPbf(1000 + i, std::string(static_cast<size_t>(i * 13), 'e'));
  }));
  tcp->connectWithIP("127.0.0.1", server->Number("tcp"));
  // The key packet and its 50 echoes.
  ASSERT_TRUE(TickUntil([&] { return received.size() == 51; }));
  EXPECT_EQ(received[0].body, key24);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(received[i + 1].cmd, 1000 + i);
    EXPECT_EQ(received[i + 1].body, std::string(static_cast<size_t>(i * 13), 'e'));
  }
}

TEST_F(DevServerTest, APeerThatStopsReadingHitsTheSendTimeOut) {
  auto server = StartDevServer({"--stop-reading", "--receive-buffer", "4096"});
  ASSERT_TRUE(ConnectTo(server->Number("tcp")));
  // 6,500,000 bytes of body for a peer with a small receive buffer that does not read: the socket
  // buffers fill up and the write stalls until its 5000 ms limit.
  for (int i = 0; i < 100; ++i) TcpClient::sendPbf(1, std::string(65000, 's'));
  ASSERT_TRUE(TickUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"Disconnect"});
  EXPECT_EQ(log.Containing("Send: stream.Write exception: the write timed out after 5000 ms").size(), 1u);
  EXPECT_FALSE(tcp->isConnected());
}

// Connects to 127.0.0.1:port and reads until the server closes; false when it cannot connect.
bool ConnectAndReadToTheEnd(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  char buffer[256];
  // recv gives 0 when the server closes and -1 on an error; either ends the loop. The descriptor
  // is closed in both cases, so this helper adds nothing to the socket counts.
  while (ok && recv(fd, buffer, sizeof buffer, 0) > 0) {
  }
  close(fd);
  return ok;
}

// Every ended session is joined and its socket closed while the server runs, without waiting for
// the next connection: a long run holds only its live sessions.
TEST(GameServerTest, EndedSessionsAreJoinedAndTheirSocketsClosedAtOnce) {
  const int sockets_before = testing::OpenSocketCount();
  devserver::GameServerOptions options;
  options.key = "0123456789abcdef";
  options.close_after = 0;
  options.max_connections = 4;
  devserver::GameServer server(options);
  server.Start();
  // One after another, so sessions that were kept until the end would pile up far beyond the four
  // allowed.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(ConnectAndReadToTheEnd(server.port())) << i;
  // The client can see the close before the server has joined the session, so the count is polled
  // instead of read once.
  EXPECT_TRUE(testing::PollUntil([&] { return server.sessions() == 0; }));
  EXPECT_TRUE(testing::PollUntil([&] { return testing::OpenSocketCount() == sockets_before + 1; }))
      << testing::OpenSocketCount() - sockets_before << " sockets open beside the listener";
  server.Stop();
  // Stop also closes the listener, the one extra socket allowed above.
  EXPECT_EQ(testing::OpenSocketCount(), sockets_before);
}

}  // namespace
}  // namespace tabla::tcp
