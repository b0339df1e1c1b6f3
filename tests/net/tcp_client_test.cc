/*
 * Runs the connection facade against a real peer process over loopback TCP. A test sends through
 * TcpClient's static calls, then ticks; the ticks send queued packets and deliver replies and
 * connection events to the fixture's recording handlers. Expected sizes follow from the wire form:
 * a 4-byte length, 10 more header bytes, then the body. Tests that need several events in one tick
 * wait on the receive queue's count without ticking, because TickUntil would hand the events over
 * as they arrive.
 */
#include <gtest/gtest.h>

#include "tcp_client_fixture.h"

namespace tabla::tcp {
namespace {

using testing::Hex;

// 16 characters, the key size of AES-128; the peer is started with the same key.
const std::string kKey = "0123456789abcdef";

TEST_F(TcpClientTest, NothingBeforeTheFirstConnect) {
  EXPECT_FALSE(tcp->isConnected());
  EXPECT_EQ(tcp->port(), -1);
  // Without a connection the packet stays queued: the tick neither sends it nor calls the send
  // handler.
  TcpClient::sendPbf(1, "queued");
  tcp->TickClient();
  EXPECT_EQ(tcp->QueuedPackets(), 1u);
  EXPECT_TRUE(sent.empty());
}

TEST_F(TcpClientTest, PacketsQueuedWhileConnectingLeaveInOrderAndComeBack) {
  auto peer = StartPeer({"--reply-error", "-7"});
  // Starting a connect empties the queue, so this packet never reaches the peer, while those
  // queued after the call are held until the connection is up.
  TcpClient::sendPbf(9, "dropped by the connect");
  tcp->connectWithName("127.0.0.1", peer->Number("tcp"));
  EXPECT_EQ(tcp->QueuedPackets(), 0u);
  std::vector<std::string> bodies;
  for (int i = 0; i < 100; ++i) {
    bodies.push_back("body " + std::to_string(i));
    TcpClient::sendPbf(100 + i, bodies.back());
  }
  TcpClient::send(300);
  ASSERT_TRUE(TickUntil([&] { return received.size() == 101; }));
  EXPECT_EQ(connects, std::vector<std::string>{""});
  // `sent` holds the index each packet got, recorded by the send handler. The replies must carry
  // the same indexes in the same order, and the indexes rise by one.
  ASSERT_EQ(sent.size(), 101u);
  for (int i = 0; i < 101; ++i) {
    EXPECT_EQ(received[i].cmd, i < 100 ? 100 + i : 300);
    EXPECT_EQ(received[i].index, sent[i]);
    EXPECT_EQ(received[i].error, -7);
    EXPECT_EQ(received[i].body, i < 100 ? bodies[i] : "");
    if (i > 0) {
      EXPECT_EQ(sent[i], sent[i - 1] + 1);
    }
  }
  // The peer saw the frames in the same order.
  for (int i = 0; i < 100; ++i) {
    // The length is 14 plus the body: "body 0" has 6 bytes and gives len=20. The error is 0 here
    // because -7 is added by the peer in its replies.
    const std::string line = peer->ReadLine(std::chrono::seconds(5));
    EXPECT_EQ(line, "frame len=" + std::to_string(14 + bodies[i].size()) + " cmd=" + std::to_string(100 + i) +
                        " index=" + std::to_string(sent[i]) + " mark=0 err=0 body=" + Hex(bodies[i]));
  }
  EXPECT_EQ(log.Containing("input packet command id : 100. index:" + std::to_string(sent[0])).size(), 1u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TcpClientTest, EncryptedBodiesTravelBothWays) {
  auto peer = StartPeer({"--key", kKey});
  ASSERT_TRUE(ConnectTo(peer->Number("tcp")));
  TcpClient::SetEncrypt(true, kKey);
  const std::string body = "twenty bytes of text";
  TcpClient::sendPbf(513, body);
  TcpClient::send(514);
  ASSERT_TRUE(TickUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[0].body, body);
  EXPECT_EQ(received[1].body, "");
  // The 20-byte body is padded to two AES blocks, 32 bytes, so the frame has 14 + 32 = 46. The
  // empty body below gets no padding block and stays at 14, though its mark is still 1.
  EXPECT_EQ(peer->ReadLine(std::chrono::seconds(5)),
            "frame len=46 cmd=513 index=" + std::to_string(sent[0]) + " mark=1 err=0 body=" + Hex(body));
  EXPECT_EQ(peer->ReadLine(std::chrono::seconds(5)),
            "frame len=14 cmd=514 index=" + std::to_string(sent[1]) + " mark=1 err=0 body=");
  // The log gives the plain size.
  EXPECT_EQ(log.Containing("[TCP]send packet success\nID513\tmsgLen = 34\tindex = " + std::to_string(sent[0]))
                .size(),
            1u);
}

TEST_F(TcpClientTest, SendLimitCountsTheWholePacket) {
  auto peer = StartPeer();
  ASSERT_TRUE(ConnectTo(peer->Number("tcp")));
  // 4 + 10 + 65522 = 65536, exactly the limit. The dropped packets do not reach the send handler
  // and do not break the connection, so the last one still arrives.
  TcpClient::sendPbf(1, std::string(65522, 'a'));  // 65536 bytes framed
  TcpClient::sendPbf(2, std::string(65523, 'b'));  // one too many: dropped
  TcpClient::send(0);                              // no wire form: dropped
  TcpClient::sendPbf(3, "behind them");
  ASSERT_TRUE(TickUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[0].body, std::string(65522, 'a'));
  EXPECT_EQ(received[1].body, "behind them");
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(log.Containing("Client.Send: message too big: 65537. Limit: 65536").size(), 1u);
  EXPECT_EQ(log.Containing("[TCP]send packet dropped\nID2\tmsgLen = 65537").size(), 1u);
  EXPECT_EQ(log.Containing("[TCP]send packet dropped\nID0").size(), 1u);
}

TEST_F(TcpClientTest, ReceiveLimitIsTheContentBehindTheLengthField) {
  auto accepted = StartPeer({"--greet-size", "65536"});
  ASSERT_TRUE(ConnectTo(accepted->Number("tcp")));
  ASSERT_TRUE(TickUntil([&] { return received.size() == 2; }));
  // The received content may be 65536 bytes without its length field. Less the 10 remaining header
  // bytes, that leaves a body of 65526.
  EXPECT_EQ(received[0].body, std::string(65526, 'y'));
  EXPECT_EQ(received[1].body, "after");
  tcp->disConnect();

  auto refused = StartPeer({"--greet-size", "65537"});
  // ConnectTo would not wait here, because `connects` still holds the entry of the first
  // connection. The explicit disConnect above records no error, so the one "Disconnect" expected
  // below belongs to this peer.
  tcp->connectWithIP("127.0.0.1", refused->Number("tcp"));
  ASSERT_TRUE(TickUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"Disconnect"});
  EXPECT_EQ(received.size(), 2u);
  EXPECT_EQ(
      log.Containing("ReadMessageBlocking: possible allocation attack with a header of: 65537 bytes.").size(),
      1u);
}

TEST_F(TcpClientTest, AFailedConnectGivesOneDisconnectAndNoConnect) {
  int port;
  {
    auto gone = StartPeer();
    port = gone->Number("tcp");
  }
  tcp->connectWithIP("127.0.0.1", port);
  ASSERT_TRUE(TickUntil([&] { return !errors.empty(); }));
  // Once the threads have finished they can queue nothing more, so one further tick would bring
  // out a second event if there were one.
  ASSERT_TRUE(testing::PollUntil([] { return Client::RunningThreads() == 0; }));
  tcp->TickClient();
  EXPECT_EQ(errors, std::vector<std::string>{"Disconnect"});
  EXPECT_TRUE(connects.empty());
  EXPECT_FALSE(tcp->client()->Connecting());
  EXPECT_EQ(tcp->ip(), "127.0.0.1");
  EXPECT_EQ(tcp->port(), port);
}

TEST_F(TcpClientTest, AReconnectClosesThePreviousConnectionSilently) {
  auto peer = StartPeer();
  ASSERT_TRUE(ConnectTo(peer->Number("tcp")));
  const int one_connection = testing::OpenSocketCount();
  // Without this, ConnectTo would return on the old entry before the new connection is up.
  connects.clear();
  ASSERT_TRUE(ConnectTo(peer->Number("tcp")));
  EXPECT_EQ(connects, std::vector<std::string>{""});
  // The old connection's threads and socket go; it reports nothing.
  EXPECT_TRUE(testing::PollUntil(
      [&] { return Client::RunningThreads() == 2 && testing::OpenSocketCount() == one_connection; }));
  // Gives a late event of the old connection the chance to surface before `errors` is checked.
  for (int i = 0; i < 20; ++i) tcp->TickClient();
  EXPECT_TRUE(errors.empty());
  TcpClient::sendPbf(5, "still works");
  ASSERT_TRUE(TickUntil([&] { return received.size() == 1; }));
}

// A handler that throws is logged; the packets behind it and the queued sends still go in that tick.
TEST_F(TcpClientTest, AHandlerThatThrowsDelaysNothing) {
  auto peer = StartPeer();
  ASSERT_TRUE(ConnectTo(peer->Number("tcp")));
  // Added behind the fixture's recording handler, which has already stored the packet when this
  // one throws; that is why packet 1 is counted in `received`.
  tcp->ReceiveTcpHanler.Add(TcpInputDelegate::BindCallable([&](const std::shared_ptr<InputPacket>& p) {
    if (p->CommandID() == 1) throw std::runtime_error("handler failure");
  }));
  tcp->SendTcpHanler.Add(TcpOutputDelegate::BindCallable([&](const std::shared_ptr<OutputPacket>& p) {
    if (p->CommandID() == 1) throw std::runtime_error("send handler failure");
  }));
  TcpClient::sendPbf(1, "one");
  TcpClient::sendPbf(2, "two");
  tcp->TickClient();
  EXPECT_EQ(sent.size(), 2u);
  // Waits without ticking, so that both replies and the send of "three" fall into one tick.
  ASSERT_TRUE(testing::PollUntil([&] { return tcp->client()->ReceiveQueueCount() == 2; }));
  TcpClient::sendPbf(3, "three");
  tcp->TickClient();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].body, "two");
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_EQ(log.Messages(engine::LogType::Exception),
            (std::vector<std::string>{"send handler failure", "handler failure"}));
}

TEST_F(TcpClientTest, UndecryptableContentIsLostAndLaterEventsWait) {
  auto peer = StartPeer({"--key", kKey});
  ASSERT_TRUE(ConnectTo(peer->Number("tcp")));
  TcpClient::SetEncrypt(true, kKey);
  TcpClient::sendPbf(1, "first");
  TcpClient::sendPbf(2, "second");
  tcp->TickClient();
  ASSERT_EQ(sent.size(), 2u);
  // Both replies must be queued before the key changes. Decryption happens in the tick, not on
  // arrival, so the new key applies to them.
  ASSERT_TRUE(testing::PollUntil([&] { return tcp->client()->ReceiveQueueCount() == 2; }));
  Packet::SetEncrypt(true, "fedcba9876543210");  // the replies no longer decrypt
  tcp->TickClient();
  EXPECT_EQ(log.Containing("TcpClient.TickClient exception: AES: padding is invalid").size(), 1u);
  // The failing packet was already taken from the queue and ended the tick; the second one waits
  // for the next tick and decrypts once the key is restored.
  EXPECT_EQ(tcp->client()->ReceiveQueueCount(), 1u);
  Packet::SetEncrypt(true, kKey);
  tcp->TickClient();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].body, "second");
}

}  // namespace
}  // namespace tabla::tcp
