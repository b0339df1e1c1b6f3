/*
 * Drives the round-trip sampler with no socket: the tests fire the client's send, receive and
 * connect handlers themselves and read the sampler's averages and counts afterwards. A packet
 * returned by Send carries the index id that Reply feeds back, and that id is what pairs the two.
 * Time passes only through Advance, so every expected average is exact. The sampler and the client
 * are singletons, which is why the fixture drops both around each test.
 */
#include "net/tcp/net_rtt.h"

#include <gtest/gtest.h>

#include "net/tcp/tcp_client.h"
#include "net_test_util.h"

namespace tabla::tcp {
namespace {

// The scripted clock counts ticks of 100 nanoseconds, so 30 ms is 300,000 ticks.
constexpr std::int64_t kTicksPerMs = 10000;

// The sampler attached to a fresh TcpClient, with a clock the test moves and draws it scripts.
class NetRTTTest : public ::testing::Test {
 protected:
  // Setting the counter to 10000 makes the first packet of each test 10001. The two lambdas read
  // the fixture's members, so the sampler must not outlive the fixture; TearDown destroys it.
  void SetUp() override {
    TcpClient::Destroy();
    NetRTT::Destroy();
    OutputPacket::s_indexid = 10000;
    rtt = NetRTT::Instance();
    rtt->SetClock([this] { return now; });
    rtt->SetRandom([this] { return draw; });
    rtt->Enable();
  }
  void TearDown() override {
    NetRTT::Destroy();
    TcpClient::Destroy();
  }

  std::shared_ptr<OutputPacket> Send(int cmd) {
    auto p = std::make_shared<OutputPacket>(cmd, 0);
    TcpClient::getInstance()->SendTcpHanler.Invoke(p);
    return p;
  }
  // Builds a bare 10-byte header, low byte first, with mark and error code left zero: index 10001
  // (0x2711) becomes 11 27 00 00. The default command id often differs from the one sent, which
  // shows that a reply is matched by its index id.
  void Reply(std::int32_t index, int cmd = 1) {
    std::string content(10, '\0');
    content[0] = static_cast<char>(cmd & 0xff);
    content[1] = static_cast<char>(cmd >> 8);
    for (int i = 0; i < 4; ++i)
      content[2 + i] = static_cast<char>((static_cast<std::uint32_t>(index) >> (8 * i)) & 0xff);
    TcpClient::getInstance()->ReceiveTcpHanler.Invoke(std::make_shared<InputPacket>(content, 10));
  }
  void Advance(std::int64_t ms) { now += ms * kTicksPerMs; }

  testing::NetLogCapture log;
  NetRTT* rtt = nullptr;
  std::int64_t now = 1000 * kTicksPerMs;
  int draw = 0;
};

TEST_F(NetRTTTest, RateDecidesWhichPacketsAreSampled) {
  struct Case {
    int rate;
    int draw;
    bool sampled;
  };
  // A packet is sampled when the draw is below the rate: at rate 50, a draw of 49 passes and 50
  // does not.
  for (const Case& c : {Case{100, 99, true}, Case{0, 0, false}, Case{50, 49, true}, Case{50, 50, false}}) {
    rtt->ClearRTTList();
    // The id has to be released before each round, since registering it twice throws, as the last
    // line of the test checks.
    rtt->Unregister(7);
    rtt->Register(7, c.rate);
    draw = c.draw;
    auto p = Send(7);
    Send(8);  // not registered
    Advance(30);
    Reply(p->IndexID());
    EXPECT_EQ(rtt->GetRTTListString(), c.sampled ? "7:30," : "") << c.rate << " " << c.draw;
  }
  EXPECT_THROW(rtt->Register(7, 10), std::invalid_argument);
}

TEST_F(NetRTTTest, AReplyToALaterRequestPassesOverTheEarlierOnes) {
  rtt->Register(1, 100);
  auto a = Send(1);
  auto b = Send(1);
  auto c = Send(1);
  ASSERT_EQ(a->IndexID(), 10001);
  Advance(40);
  // Answering the third request takes all three out of the ring: c gives a sample of 40 ms, while
  // a and b move to the discard list. The result triple is command id, average, sample count.
  Reply(c->IndexID());
  EXPECT_EQ(rtt->PendingCount(), 0);
  EXPECT_EQ(rtt->DiscardCount(), 2u);
  EXPECT_EQ(rtt->GetRttList(), (std::vector<int>{1, 40, 1}));
  Advance(20);
  Reply(a->IndexID());                                         // found in the discard list
  EXPECT_EQ(rtt->GetRttList(), (std::vector<int>{1, 50, 2}));  // (40 + 60) / 2
  EXPECT_EQ(rtt->DiscardCount(), 1u);
  // Ids that match no request, whether zero, negative or unused, leave the averages as they were.
  Reply(0);
  Reply(-5);
  Reply(99999);
  EXPECT_EQ(rtt->GetRttList(), (std::vector<int>{1, 50, 2}));
}

TEST_F(NetRTTTest, AveragesCapsAndOrder) {
  rtt->Register(1002, 100);
  rtt->Register(1001, 100);
  for (int ms : {100, 100, 100, 50}) {
    auto p = Send(1002);
    Advance(ms);
    Reply(p->IndexID());
  }
  auto slow = Send(1001);
  Advance(7000);
  // A sample is capped at 5000 ms, so 7000 counts as 5000. The 300 s below are 3,000,000,000
  // ticks, above the 32-bit maximum of 2,147,483,647, and are capped as well.
  Reply(slow->IndexID());
  // Far beyond what a 32-bit tick difference can hold.
  auto later = Send(1001);
  Advance(300 * 1000);
  Reply(later->IndexID());
  // The division drops the fraction: 350 / 4 is 87.5 and gives 87. Command 1002 stands before
  // 1001, so the list is not sorted by number.
  EXPECT_EQ(rtt->GetRTTListString(), "1002:87,1001:5000,");  // (300 + 50) / 4 = 87
  EXPECT_EQ(rtt->GetRttList(), (std::vector<int>{1002, 87, 4, 1001, 5000, 2}));
}

TEST_F(NetRTTTest, CheckDiscardListTimesOutAfterFiveSeconds) {
  rtt->Register(3, 100);
  auto old_one = Send(3);
  Advance(1);
  auto young = Send(3);
  Advance(1);
  auto answered = Send(3);
  // This reply arrives at once and adds a sample of 0 ms, the first term of the average below; it
  // also pushes the two older requests into the discard list.
  Reply(answered->IndexID());
  ASSERT_EQ(rtt->DiscardCount(), 2u);
  Advance(5000 - 2);  // old_one is exactly 5 s old, young 1 ms less
  // The limit includes 5000 ms itself. The request that times out is counted as a sample of 5000,
  // while the one aged 4999 stays and can still be answered.
  rtt->CheckDiscardList();
  EXPECT_EQ(rtt->DiscardCount(), 1u);
  EXPECT_EQ(rtt->GetRttList(), (std::vector<int>{3, 2500, 2}));  // (0 + 5000) / 2
  Reply(young->IndexID());
  EXPECT_EQ(rtt->DiscardCount(), 0u);
}

TEST_F(NetRTTTest, AFullRingSamplesNothingMore) {
  rtt->Register(4, 100);
  std::shared_ptr<OutputPacket> first;
  for (int i = 0; i < NetRTT::List_Size; ++i) {
    auto p = Send(4);
    if (!first) first = p;
  }
  // All List_Size slots can be filled without a message; each send after that logs one error and
  // is not stored.
  EXPECT_TRUE(log.Containing("NetRTT").empty());
  Send(4);
  Send(4);
  EXPECT_EQ(log.Messages(engine::LogType::Error),
            (std::vector<std::string>{"NetRTT循环队列满了", "NetRTT循环队列满了"}));
  Reply(first->IndexID());
  EXPECT_EQ(rtt->PendingCount(), NetRTT::List_Size - 1);
  // The freed slot is reused, wrapping around the ring.
  auto wrapped = Send(4);
  Advance(9);
  Reply(wrapped->IndexID());
  // The wrapped packet is the newest, so its reply passes over the List_Size - 1 older ones and
  // sends them all to the discard list.
  EXPECT_EQ(rtt->PendingCount(), 0);
  EXPECT_EQ(rtt->DiscardCount(), static_cast<size_t>(NetRTT::List_Size - 1));
}

TEST_F(NetRTTTest, AConnectEventOrDisableResetsEverything) {
  rtt->Register(5, 100);
  auto p = Send(5);
  Reply(p->IndexID());
  // Leaves one request pending beside the finished sample, so that the connect event has both to
  // clear.
  Send(5);
  TcpClient::getInstance()->TcpConnectHandler.Invoke("");
  EXPECT_EQ(rtt->GetRTTListString(), "");
  EXPECT_EQ(rtt->PendingCount(), 0);
  Send(5);  // no longer registered
  EXPECT_EQ(rtt->PendingCount(), 0);
  rtt->Register(5, 100);
  Send(5);
  rtt->Disable();
  EXPECT_EQ(rtt->PendingCount(), 0);
  EXPECT_EQ(TcpClient::getInstance()->SendTcpHanler.size(), 0u);
  // Does not throw although 5 was registered before Disable, so the registration is gone. The send
  // that follows reaches no handler and nothing becomes pending.
  rtt->Register(5, 100);  // registrations were reset too
  Send(5);
  EXPECT_EQ(rtt->PendingCount(), 0);
}

}  // namespace
}  // namespace tabla::tcp
