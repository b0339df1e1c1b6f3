// Routines awaiting web requests inside the frame loop.
#include <gtest/gtest.h>

#include <chrono>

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

}  // namespace
}  // namespace engine
