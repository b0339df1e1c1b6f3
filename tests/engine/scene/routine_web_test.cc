// Routines awaiting web requests inside the frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/web_await.h"
#include "engine/scene/world.h"
#include "support/web_test_server.h"

namespace engine {
namespace {

class Host : public Component {
 public:
  ENGINE_OBJECT_TYPE("Host")
};

TEST(RoutineWebTest, ARoutineResumesWhenItsRequestIsDelivered) {
  Log::SetStderrSink(false);
  tabla::testing::WebTestServer server;
  server.server().Get(
      "/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  server.Start();

  World world(WorldOptions{.virtual_clock = true});
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::string body;
  int resumed_frame = -1;
  auto routine = [&]() -> Routine {
    auto request = WebRequest::Get(server.Url("/hello"));
    request->Send();
    co_await WaitForRequest(request);
    body = request->text();
    resumed_frame = Time::frameCount();
  };
  host->StartCoroutine(routine());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (resumed_frame < 0 && std::chrono::steady_clock::now() < deadline) {
    world.web().WaitForDelivery(std::chrono::milliseconds(50));
    world.Step();
  }
  EXPECT_EQ(body, "hi");
  EXPECT_GT(resumed_frame, 0);
  Log::Reset();
}

// Under the virtual clock a request sent in frame N is delivered in frame N+1, however long it takes
// (up to its own time-out), and the results of one frame arrive in the order they were sent.
class LockstepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrSink(false);
    auto& s = server_.server();
    s.Get(R"(/slow/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
      res.set_content(req.matches[1], "text/plain");
    });
    s.Get("/never", [this](const httplib::Request&, httplib::Response& res) {
      server_.HoldUntilReleased();
      res.set_content("late", "text/plain");
    });
    server_.Start();
  }
  void TearDown() override { Log::Reset(); }

  // Sends GET `path` now; the callback records the frame and the outcome.
  void Send(const std::string& path, int timeout_seconds = 0) {
    auto request = WebRequest::Get(server_.Url(path));
    if (timeout_seconds > 0) request->set_timeout(timeout_seconds);
    request->SetCompletionCallback([this, path](WebRequest& r) {
      seen.push_back(path + "@" + std::to_string(Time::frameCount()) + ":" +
                     (r.isNetworkError() ? r.error() : std::string(r.text())));
    });
    request->Send();
  }

  tabla::testing::WebTestServer server_;
  World world_{WorldOptions{.virtual_clock = true}};
  std::vector<std::string> seen;
};

TEST_F(LockstepTest, ARequestOfOneFrameIsDeliveredInTheNextInSendOrder) {
  world_.Step();  // frame 1
  Send("/slow/300");
  Send("/slow/0");
  world_.Step();  // frame 2 waits for both
  EXPECT_EQ(seen, (std::vector<std::string>{"/slow/300@2:300", "/slow/0@2:0"}));

  // A request sent while results are delivered belongs to that frame: it arrives in the next one.
  seen.clear();
  auto chained = WebRequest::Get(server_.Url("/slow/0"));
  chained->SetCompletionCallback([this](WebRequest&) { Send("/slow/100"); });
  chained->Send();
  world_.Step();
  EXPECT_TRUE(seen.empty());
  world_.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"/slow/100@4:100"}));
}

TEST_F(LockstepTest, AWaitEndsAtTheRequestsOwnTimeOutOrTheLockstepLimit) {
  world_.web().SetLockstep(true, std::chrono::milliseconds(300));
  world_.Step();
  Send("/never", 1);
  world_.Step();
  Send("/never");
  world_.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"/never@2:Request timeout", "/never@3:Request timeout"}));
  server_.Release();
  for (int i = 0; i < 3; ++i) world_.Step();  // the stopped transfers' late results are dropped
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(world_.web().in_flight(), 0u);
}

}  // namespace
}  // namespace engine
