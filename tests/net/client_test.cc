#include "net/tcp/client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net_test_util.h"

namespace tabla::tcp {
namespace {

using testing::NetLogCapture;
using testing::OpenSocketCount;
using testing::PollUntil;

// A listening socket on 127.0.0.1 that never accepts.
class Listener {
 public:
  explicit Listener(int backlog) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(fd_, backlog), 0);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// A port on which nothing listens: bound, read, closed.
int RefusingPort() {
  Listener l(1);
  return l.port();
}

std::vector<EventType> Drain(Client& client) {
  std::vector<EventType> out;
  Message m;
  while (client.GetNextMessage(m)) out.push_back(m.eventType);
  return out;
}

class ClientTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Connection threads end on their own; wait so that none outlives the test.
    EXPECT_TRUE(PollUntil([] { return Client::RunningThreads() == 0; }));
  }
  NetLogCapture log;
};

TEST_F(ClientTest, ARefusedConnectGivesItsLineAndOneDisconnected) {
  const int port = RefusingPort();
  Client client;
  client.Connect("127.0.0.1", port);
  ASSERT_TRUE(PollUntil([&] { return client.ReceiveQueueCount() > 0 && !client.Connecting(); }));
  ASSERT_TRUE(PollUntil([] { return Client::RunningThreads() == 0; }));
  EXPECT_EQ(Drain(client), std::vector<EventType>{EventType::Disconnected});
  EXPECT_FALSE(client.Connecting());
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(log.Containing("Client Recv"),
            std::vector<std::string>{"Client Recv: failed to connect to ip=127.0.0.1 port=" +
                                     std::to_string(port) + " reason=Connection refused"});
}

TEST_F(ClientTest, ABadTargetFailsLikeARefusal) {
  for (const auto& [ip, port] :
       std::vector<std::pair<std::string, int>>{{"127.0.0.1", 70000}, {"not an address!", 1}}) {
    Client client;
    client.Connect(ip, port);
    ASSERT_TRUE(PollUntil([&] { return client.ReceiveQueueCount() > 0; })) << ip;
    EXPECT_EQ(Drain(client), std::vector<EventType>{EventType::Disconnected});
  }
  EXPECT_EQ(log.Containing("Client Recv: failed to connect").size(), 2u);
}

TEST_F(ClientTest, IdleCallsDoNothing) {
  Client client;
  client.Disconnect();
  EXPECT_FALSE(client.Connected());
  EXPECT_FALSE(client.Connecting());
  EXPECT_FALSE(client.Send("data"));
  Message m;
  EXPECT_FALSE(client.GetNextMessage(m));
  EXPECT_EQ(log.Containing("Client.Send"), std::vector<std::string>{"Client.Send: not connected!"});
}

TEST_F(ClientTest, DisconnectCancelsAConnectThatHangs) {
  // A full accept queue makes the kernel drop further handshakes, so the connect stays pending.
  Listener listener(0);
  const int before = OpenSocketCount();
  Client filler;
  filler.Connect("127.0.0.1", listener.port());
  ASSERT_TRUE(PollUntil([&] { return filler.Connected(); }));
  Client client;
  client.Connect("127.0.0.1", listener.port());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(client.Connecting());
  ASSERT_FALSE(client.Connected());
  client.Disconnect();
  EXPECT_FALSE(client.Connecting());
  EXPECT_FALSE(client.Connected());
  filler.Disconnect();
  // Neither connection keeps a socket open, and the cancelled one reports nothing.
  EXPECT_TRUE(PollUntil([&] { return Client::RunningThreads() == 0 && OpenSocketCount() == before; }));
  Message m;
  EXPECT_FALSE(client.GetNextMessage(m));
  EXPECT_TRUE(log.Containing("Client Recv").empty());
}

// A process that exits with connections open (threads blocked reading, or woken by a disconnect just
// before) ends their threads before the exit tears the log down: the exit hook registered first runs
// last and finds none left.
TEST(ClientExitTest, ConnectionThreadsEndBeforeTheProcessTearsDown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atexit(+[] { std::_Exit(Client::RunningThreads() == 0 ? 0 : 3); });
        Listener listener(8);
        auto open = std::make_unique<Client>();
        auto closing = std::make_unique<Client>();
        open->Connect("127.0.0.1", listener.port());
        closing->Connect("127.0.0.1", listener.port());
        PollUntil([&] { return open->Connected() && closing->Connected(); });
        closing->Disconnect();
        open.release();  // still connected at exit
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tabla::tcp
