// pb decoding bytes from outside against a small schema with every kind of field, under the options
// that change how values come out; what decodes encodes again and decodes to the same table (map
// entries may come out in another order, NaNs with another payload). A few
// inputs also go to pb.load as a descriptor set, in a state of their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/pb/pb.h"

namespace {

// Builds the schema with pb's own writer: message fz.M with scalars, a packed array, a map of M, an
// enum, a nested M, a group and a oneof.
constexpr const char* kSetup = R"lua(
  pb = require "pb"
  local buffer = require "pb.buffer"
  local function field(name, number, label, type, type_name, oneof)
    local b = buffer.new()
    b:pack("vsvvvvvv", 10, name, 24, number, 32, label, 40, type)
    if type_name then b:pack("vs", 50, type_name) end
    if oneof then b:pack("vv", 72, oneof) end
    if number == 3 then b:pack("v(vv)", 66, 16, 1) end  -- packed
    return b:result()
  end
  local function message(name, fields, extra)
    local b = buffer.new()
    b:pack("vs", 10, name)
    for _, f in ipairs(fields) do b:pack("vs", 18, f) end
    return b:result() .. (extra or "")
  end
  local entry = message("DEntry", { field("key", 1, 1, 9), field("value", 2, 1, 11, ".fz.M") },
                        buffer.pack("v(vv)", 58, 56, 1))
  local group = message("G", { field("x", 1, 1, 5) })
  local m = message("M", {
    field("a", 1, 1, 5), field("b", 2, 1, 9), field("c", 3, 3, 18), field("d", 4, 3, 11, ".fz.M.DEntry"),
    field("e", 5, 1, 14, ".fz.E"), field("f", 6, 1, 11, ".fz.M"), field("g", 7, 1, 1), field("h", 8, 1, 7),
    field("i", 9, 1, 12), field("j", 10, 1, 4, nil, 0), field("k", 11, 1, 8, nil, 0), field("l", 12, 3, 10, ".fz.M.G"),
    field("n", 13, 1, 16), field("o", 14, 1, 15), field("p", 15, 3, 17), field("q", 16, 1, 2),
  }, buffer.pack("vsvsv(vs)", 26, entry, 26, group, 66, 10, "choice"))
  local enum = buffer.pack("vsv(vsvv)v(vsvv)", 10, "E", 18, 10, "ZERO", 16, 0, 18, 10, "ONE", 16, 1)
  local file = buffer.pack("vsvsvsvsvs", 10, "fz.proto", 18, "fz", 34, m, 42, enum, 98, "proto2")
  assert(pb.load(buffer.pack("vs", 10, file)))
  local options = {
    { "int64_as_number", "int64_as_string", "int64_as_hexstring" },
    { "enum_as_name", "enum_as_value" },
    { "auto_default_values", "no_default_values", "use_default_values", "use_default_metatable" },
    { "no_decode_default_array", "decode_default_array" },
  }
  -- Nil when a and b hold the same, else the path to the first difference. An empty array is the same
  -- as none (an unpacked field writes nothing for it).
  function differ(a, b, path)
    if (a == nil and type(b) == "table" and next(b) == nil) or (b == nil and type(a) == "table" and next(a) == nil) then
      return nil
    end
    if type(a) ~= "table" or type(b) ~= "table" then
      if a == b or (a ~= a and b ~= b) then return nil end
      return path .. ": " .. tostring(a) .. " ~= " .. tostring(b)
    end
    for k, v in pairs(a) do
      local d = differ(v, rawget(b, k), path .. "." .. tostring(k))
      if d then return d end
    end
    for k, v in pairs(b) do
      if rawget(a, k) == nil and differ(nil, v, "") then return path .. "." .. tostring(k) .. " added" end
    end
  end
  function check(selector, bytes)
    for i, choices in ipairs(options) do
      pb.option(choices[selector % #choices + 1])
      selector = math.floor(selector / #choices)
    end
    local ok, t = pcall(pb.decode, "fz.M", bytes)
    if not ok then
      assert(type(t) == "string", "decode failed without a message")
      return
    end
    local again = pb.decode("fz.M", pb.encode("fz.M", t))
    local d = differ(t, again, "")
    assert(not d, d)
  end
  function load(bytes)
    local old = pb.state(nil)
    local ok, err = pcall(pb.load, bytes)
    if ok and pb.type("fz.M") then pcall(pb.decode, "fz.M", bytes) end
    pb.state(old)
    assert(ok, err)
  end
)lua";

lua_State* State() {
  static lua_State* L = [] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    lua_getglobal(s, "package");
    lua_getfield(s, -1, "preload");
    lua_pushcfunction(s, luaopen_pb);
    lua_setfield(s, -2, "pb");
    lua_pushcfunction(s, luaopen_pb_buffer);
    lua_setfield(s, -2, "pb.buffer");
    lua_pop(s, 2);
    if (luaL_dostring(s, kSetup) != 0) {
      std::fprintf(stderr, "pb fuzzer setup: %s\n", lua_tostring(s, -1));
      std::abort();
    }
    std::atexit([] { lua_close(State()); });  // frees what the pb states hold
    return s;
  }();
  return L;
}

}  // namespace

// What the pb states hold lives in Lua's memory, which the leak checker cannot see through: checked
// after each input, a schema or buffer kept alive in Lua would count as leaked. Leaks are checked at
// exit instead, after the Lua state is closed.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args(*argv, *argv + *argc);
  static char no_leak_check_per_input[] = "-detect_leaks=0";
  args.insert(args.begin() + 1, no_leak_check_per_input);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  lua_State* L = State();
  const char* bytes = reinterpret_cast<const char*>(data) + 1;
  lua_getglobal(L, data[0] == 0xFF ? "load" : "check");
  if (data[0] != 0xFF) lua_pushnumber(L, data[0]);
  lua_pushlstring(L, bytes, size - 1);
  if (lua_pcall(L, data[0] == 0xFF ? 1 : 2, 0, 0) != 0) {
    std::fprintf(stderr, "pb fuzzer: %s\n", lua_tostring(L, -1));
    std::abort();
  }
  lua_gc(L, LUA_GCSTEP, 0);
  return 0;
}
