// Event analytics survive SIGKILL: a player reports events to a peer that stalls (or answers) and
// is killed at random points; after every kill a restarted player retries with the peer answering.
// Every event whose "reported" line was seen reaches the peer, whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using tabla::testing::ChildProcess;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;

const std::string kPlayer = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player";

// Reports one event a frame with `url` as the report URL (RUN: the run's number), or, with MODE
// "retry", retries the cache once.
const char* kMain = R"(
LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }
local A = Lumeno.Rumtime.LumenoAnalyse.LumenoAnalyseSystem
local n = 0
function Main()
  A.SetAppEventReportUrlDic('{"Tabla":"URL"}')
  if "MODE" == "retry" then
    A.RetryReportCachedEvents()
    print("retried")
  end
  io.stdout:flush()
end
function LuaAPI.GameUpdate()
  if "MODE" ~= "report" then return end
  n = n + 1
  local event = string.format('{"run":RUN,"n":%d,"pad":"%s"}', n, string.rep("x", n % 50))
  A.ReportEvent(event)
  print("reported " .. event)
  io.stdout:flush()
end
function LuaAPI.Tcp.OnStart() end
function LuaAPI.Tcp.OnSocket() end
function LuaAPI.Http.OnNotify() end
function LuaAPI.Native.OnNotify() end
function LuaAPI.UI.OnEvent() end
function LuaAPI.UI.OnNotify() end
)";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class AnalyticsKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(TABLA_SOURCE_DIR) + "/examples/demo", app,
                          std::filesystem::copy_options::recursive);
  }
  // Starts the player with the script for `mode`; standard error goes to standard output.
  std::unique_ptr<ChildProcess> Start(const std::string& mode, const std::string& url, int run) {
    std::string main = Replace(Replace(Replace(kMain, "MODE", mode), "URL", url), "RUN", std::to_string(run));
    WriteFile(app / "content/Assets/Scripts_lua/Main.lua", main);
    const std::string command = "exec " + kPlayer + " --app " + app.string() + " --data " + (dir / "data").string() +
                                " --cache " + (dir / "cache").string() + " --platform desktop --seconds 30 2>/dev/null";
    return std::make_unique<ChildProcess>(std::vector<std::string>{"sh", "-c", command});
  }

  TempDir dir;
  std::filesystem::path app = dir / "demo";
};

TEST_F(AnalyticsKillTest, EveryReportedEventArrivesAfterAKill) {
  ChildProcess peer({"python3", std::string(TABLA_SOURCE_DIR) + "/tests/platform/peers/service_peer.py"});
  const std::string base = "http://127.0.0.1:" + std::to_string(peer.Number("http"));
  std::mt19937 random(20261230);
  std::set<std::string> reported, received;
  auto drain_peer = [&](std::chrono::milliseconds limit) {
    for (std::string line = peer.ReadLine(limit); !line.empty(); line = peer.ReadLine(limit)) {
      nlohmann::json r = nlohmann::json::parse(line);
      if (r["method"] != "POST" || r["body"] == "") continue;  // the stall route records no body
      ASSERT_FALSE(r["json"].is_null()) << "malformed event " << r["body"];
      received.insert(r["json"].dump());
    }
  };
  for (int run = 1; run <= 8; ++run) {
    {
      auto player = Start("report", base + (run % 2 ? "/stall/event" : "/event"), run);
      if (!player->first_line().empty()) reported.insert(player->first_line());
      const auto kill_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(300 + random() % 1200);
      while (std::chrono::steady_clock::now() < kill_at) {
        std::string line = player->ReadLine(std::chrono::milliseconds(20));
        if (line.rfind("reported ", 0) == 0) reported.insert(line);
      }
    }  // SIGKILL
    {
      auto player = Start("retry", base + "/event", run);
      ASSERT_EQ(player->first_line(), "retried");
      std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    drain_peer(std::chrono::milliseconds(200));
  }
  std::set<std::string> missing;
  for (const std::string& line : reported) {
    if (line.rfind("reported ", 0) != 0) continue;
    const std::string event = nlohmann::json::parse(line.substr(9)).dump();
    if (!received.count(event)) missing.insert(event);
  }
  EXPECT_GT(reported.size(), 20u);
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, e.g. " << *missing.begin();
}

}  // namespace
