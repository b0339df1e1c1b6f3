// The network module: packets and HTTP results at once, connection errors, HTTP errors and
// diagnosis results latched and handed to the scripts at the next module pass, in their order.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/lua/lua_module.h"
#include "support/host_fixture.h"
#include "support/lua_test_util.h"

namespace tabla {
namespace {

// Scripts that log byte-exact: bodies as hex.
const char* kNetMainLua = R"(
LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }
local function hex(s) return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end)) end
local function say(...) Logger.Infor("script " .. table.concat({...}, " ")) end
function Main() end
function LuaAPI.GameUpdate() say("GameUpdate") end
function LuaAPI.Tcp.OnStart() say("OnStart") end
function LuaAPI.Tcp.OnSocket(cmd, code, body) say("OnSocket", tostring(cmd), tostring(code), hex(body)) end
function LuaAPI.Http.OnNotify(id, result) say("Http.OnNotify", id, hex(result)) end
)";

std::string Hex(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += fmt::format("{:02x}", c);
  return out;
}

class NetModuleTest : public testing::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    package->assets["Assets/Scripts_lua/Main.lua"] = kNetMainLua;
    StartRoot();
    ASSERT_TRUE(RunUntilEvent("script OnStart"));
    Frames(1);
    journal = {};
  }
  std::vector<std::string> NextFrame() {
    journal = {};
    Frames(1);
    return Without({"script GameUpdate", "CorvanaHttpClient.releaseMessage"});
  }
  using Events = std::vector<std::string>;
};

TEST_F(NetModuleTest, LatchedResultsReachTheScriptsAtTheNextPassInOrder) {
  http->ReceiveNetDetectionHandler.Invoke(R"({"btn":"retry"})");
  tcp->TcpErrorHandler.Invoke("refused");
  tcp->TcpErrorHandler.Invoke("Disconnect");  // replaces the earlier one
  http->HttpErrorHandler.Invoke("https://api/x", "timeout");
  EXPECT_TRUE(journal.events.empty());
  EXPECT_EQ(NextFrame(),
            (Events{"script OnSocket 60002 0 " + Hex("Disconnect"),
                    "script OnSocket 60005 https://api/x " + Hex("timeout"),
                    "script OnSocket 60006 0 " + Hex(R"({"btn":"retry"})"), "TcpClient.TickClient"}));
  EXPECT_EQ(NextFrame(), Events{"TcpClient.TickClient"});
}

TEST_F(NetModuleTest, AnErrorOfTheConnectionTickArrivesInTheFollowingFrame) {
  tcp->on_tick = [this] {
    tcp->on_tick = nullptr;
    tcp->TcpErrorHandler.Invoke("Disconnect");
  };
  EXPECT_EQ(NextFrame(), Events{"TcpClient.TickClient"});
  EXPECT_EQ(NextFrame(), (Events{"script OnSocket 60002 0 " + Hex("Disconnect"), "TcpClient.TickClient"}));
}

TEST_F(NetModuleTest, PacketsAndHttpResultsGoAtOnceWithTheirExactBytes) {
  const std::string body("\x00\x01\xff z", 5);
  tcp->ReceiveTcpHanler.Invoke(PacketView{1001, -2, body});
  http->ReceiveHttpHandler.Invoke("7", R"({"ok":true})");
  http->ReceiveHttpBytesHandler.Invoke("8", body);
  EXPECT_EQ(journal.events,
            (Events{"script OnSocket 1001 -2 " + Hex(body), "script Http.OnNotify 7 " + Hex(R"({"ok":true})"),
                    "script Http.OnNotify 8 " + Hex(body)}));
}

TEST_F(NetModuleTest, WithoutTheScriptFunctionBytesAreSkippedButTextFails) {
  auto* lua = TablaClient::Instance()->FindModule<LuaModule>("LuaModule");
  lua->lua()->DoString("LuaAPI.Http.OnNotify = nil");
  http->ReceiveHttpBytesHandler.Invoke("8", "bytes");
  EXPECT_THROW(http->ReceiveHttpHandler.Invoke("7", "text"), engine::lua::Error);
  EXPECT_TRUE(journal.events.empty());
}

TEST_F(NetModuleTest, ReleasedModulesHearNothing) {
  TablaClient::Instance()->RemoveAllModules();
  tcp->ReceiveTcpHanler.Invoke(PacketView{1, 0, "x"});
  tcp->TcpErrorHandler.Invoke("Disconnect");
  http->ReceiveHttpHandler.Invoke("7", "text");
  EXPECT_TRUE(tcp->ReceiveTcpHanler.empty());
  EXPECT_TRUE(http->ReceiveHttpHandler.empty());
  EXPECT_TRUE(journal.events.empty());
}

// A result too large for the scripts' memory fails as a Lua error of the delivery, and the next one
// reaches the scripts.
TEST_F(NetModuleTest, AResultTooLargeToHandOverIsAnErrorAndTheNextOneArrives) {
  const std::string big(4 << 20, 'x');
  {
    testing::LimitedAllocator allocator(LuaModule::instance()->lua()->L());
    allocator.set_limit(1 << 20);
    try {
      http->ReceiveHttpBytesHandler.Invoke("big", big);
      ADD_FAILURE() << "no error";
    } catch (const engine::lua::Error& error) {
      EXPECT_EQ(error.message(), "not enough memory");
    }
  }
  journal = {};
  http->ReceiveHttpBytesHandler.Invoke("small", "ok");
  EXPECT_EQ(journal.events, Events{"script Http.OnNotify small " + Hex("ok")});
}

}  // namespace
}  // namespace tabla
