// A script prepares engine web requests, hands them to CorvanaHttpClient.request, starts the routines
// it gets (and the blocking form POST's) with CoroutineManager.AddCoroutine and waits with
// coroutine.www, against the Python HTTP peer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/coroutine_manager.h"
#include "engine/lua/script_routines.h"
#include "engine/scene/world.h"
#include "net/bind_net.h"
#include "net/http/corvana_http_client.h"
#include "net_test_util.h"
#include "support/lua_test_util.h"

namespace tabla {
namespace {

constexpr char kScript[] = R"lua(
local Net, WebRequest = Velmora.Net, Engine.WebRequest
local http = Net.CorvanaHttpClient.getInstance()
results = {}
local function note(text) results[#results + 1] = text end

http.ReceiveHttpHandler = function(id, value) note("text " .. id .. " " .. value) end
http.ReceiveHttpBytesHandler = function(id, value) note("bytes " .. id .. " " .. #value) end
http.HttpErrorHandler = function() end

function Start(base, port)
  -- A prepared request whose result is queued under an id; the script also waits for it itself.
  local www = WebRequest.Get(base .. "/api?x=1")
  www:SetRequestHeader("X-Test", "yes")
  CoroutineManager.AddCoroutine(http:request("mine", www, false))
  coroutine.start(function()
    coroutine.www(www)
    note("waited " .. tostring(www.isDone) .. " " .. www.responseCode .. " " .. www.text)
  end)

  -- With callbacks: nothing is queued, the callback gets the request.
  local failing = WebRequest.Get(base .. "/status/500")
  CoroutineManager.AddCoroutine(http:request(failing,
    function(w) note("success " .. w.responseCode) end,
    function(w) note("failure " .. w.error .. " " .. tostring(w.isHttpError)) end))

  -- The blocking form POST, started by the script.
  local arg = Net.CorvanaHttpArgument("form", "127.0.0.1", port, "form")
  arg:addArgument("a", 1)
  local post = http:HttpPostRequest(arg)
  CoroutineManager.AddCoroutine(post)
  local ok, err = pcall(CoroutineManager.AddCoroutine, post)
  note("again " .. tostring(ok) .. " " .. tostring(err):match("started already") )
end
)lua";

class HttpScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net::CorvanaHttpClient::Destroy();
    state = std::make_unique<engine::lua::State>();
    BindNet(*state);
    engine::lua::InstallScriptRoutines(*state, [] { return CoroutineManager::Instance(); });
    state->DoString(kScript, "=http_script");
  }
  void TearDown() override {
    state.reset();
    net::CorvanaHttpClient::Destroy();
  }

  testing::NetLogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  testing::ChildProcess peer{{"python3", testing::SourcePath("tests/net/peers/http_peer.py")}};
  const int port = peer.Number("http");
  std::unique_ptr<engine::lua::State> state;
};

TEST_F(HttpScriptTest, ScriptsStartPreparedRequestsAndWaitForThem) {
  state->Call("Start", "http://127.0.0.1:" + std::to_string(port), port);
  const auto count = [&] { return testing::LuaEval<int>(*state, "#results"); };
  ASSERT_TRUE(testing::PollUntil([&] { return count() >= 5; },
                                 [&] {
                                   world.Step();
                                   net::CorvanaHttpClient::getInstance()->releaseMessage();
                                 }))
      << testing::LuaEval<std::string>(*state, "table.concat(results, '\\n')");
  state->DoString("table.sort(results)");
  EXPECT_EQ(testing::LuaEval<std::string>(*state, "table.concat(results, '\\n')"),
            "again false started already\n"
            "failure HTTP/1.1 500 Internal Server Error true\n"
            "text form application/x-www-form-urlencoded;charset=utf8|a=1\n"
            "text mine GET /api?x=1\n"
            "waited true 200 GET /api?x=1");
  EXPECT_EQ(log.Messages(engine::LogType::Exception), std::vector<std::string>{});
}

}  // namespace
}  // namespace tabla
