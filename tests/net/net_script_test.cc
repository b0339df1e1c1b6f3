// A game script against the dev server: it connects, takes the key the server hands over, switches
// encryption on, echoes 1,000 sendPbf packets with pb bodies, samples their round trips and makes
// HTTP requests. The test drives the frames as the host's run state does: the world's frame (the
// script's coroutines), then TcpClient's tick, then the HTTP delivery.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/lua/script_routines.h"
#include "engine/scene/world.h"
#include "net/bind_net.h"
#include "net/http/corvana_http_client.h"
#include "net/tcp/net_rtt.h"
#include "net/tcp/tcp_client.h"
#include "net_test_util.h"
#include "support/lua_test_util.h"
#include "support/pb_protoc.h"

namespace tabla {
namespace {

using namespace std::chrono_literals;

// Goes to the server on its command line. The script does not get it from here but from the first
// packet it receives. Its 32 bytes select AES-256.
constexpr char kKey[] = "k3y-of-the-d3vs3rver-32-bytes!!!";

// Compiled by protoc during the test and loaded by the script as a descriptor set. The bodies'
// zeros and 0xFF go into the bytes field, because a proto3 string must be valid UTF-8.
constexpr char kSchema[] = R"(
syntax = "proto3";
package echo;
message Note {
  int32 seq = 1;
  bytes blob = 2;
  string text = 3;
}
)";

// The script under test. Everything it finds wrong goes to NetEcho.errors.
constexpr char kScript[] = R"lua(
local TCP, Net = Velmora.TCP, Velmora.Net
local pb = require "pb"

local TOTAL, WINDOW, ECHO_CMD, KEY_CMD = 1000, 64, 4101, 1
local RAW = "\0\255raw\0bytes\255"

NetEcho = { errors = {}, received = 0, http = {} }
local E = NetEcho
local index_of, seen = {}, {}
local last_index

local function fail(text)
  if #E.errors < 20 then E.errors[#E.errors + 1] = text end
end
local function expect(cond, text)
  if not cond then fail(text) end
end

-- Bodies of 8 to 60 bytes holding zeros and 0xFF, so that they cross block boundaries when encrypted.
local function body(seq)
  local bytes = { "\0", "\255" }
  for k = 1, seq % 50 do bytes[#bytes + 1] = string.char((seq * 31 + k * 17) % 256) end
  return pb.encode("echo.Note", { seq = seq, blob = table.concat(bytes) .. "\0\255", text = "note " .. seq })
end

local function on_sent(p)
  expect(PHASE == "tick", "sent outside the tick: " .. tostring(PHASE))
  local seq = pb.decode("echo.Note", p.Body).seq
  expect(last_index == nil or p.IndexID == last_index + 1, "index ids out of order at " .. seq)
  last_index = p.IndexID
  index_of[seq] = p.IndexID
end

local function on_packet(p)
  expect(PHASE == "tick", "received outside the tick: " .. tostring(PHASE))
  if E.key == nil then
    expect(p.CommandID == KEY_CMD and p.IndexID == 0 and p.MarkCode == 0, "the first packet is not the key")
    E.key = p.Body
    return
  end
  local note = pb.decode("echo.Note", p.Body)
  local seq = note.seq
  expect(not seen[seq], "echo " .. seq .. " came twice")
  seen[seq] = true
  expect(p.CommandID == ECHO_CMD and p.ErrorCode == 0, "echo " .. seq .. " has the wrong header")
  expect(p.MarkCode == 1 and p.BodyLength == (#p.Body - #p.Body % 16 + 16), "echo " .. seq .. " was not encrypted")
  expect(p.IndexID == index_of[seq], "echo " .. seq .. " has index id " .. p.IndexID)
  expect(p.Body == body(seq), "echo " .. seq .. " has another body")
  E.received = E.received + 1
end

local function on_http(kind)
  return function(id, value)
    expect(PHASE == "release", "HTTP result outside releaseMessage")
    E.http[#E.http + 1] = kind .. " " .. id .. " " .. value
  end
end

local function main(tcp_port, http_port)
  local tcp, http = TCP.TcpClient.getInstance(), Net.CorvanaHttpClient.getInstance()
  tcp:connectWithIP("127.0.0.1", tcp_port)
  while not (E.connected and E.key) do coroutine.step() end
  TCP.TcpClient.SetEncrypt(true, E.key)
  TCP.NetRTT.Instance:_Register(ECHO_CMD, 100)

  local next_seq = 1
  while E.received < TOTAL do
    while next_seq <= TOTAL and next_seq - E.received <= WINDOW do
      TCP.TcpClient.sendPbf(ECHO_CMD, body(next_seq))
      next_seq = next_seq + 1
    end
    coroutine.step()
  end
  E.rtt = TCP.NetRTT.Instance:GetRttList()

  local arg = Net.CorvanaHttpArgument("query", "127.0.0.1", http_port, "echo")
  arg:addArgument("a", 1)
  arg:addArgument("b", "two")
  http:get(arg)
  http:post("raw", "http://127.0.0.1:" .. http_port .. "/echo", RAW)
  while #E.http < 2 do coroutine.step() end
  table.sort(E.http)
  expect(E.http[1] == "bytes raw " .. RAW, "raw POST gave " .. E.http[1])
  expect(E.http[2] == "text query a=1&b=two", "GET gave " .. E.http[2])
  tcp:disConnect()
  E.done = true
end

function NetEcho.Start(tcp_port, http_port, schema)
  assert(pb.load(schema))
  local tcp, http = TCP.TcpClient.getInstance(), Net.CorvanaHttpClient.getInstance()
  TCP.NetRTT.Instance:Enable()
  tcp.TcpConnectHandler = tcp.TcpConnectHandler + function(text)
    expect(text == "", "connect text " .. text)
    E.connected = true
  end
  tcp.TcpErrorHandler = function(text) fail("TCP error " .. text) end
  tcp.SendTcpHanler = tcp.SendTcpHanler + on_sent
  tcp.ReceiveTcpHanler = tcp.ReceiveTcpHanler + on_packet
  http.ReceiveHttpHandler = on_http("text")
  http.ReceiveHttpBytesHandler = on_http("bytes")
  coroutine.start(main, tcp_port, http_port)
end

function NetEcho.Done() return E.done == true end
function NetEcho.Report()
  return table.concat(E.errors, "\n"), E.received, table.concat(E.rtt or {}, ","), #E.http
end
)lua";

// An empty component that gives the script's coroutines an object to run on; the callback passed
// to InstallScriptRoutines returns it.
class Host : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("NetScriptHost")
};

// Holds the world, the Lua state and the log of one run. The TCP client, the sampler, the HTTP
// client and the encryption setting are process-wide instead, so Reset has to clear them before
// and after.
class NetScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    host = engine::GameObject::Create("script host")->AddComponent<Host>();
    auto source = std::make_shared<testing::LuaMemorySource>();
    // The search folder added below plus the module name net_echo lead to this path, so the script
    // loads from memory under the name that DoFile is given.
    source->Put("Assets/Scripts_lua/net_echo.lua", kScript);
    state = std::make_unique<engine::lua::State>();
    state->loader().SetSource(source);
    state->loader().AddSearchFolder("Assets/Scripts_lua");
    BindNet(*state);
    engine::lua::InstallScriptRoutines(*state, [this] { return host; });
  }
  // The disconnect covers a run that stopped before the script closed the connection itself. The
  // final poll waits up to 20 seconds, PollUntil's default, for the connection threads to end, so
  // that none runs on into another test.
  void TearDown() override {
    state.reset();
    tcp::TcpClient::getInstance()->disConnect();
    Reset();
    EXPECT_TRUE(testing::PollUntil([] { return tcp::Client::RunningThreads() == 0; }));
  }
  // Encryption is switched off here because the script turns it on through a static setting, which
  // would otherwise mark the packets of whichever test comes next.
  static void Reset() {
    tcp::Packet::SetEncrypt(false, "");
    tcp::NetRTT::Destroy();
    tcp::TcpClient::Destroy();
    net::CorvanaHttpClient::Destroy();
  }

  // Publishes the current part of the frame as the Lua global PHASE. The script's handlers compare
  // it with "tick" or "release" and record an error when they are called at another time, so it
  // must be set before the call it describes.
  void SetPhase(const char* phase) {
    lua_pushstring(state->L(), phase);
    lua_setglobal(state->L(), "PHASE");
  }
  // One frame as the run state runs it.
  void Frame() {
    SetPhase("frame");
    // Resumes the script's main coroutine, which tops up its window of packets: with none answered
    // yet it queues sequence numbers 1 to 64, then yields until the next frame.
    world.Step();
    SetPhase("tick");
    // The script expects its send and receive handlers to run inside this call, on the thread that
    // owns the Lua state.
    tcp::TcpClient::getInstance()->TickClient();
    SetPhase("release");
    // HTTP results are handed to the script here, which is why its two result handlers expect the
    // phase "release".
    net::CorvanaHttpClient::getInstance()->releaseMessage();
  }

  testing::NetLogCapture log;
  engine::World world;
  Host* host = nullptr;
  std::unique_ptr<engine::lua::State> state;
};

TEST_F(NetScriptTest, ScriptEchoesEncryptedPacketsAndMakesHttpRequests) {
  // Port 0 lets the system pick free ports, so the test does not depend on a fixed one being
  // unused. The server reports the chosen ports on its first line, which Number reads.
  testing::ChildProcess server({testing::BinaryPath("tools/devserver/devserver"), "--port", "0",
                                "--http-port", "0", "--key", kKey, "--lifetime", "120"});
  // Without a port the script could not connect and the loop below would run to its deadline, so
  // the test ends here and shows what the server printed.
  ASSERT_GT(server.Number("tcp"), 0) << server.first_line();
  testing::TempDir dir;
  // The schema must be on disk before Protoc is built, since it is given only the directory and
  // the file name.
  testing::WriteFile(dir / "echo.proto", kSchema);
  testing::Protoc protoc(dir.path(), {"echo.proto"});

  // Running the file only defines NetEcho and its functions; no connection is made until Start is
  // called.
  state->DoFile("net_echo");
  // Start attaches the handlers before it launches the coroutine that connects, so the key packet,
  // which comes first, is not missed. The script registers its command with the sampler only after
  // connecting, because a connect event clears the registrations.
  state->Call("NetEcho.Start", server.Number("tcp"), server.Number("http"), protoc.DescriptorSet());
  // A steady clock keeps the limit at 60 seconds even if the system time changes. When it runs
  // out, the checks below still run and show how far the script got.
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!state->Call<bool>("NetEcho.Done") && std::chrono::steady_clock::now() < deadline) {
    Frame();
    std::this_thread::sleep_for(1ms);
  }

  // The script's four return values fill the tuple in order. If the run ended before the round
  // trips were stored, the third is an empty string and the check on its prefix fails.
  const auto [errors, received, rtt, http_results] =
      state->Call<std::tuple<std::string, int, std::string, int>>("NetEcho.Report");
  // The script collects its failed checks and TCP errors here, at most 20 of them, one to a line.
  EXPECT_EQ(errors, "");
  // The key packet is not counted, so this is the number of echoes alone.
  EXPECT_EQ(received, 1000);
  EXPECT_EQ(http_results, 2);
  // Command id, average milliseconds, samples: every echo was matched by its index id.
  ASSERT_EQ(rtt.rfind("4101,", 0), 0u) << rtt;
  // The list is one triple such as "4101,3,1000". Only the count after the last comma is compared,
  // because the average depends on the machine.
  EXPECT_EQ(rtt.substr(rtt.rfind(',') + 1), "1000") << rtt;
  // The flag is set by the last statement of the script's coroutine, so it stays false when the
  // script stops early, even if no check failed.
  EXPECT_TRUE(state->Call<bool>("NetEcho.Done"));
  EXPECT_EQ(log.Messages(engine::LogType::Error), std::vector<std::string>{});
  EXPECT_EQ(log.Messages(engine::LogType::Exception), std::vector<std::string>{});
  // The key must not appear in any log message, of whatever type.
  EXPECT_EQ(log.Containing(kKey), std::vector<std::string>{});
}

}  // namespace
}  // namespace tabla
