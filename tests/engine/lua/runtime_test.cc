// The libraries a fresh state offers, and the file-system access it does not.
#include <gtest/gtest.h>

#include "support/lua_test_util.h"
#include "support/temp_dir.h"

namespace {

using engine::lua::State;
using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;

TEST(LuaRuntimeTest, RequiresTheLinkedModules) {
  const char* modules[] = {"pb",  "cjson",  "cjson.safe", "lpeg", "socket.core", "mime.core",
                           "bit", "socket", "ltn12",      "mime", "socket.url",  "socket.http"};
  State state;
  for (const char* name : modules) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LuaEval<std::string>(state, std::string("type(require('") + name + "'))"), "table");
  }
  // Both names must lead to one shared table, not to two separate copies.
  EXPECT_EQ(LuaEval<bool>(state, "require('socket') == require('socket.core')"), true);
}

TEST(LuaRuntimeTest, ModulesWork) {
  struct Case {
    const char* expression;
    std::string expected;
  };
  // Most rows can be worked out by hand: 0xff00 xor 0x0ff0 is 0xf0f0, which tohex pads to eight
  // digits, and the lpeg capture takes letters up to the digit. The base64 input starts with bytes
  // 0 and 255 to show that binary data passes through whole.
  const Case cases[] = {
      {"require('cjson').encode({1, 'a', true})", R"([1,"a",true])"},
      {"require('cjson').decode('{\"k\":[1,2]}').k[2]", "2"},
      {"tostring(require('cjson.safe').decode('{oops'))", "nil"},
      // Debian's cjson keeps 14 significant digits.
      {"require('cjson').encode(0.1 + 0.2)", "0.3"},
      {"require('cjson').encode(123456789012345678)", "1.2345678901235e+17"},
      {"require('lpeg').match(require('lpeg').C(require('lpeg').R('az') ^ 1), 'abc1')", "abc"},
      {"bit.tohex(bit.bxor(0xff00, 0x0ff0))", "0000f0f0"},
      {"require('mime').b64('\\0\\255tabla')", "AP90YWJsYQ=="},
      {"require('socket.url').parse('http://127.0.0.1:8080/a?b=1').port", "8080"},
  };
  State state;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // Wrapping the expression in tostring lets numbers, strings and nil share one string
    // comparison.
    EXPECT_EQ(LuaEval<std::string>(state, std::string("tostring(") + c.expression + ")"), c.expected);
  }
}

TEST(LuaRuntimeTest, SocketsTalkOverLoopback) {
  State state;
  // Binding to port 0 lets the system pick a free one, which getsockname reads back. Both ends run
  // on a single thread, so the order matters: the connection waits in the server's queue until
  // accept takes it, and the line is sent before receive blocks for it. The "*l" format strips the
  // line ending, leaving "ping".
  state.DoString(R"(
    local socket = require("socket")
    local server = assert(socket.bind("127.0.0.1", 0))
    local _, port = server:getsockname()
    local client = assert(socket.connect("127.0.0.1", port))
    local peer = assert(server:accept())
    assert(client:send("ping\n"))
    received = peer:receive("*l")
    client:close() peer:close() server:close()
  )");
  EXPECT_EQ(LuaEval<std::string>(state, "received"), "ping");
}

TEST(LuaRuntimeTest, NoModuleComesFromTheFileSystem) {
  tabla::testing::TempDir dir;
  tabla::testing::WriteFile(dir / "on_disk.lua", "return {}");
  State state;
  EXPECT_EQ(LuaEval<bool>(state, "package.loadlib == nil"), true);
  // A stock Lua 5.1 state has four loaders, so one fewer is expected here.
  EXPECT_EQ(LuaEval<int>(state, "#package.loaders"), 3);
  // Both search paths now point at a folder that really holds on_disk.lua, so a loader that still
  // used them would find it and the next check would fail.
  state.DoString("package.path = '" + dir.path().string() + "/?.lua'; package.cpath = package.path");
  EXPECT_NE(LuaErrorOf(state, "require('on_disk')"), "");
  // A direct path to the existing file must fail as well, since dofile does not go through the
  // search paths.
  EXPECT_NE(LuaErrorOf(state, "dofile('" + (dir / "on_disk.lua").string() + "')"), "");
  // Only the fixed system modules are served from /usr/share/lua, under their module names.
  EXPECT_NE(LuaErrorOf(state, "require('re')"), "");
  EXPECT_NE(LuaErrorOf(state, "require('cjson.util')"), "");
}

TEST(LuaRuntimeTest, EachStateIsFresh) {
  State first;
  first.DoString("leftover = 1");
  // Created while the first state is still open, so globals shared between live states would show
  // up.
  State second;
  EXPECT_EQ(LuaEval<bool>(second, "leftover == nil"), true);
  EXPECT_EQ(LuaEval<int>(first, "leftover"), 1);
}

}  // namespace
