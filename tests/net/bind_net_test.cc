// The transport as the scripts reach it: every bound name, the packet classes, overloads, records
// crossing both ways, handler fields and errors, each from Lua snippets in a fresh state.
#include "net/bind_net.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/http/corvana_http_client.h"
#include "net/tcp/net_rtt.h"
#include "net/tcp/tcp_client.h"
#include "net_test_util.h"
#include "support/lua_test_util.h"

namespace tabla {
namespace {

using net::CorvanaHttpArgument;
using net::CorvanaHttpClient;
using tcp::InputPacket;
using tcp::NetRTT;
using tcp::OutputPacket;
using tcp::Packet;
using tcp::TcpClient;

constexpr char kKey[] = "0123456789abcdef";

// Content of a received packet: command id, index id, mark byte, error code, body.
std::string Content(std::uint16_t cmd, std::int32_t index, unsigned char mark, std::int16_t error,
                    std::string_view body) {
  // The result starts at the command id. The 4-byte length that precedes a whole packet is not
  // included, so callers who need it put it in front themselves.
  std::string out;
  // Writes the low byte first: 513 is 0x0201, so put(513, 2) appends 01 02.
  auto put = [&out](std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  put(cmd, 2);
  put(static_cast<std::uint32_t>(index), 4);
  // The mark is one byte of data in a two-byte field, so the second byte is 0. With it the header
  // comes to 2 + 4 + 2 + 2 = 10 bytes.
  put(mark, 2);
  put(static_cast<std::uint16_t>(error), 2);
  out += body;
  return out;
}

// Gives each test a fresh Lua state with the transport bound and the globals TCP, Net, tcp, rtt
// and http set. The packet encryption settings and the three singletons are process-wide, so they
// are put back both before and after a test; otherwise handlers, queued packets or registered ids
// would carry over into the next one.
class BindNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    state = std::make_unique<engine::lua::State>();
    // Must come before the script below, which looks up Velmora.TCP and Velmora.Net.
    BindNet(*state);
    state->DoString(R"(
      TCP, Net = Velmora.TCP, Velmora.Net
      tcp = TCP.TcpClient.getInstance()
      rtt = TCP.NetRTT.Instance
      http = Net.CorvanaHttpClient.getInstance()
    )");
  }
  void TearDown() override {
    // The Lua state goes first, while the singletons that its globals tcp, rtt and http refer to
    // still exist.
    state.reset();
    Reset();
  }
  static void Reset() {
    Packet::SetEncrypt(false, "");
    NetRTT::Destroy();
    TcpClient::Destroy();
    CorvanaHttpClient::Destroy();
  }

  // Sets a global from raw bytes. The length is passed along, so zero bytes inside packets, keys
  // and cipher text reach Lua intact, which a C string would not allow.
  void SetString(const char* name, std::string_view bytes) {
    lua_pushlstring(state->L(), bytes.data(), bytes.size());
    lua_setglobal(state->L(), name);
  }
  // tostring() of a Lua expression.
  std::string Text(const std::string& expression) {
    // Going through tostring() lets one string comparison serve numbers, booleans and nil alike: a
    // missing body reads as "nil", a true comparison as "true".
    return testing::LuaEval<std::string>(*state, "tostring(" + expression + ")");
  }

  testing::NetLogCapture log;
  std::unique_ptr<engine::lua::State> state;
};

// Evaluates type() on each name, so a renamed or dropped binding shows up as "nil". The packet and
// argument objects made first are needed because their fields and methods are looked up on an
// instance, not on the class table.
TEST_F(BindNetTest, EveryBoundNameIsReachableAsSpelled) {
  state->DoString(R"(
    arg = Net.CorvanaHttpArgument("id", "h", "api")
    inp = TCP.InputPacket(1, "x")
  )");
  struct Case {
    const char* expression;
    const char* type;
  };
  // The spellings are what scripts use, so SendTcpHanler and ReceiveTcpHanler have to stay as they
  // are. The "nil" rows matter too: registration is bound only as _Register, and the C++ member
  // script_id is visible to scripts only as __id.
  const Case cases[] = {
      {"TCP.Packet.SetEncrypt", "function"},
      {"TCP.Packet.Encrypt", "function"},
      {"TCP.Packet.Decrypt", "function"},
      {"TCP.Packet.New", "function"},
      {"TCP.Packet.MarkType", "table"},
      {"inp.PacketLength", "number"},
      {"inp.BodyLength", "number"},
      {"inp.CommandID", "number"},
      {"inp.IndexID", "number"},
      {"inp.MarkCode", "number"},
      {"inp.ErrorCode", "number"},
      {"inp.Body", "string"},
      {"TCP.InputPacket.New", "function"},
      {"inp.ReadByte", "function"},
      {"inp.ReadShort", "function"},
      {"inp.ReadInt", "function"},
      {"inp.ReadLong", "function"},
      {"inp.ReadByteBuffer", "function"},
      {"inp.ReadString", "function"},
      {"TCP.OutputPacket", "table"},
      {"rawget(TCP.OutputPacket, 'New')", "nil"},  // Packet.New is reached through the base
      {"TCP.TcpClient.getInstance", "function"},
      {"TCP.TcpClient.SetEncrypt", "function"},
      {"TCP.TcpClient.send", "function"},
      {"TCP.TcpClient.sendPbf", "function"},
      {"tcp.connectWithIP", "function"},
      {"tcp.connectWithName", "function"},
      {"tcp.disConnect", "function"},
      {"tcp.isConnected", "function"},
      {"tcp.TickClient", "function"},
      {"tcp.SendTcpHanler", "userdata"},
      {"tcp.ReceiveTcpHanler", "userdata"},
      {"tcp.TcpErrorHandler", "userdata"},
      {"tcp.TcpConnectHandler", "userdata"},
      {"rtt", "userdata"},
      {"rtt.Enable", "function"},
      {"rtt.Disable", "function"},
      {"rtt._Register", "function"},
      {"rtt.Register", "nil"},
      {"rtt.Unregister", "function"},
      {"rtt.GetRttList", "function"},
      {"rtt.GetRTTListString", "function"},
      {"rtt.ClearRTTList", "function"},
      {"rtt.CheckDiscardList", "function"},
      {"rtt.OnDestroy", "function"},
      {"arg.CommandID", "string"},
      {"arg.Args", "userdata"},
      {"arg.Protocol", "string"},
      {"arg.Host", "string"},
      {"arg.Port", "number"},
      {"arg.API", "string"},
      {"arg.addArgument", "function"},
      {"Net.CorvanaHttpClient.getInstance", "function"},
      {"http.get", "function"},
      {"http.post", "function"},
      {"http.postChinese", "function"},
      {"http.HttpPostRequest", "function"},
      {"http.getRedirectURL", "function"},
      {"http.request", "function"},
      {"http.releaseMessage", "function"},
      {"http.TestLuaToCs", "function"},
      {"http.ReceiveHttpHandler", "userdata"},
      {"http.ReceiveHttpBytesHandler", "userdata"},
      {"http.HttpErrorHandler", "userdata"},
      {"http.ReceiveNetDetectionHandler", "userdata"},
      {"http.__id", "string"},
      {"http.__name", "string"},
      {"http.script_id", "nil"},
      {"TCP.TcpOutputDelegate", "table"},
      {"TCP.TcpInputDelegate", "table"},
      {"TCP.TcpEventDelegate", "table"},
      {"Net.HttpEventHandler", "table"},
      {"Net.HttpErrorDelegate", "table"},
      {"Net.NetDetectionHandler", "table"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::LuaEval<std::string>(*state, std::string("type(") + c.expression + ")"), c.type)
        << c.expression;
  }
}

// Covers the constants, the constructor forms and the typed readers. Packets are given as Lua
// strings with zero and 0xFF bytes in them, to show that binary data is neither cut short nor
// altered on the way.
TEST_F(BindNetTest, PacketsBuiltAndReadFromLua) {
  // A whole packet: length 12, command id 513, index id 10001, mark 0, error code -7, body 00 FF.
  SetString("whole", std::string("\x0c\0\0\0", 4) + Content(513, 10001, 0, -7, std::string("\0\xff", 2)));
  // Mark byte 2: bit 0 is clear, so the body is plain.
  SetString("plain_mark", Content(7, 3, 2, 0, "ab"));
  // One value for each reader in turn, low byte first: FF is 255, FE FF is -2, FC FF FF FF is -4,
  // and FE with seven FF is -2 as a long. Then come a string with its 4-byte length 3 and three
  // raw bytes. That is 1 + 2 + 4 + 8 + 7 + 3 = 25, given explicitly because the literal contains
  // zeros.
  SetString("readers", std::string("\xff\xfe\xff\xfc\xff\xff\xff\xfe\xff\xff\xff\xff\xff\xff\xff"
                                   "\x03\0\0\0abc\0\xff\0",
                                   25));
  struct Case {
    const char* expression;
    const char* value;
  };
  // An empty packet has length 4 + 10 = 14, and the whole one 4 + 10 + 2 = 16. The form taking a
  // command id and a body stores the body but leaves BodyLength at 0. The form taking a length
  // expects the content without its prefix, hence whole:sub(5) with 12. A final true leaves Body
  // nil while the header fields are still read.
  const Case cases[] = {
      {"TCP.Packet.PACK_LENGTH", "4"},
      {"TCP.Packet.HEAD_LENGTH", "10"},
      {"TCP.Packet.BYTE_LENGTH", "1"},
      {"TCP.Packet.SHORT_LENGTH", "2"},
      {"TCP.Packet.INT_LENGTH", "4"},
      {"TCP.Packet.LONG_LENGTH", "8"},
      {"TCP.Packet.MarkType.None", "0"},
      {"TCP.Packet.MarkType.Encrypt", "1"},
      {"TCP.Packet.MarkType.Zip", "2"},
      {"TCP.Packet().PacketLength", "14"},
      {"TCP.Packet().Body", "nil"},
      {"TCP.InputPacket(513, '\\0\\255x').CommandID", "513"},
      {"TCP.InputPacket(513, '\\0\\255x').BodyLength", "0"},
      {"TCP.InputPacket(513, '\\0\\255x').Body == '\\0\\255x'", "true"},
      {"TCP.InputPacket(whole).CommandID", "513"},
      {"TCP.InputPacket(whole).IndexID", "10001"},
      {"TCP.InputPacket(whole).ErrorCode", "-7"},
      {"TCP.InputPacket(whole).PacketLength", "16"},
      {"TCP.InputPacket(whole).Body == '\\0\\255'", "true"},
      {"TCP.InputPacket(whole, false).Body == '\\0\\255'", "true"},
      {"TCP.InputPacket(whole, true).Body", "nil"},
      {"TCP.InputPacket(whole:sub(5), 12).IndexID", "10001"},
      {"TCP.InputPacket(whole:sub(5), 12, true).Body", "nil"},
      {"TCP.InputPacket(plain_mark, #plain_mark).MarkCode", "0"},
      {"TCP.InputPacket(plain_mark, #plain_mark).Body", "ab"},
      {"(function() local r = TCP.InputPacket(1, readers)\n"
       "  return table.concat({r:ReadByte(), r:ReadShort(), r:ReadInt(), r:ReadLong(), r:ReadString(),\n"
       "                       r:ReadByteBuffer(3) == '\\0\\255\\0' and 'bytes' or 'wrong'}, ',') end)()",
       "255,-2,-4,-2,abc,bytes"},
      {"(function() local p = TCP.InputPacket(1, '') p.ErrorCode = -3 return p.ErrorCode end)()", "-3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.expression), c.value) << c.expression;
}

// Compares the bound AES functions with cipher text made by a separate implementation, then checks
// that a received packet is decrypted with the key set from Lua.
TEST_F(BindNetTest, EncryptionMatchesTheOpensslCommandLine) {
  // Eight bytes with a zero at both ends, so a conversion that stops at a zero or trims the text
  // would be noticed. Padding brings the cipher text to one block of 16 bytes.
  const std::string plain("\0\xffhello\0", 8);
  const std::string cipher = testing::OpensslAesEcb(kKey, plain, false);
  SetString("plain", plain);
  SetString("cipher", cipher);
  SetString("key", kKey);
  // Mark 3 has bits 0 and 1 set, and bit 0 says that the body is encrypted.
  SetString("marked", Content(9, 42, 3, 0, cipher));
  // Offset 2 skips 'xx' and the count of 8 stops before 'yy', so only the named range may
  // influence the result.
  EXPECT_EQ(Text("TCP.Packet.Encrypt(key, 'xx' .. plain .. 'yy', 2, #plain) == cipher"), "true");
  EXPECT_EQ(Text("TCP.Packet.Decrypt(key, cipher, 0, #cipher) == plain"), "true");

  state->DoString("TCP.Packet.SetEncrypt(true, key)");
  EXPECT_EQ(Packet::CacheMark, Packet::MarkType::Encrypt);
  EXPECT_EQ(Packet::EncryptCode, kKey);
  // Of mark 3 only bit 0 is kept, so MarkCode reads 1. BodyLength stays at the 16 bytes received,
  // although Body is already the 8-byte plain text; the two must not be taken for each other.
  EXPECT_EQ(Text("(function() local p = TCP.InputPacket(marked, #marked)\n"
                 "  return table.concat({p.MarkCode, p.BodyLength, tostring(p.Body == plain)}, ',') end)()"),
            "1,16,true");
  // Switched on through Packet and off through TcpClient: both names change the same static
  // settings.
  state->DoString("TCP.TcpClient.SetEncrypt(false, '')");
  EXPECT_EQ(Packet::CacheMark, Packet::MarkType::None);
  EXPECT_EQ(Packet::EncryptCode, "");
}

// Each snippet must raise a Lua error whose text contains the given part. All of them run in one
// state, so what a snippet does before it fails, such as registering command id 9, stays in place
// for those after it.
TEST_F(BindNetTest, FailuresBecomeLuaErrors) {
  struct Case {
    const char* code;
    const char* message;  // a part of the error message
  };
  // The messages carry figures from the call: 'short' has 5 bytes where 14 are needed, and offset
  // 2 with count 5 would end at 7 in a string of 3. An inherited property is reported under the
  // class that defines it, so writing CommandID on an InputPacket names Packet.
  const Case cases[] = {
      {"TCP.InputPacket(1, 'ab'):ReadInt()",
       "read of 4 bytes at position 0 passes the end of a body of 2 bytes"},
      {"TCP.InputPacket('short')", "shorter than the 14-byte header"},
      {"TCP.InputPacket('0123456789', 11)", "has no complete 10-byte header"},
      {"TCP.InputPacket(true)", "no form of 'Velmora.TCP.InputPacket' takes (boolean)"},
      {"TCP.Packet.Encrypt('short key', 'x', 0, 1)", "AES key must be 16, 24 or 32 bytes"},
      {"TCP.Packet.Decrypt('0123456789abcdef', 'abc', 0, 3)", "AES"},
      {"TCP.Packet.Encrypt('0123456789abcdef', 'abc', 2, 5)", "byte range (offset 2, count 5"},
      {"TCP.InputPacket(1, 'x').CommandID = 2", "'Velmora.TCP.Packet.CommandID' is read-only"},
      {"tcp.Typo = 1", "'Velmora.TCP.TcpClient.Typo' is not a field or property"},
      {"tcp.isConnected()", "call methods with ':'"},
      {"TCP.TcpClient.send({})", "no form of 'Velmora.TCP.TcpClient.send' takes (table)"},
      {"TCP.OutputPacket(1, 0)", "attempt to call"},
      {"rtt:_Register(9, 50); rtt:_Register(9, 50)", "NetRTT: command id 9 is already registered"},
      {"local a = Net.CorvanaHttpArgument('i', 'h', 'p'); a:addArgument('k', 1); a:addArgument('k', 'v')",
       "the argument \"k\" was already added"},
      {"Net.CorvanaHttpArgument('i', 'h')",
       "no form of 'Velmora.Net.CorvanaHttpArgument' takes (string, string)"},
      {"http:request(nil, nil, nil)", "a web request is required"},
      {"http:request('id', 'not a request', true)", "no form of 'Velmora.Net.CorvanaHttpClient.request'"},
  };
  for (const Case& c : cases) {
    // The text after << is evaluated only when the check fails. The snippet then runs a second
    // time, and one with side effects may report a different error than it did at first.
    EXPECT_NE(testing::LuaErrorOf(*state, c.code).find(c.message), std::string::npos)
        << c.code << "\n  gave: " << testing::LuaErrorOf(*state, c.code);
  }
}

TEST_F(BindNetTest, HttpArgumentFormsFieldsAndArgumentTexts) {
  struct Case {
    const char* construct;
    const char* fields;  // Protocol|Host|Port|API|CommandID
  };
  // Without a protocol it is http, and without a port it is 80. In the last row the number 7
  // becomes the text command id and the string '8081' becomes a numeric port, so overloads are
  // chosen with conversion between numbers and strings.
  const Case cases[] = {
      {"Net.CorvanaHttpArgument('id', 'h', 'api')", "http|h|80|api|id"},
      {"Net.CorvanaHttpArgument('id', 'h', 8080, 'api')", "http|h|8080|api|id"},
      {"Net.CorvanaHttpArgument('id', 'https', 'h', 8443, '')", "https|h|8443||id"},
      {"Net.CorvanaHttpArgument.New(7, 'h', '8081', 'api')", "http|h|8081|api|7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text("(function() local a = " + std::string(c.construct) +
                   "\n  return table.concat({a.Protocol, a.Host, a.Port, a.API, a.CommandID}, '|') end)()"),
              c.fields)
        << c.construct;
  }
  // Calls made() once for made_args and keeps just the Args table, so the table is read later
  // without any script variable holding the object it came from. The fields are assigned after
  // construction to show that they are writable and that the URL follows them.
  state->DoString(R"(
    function made()
      local a = Net.CorvanaHttpArgument("id", "h", "api")
      a.Protocol, a.Host, a.Port, a.API = "https", "example.test", 8443, "v1/x"
      a:addArgument("n", 3)
      a:addArgument("f", 0.1)
      a:addArgument("s", "12")
      a:addArgument("big", 1e15)
      a:addArgument("neg", -2.5)
      return a
    end
    made_args = made().Args
  )");
  auto made = state->Call<std::shared_ptr<CorvanaHttpArgument>>("made");
  EXPECT_EQ(made->URL(), "https://example.test:8443/v1/x");
  // Numbers are written in their short form: 0.1 without rounding digits, and 1e15 in full instead
  // of with an exponent.
  EXPECT_EQ(made->ArgumentText(), "n=3&f=0.1&s=12&big=1000000000000000&neg=-2.5");
  // Four values joined without separators: 3, 0.1, 12 and -2.5 give "30.112-2.5".
  EXPECT_EQ(Text("made_args.n .. made_args.f .. made_args.s .. made_args.neg"), "30.112-2.5");
  // In the order the names were added.
  EXPECT_EQ(Text("table.concat(made_args.Keys, ',') .. ' ' .. made_args.Count"), "n,f,s,big,neg 5");
}

// Nothing is connected here. Sends only add to the queue, and the handlers are invoked directly
// from C++, so the test sees just the crossing between the two languages.
TEST_F(BindNetTest, PacketsCrossTheSendOverloadsAndTheHandlers) {
  // Three ways to set a handler field: assigning a plain function, adding one to the present value
  // with +, which also works while the field is empty, and assigning a delegate built by its type.
  state->DoString(R"(
    TCP.TcpClient.send(7)
    TCP.TcpClient.sendPbf(8, "\0\255")
    tcp.SendTcpHanler = function(p) sent = p end
    tcp.ReceiveTcpHanler = tcp.ReceiveTcpHanler + function(p) got = p end
    tcp.TcpErrorHandler = TCP.TcpEventDelegate(function(text) error_text = text end)
    tcp.TcpConnectHandler = function(text) connect_text = text end
  )");
  TcpClient* client = TcpClient::getInstance();
  EXPECT_EQ(client->QueuedPackets(), 2u);

  // The index id is assigned by the packet itself, so the expected text below reads it back from
  // the object. The body ends in a zero byte that has to count towards its length of 5.
  auto out = std::make_shared<OutputPacket>(9, std::string("body\0", 5));
  client->SendTcpHanler.Invoke(out);
  EXPECT_EQ(Text("table.concat({sent.CommandID, sent.IndexID, sent.BodyLength, #sent.Body}, ',')"),
            "9," + std::to_string(out->IndexID()) + ",5,5");
  // The script must see the derived class, not the Packet base, because sending the object back
  // below depends on its type being recognised.
  EXPECT_EQ(Text("getmetatable(sent) == TCP.OutputPacket"), "true");
  state->DoString("TCP.TcpClient.send(sent)");
  EXPECT_EQ(client->QueuedPackets(), 3u);

  // The length 11 is the 10-byte header plus one body byte.
  client->ReceiveTcpHanler.Invoke(std::make_shared<InputPacket>(Content(77, 12, 0, 5, "\xff"), 11));
  EXPECT_EQ(Text("table.concat({got.CommandID, got.IndexID, got.ErrorCode, got.Body:byte()}, ',')"),
            "77,12,5,255");
  client->TcpErrorHandler.Invoke("Disconnect");
  client->TcpConnectHandler.Invoke("");
  // Joining a nil would raise an error, so this also shows that the empty connect text arrives as
  // a string.
  EXPECT_EQ(Text("error_text .. '|' .. connect_text .. '|'"), "Disconnect||");
  EXPECT_EQ(Text("tcp.TcpErrorHandler"), "Velmora.TCP.TcpEventDelegate: 1 listeners");
}

// Handlers set from Lua receive their arguments from C++, and the script names __id and __name
// write the C++ members script_id and script_name.
TEST_F(BindNetTest, HttpHandlerFieldsAndScriptFields) {
  // keep() labels each call with its handler, so the joined results show which one ran and in what
  // order. The fallback for b is needed by the network detection handler, which passes a single
  // argument.
  state->DoString(R"(
    results = {}
    local function keep(kind) return function(a, b) results[#results + 1] = kind .. ":" .. a .. "=" .. (b or "") end end
    http.ReceiveHttpHandler = keep("text")
    http.ReceiveHttpBytesHandler = Net.HttpEventHandler(keep("bytes"))
    http.HttpErrorHandler = keep("error")
    http.ReceiveNetDetectionHandler = keep("detect")
    http.__id, http.__name = "the id", "the name"
    http:TestLuaToCs("a", "b")
  )");
  CorvanaHttpClient* client = CorvanaHttpClient::getInstance();
  EXPECT_EQ(client->script_id, "the id");
  EXPECT_EQ(client->script_name, "the name");
  client->ReceiveHttpHandler.Invoke("id", "text");
  client->ReceiveHttpBytesHandler.Invoke("raw", std::string("\0\xff", 2));
  client->HttpErrorHandler.Invoke("http://x", "refused");
  client->ReceiveNetDetectionHandler.Invoke("{}");
  EXPECT_EQ(Text("table.concat(results, ' ')"),
            "text:id=text bytes:raw=" + std::string("\0\xff", 2) + " error:http://x=refused detect:{}=");
}

// HttpPostRequest only builds the routine. Dropping it without running it must leave no queued
// result and no warning in the log.
TEST_F(BindNetTest, RoutinesComeBackUnstarted) {
  state->DoString(R"(
    local a = Net.CorvanaHttpArgument("form", "127.0.0.1", 1, "api")
    a:addArgument("k", "v")
    routine = http:HttpPostRequest(a)
  )");
  EXPECT_EQ(Text("type(routine)"), "userdata");
  EXPECT_EQ(Text("tostring(routine):match('^Routine: ')"), "Routine: ");
  state->DoString("routine = nil");
  // Forces the collection now, so that the routine is gone before the checks instead of at some
  // later moment.
  state->Collect();
  EXPECT_EQ(CorvanaHttpClient::getInstance()->QueuedResults(), 0u);
  EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
}

// Plays a request and its reply through the handlers with a clock and a random source under the
// test's control, so the measured times are exact.
TEST_F(BindNetTest, RoundTripSamplingDrivenFromLua) {
  NetRTT* sampler = NetRTT::Instance();
  std::int64_t now = 0;
  // The clock reads now by reference, so adding to that variable moves time forward without
  // waiting.
  sampler->SetClock([&now] { return now; });
  // With a random value of 0, command 7 at rate 100 is sampled while command 8 at rate 0 is not,
  // which makes 0 a real off switch.
  sampler->SetRandom([] { return 0; });
  state->DoString(R"(
    rtt:Enable()
    rtt:_Register(7, 100)
    rtt:_Register(8, 0)
  )");
  TcpClient* client = TcpClient::getInstance();
  // Enabling adds one listener to each of the three handlers; the # operator gives the listener
  // count.
  EXPECT_EQ(Text("#tcp.SendTcpHanler .. #tcp.ReceiveTcpHanler .. #tcp.TcpConnectHandler"), "111");
  for (int cmd : {7, 8}) {
    auto out = std::make_shared<OutputPacket>(cmd, 0);
    client->SendTcpHanler.Invoke(out);
    // The clock runs in units of a ten-thousandth of a millisecond, so 450000 of them are reported
    // as 45.
    now += 45 * 10000;
    // The reply repeats the index id of the packet just sent and has no body, so its content is
    // the 10-byte header alone.
    client->ReceiveTcpHanler.Invoke(
        std::make_shared<InputPacket>(Content(cmd, out->IndexID(), 0, 0, ""), 10));
  }
  EXPECT_EQ(Text("table.concat(rtt:GetRttList(), ',')"), "7,45,1");
  EXPECT_EQ(Text("rtt:GetRTTListString()"), "7:45,");
  state->DoString("rtt:CheckDiscardList(); rtt:OnDestroy(); rtt:ClearRTTList(); rtt:Unregister(7)");
  // The list has length 0 and its text is empty, so joining them leaves just "0".
  EXPECT_EQ(Text("#rtt:GetRttList() .. rtt:GetRTTListString()"), "0");
  state->DoString("rtt:Disable()");
  EXPECT_EQ(Text("#tcp.SendTcpHanler .. #tcp.ReceiveTcpHanler .. #tcp.TcpConnectHandler"), "000");
}

}  // namespace
}  // namespace tabla
