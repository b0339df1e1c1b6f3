// "pb.unsafe": decoding and loading straight from memory the script points at and a length, without a
// copy.
//
// A light userdata must come from unsafe.touserdata: the Lua state remembers the strings of the last
// kRememberedPointers calls, keeping them alive, and refuses other pointers and lengths past the
// string, so that no script reaches memory it does not hold. An ffi pointer or array (in a Lua state
// that offers ffi) cannot be checked: memory that is not readable for that length crashes the host.
#include <cstdint>
#include <string_view>

#include "engine/pb/bytes.h"
#include "engine/pb/decode.h"
#include "engine/pb/error.h"
#include "engine/pb/load.h"
#include "engine/pb/module.h"
#include "engine/pb/pb.h"
#include "engine/pb/state.h"

namespace engine::pb {
namespace {

const char kAddressKey = 0;   // keys the ffi helper in the registry
const char kPointersKey = 0;  // keys the strings touserdata handed out pointers to

// How many pointers touserdata keeps good; an older one is refused.
constexpr int kRememberedPointers = 256;

// Pushes the table of remembered pointers: [pointer] = string, and [1 ... kRememberedPointers] the
// pointers in the order they came, with "next" the slot of the next one.
void PushPointers(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kPointersKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, kRememberedPointers, kRememberedPointers + 1);
  lua_pushlightuserdata(L, const_cast<char*>(&kPointersKey));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Remembers the string at `index` as the memory of the light userdata on top of the stack.
void Remember(lua_State* L, int index) {
  PushPointers(L);
  const int table = lua_gettop(L);
  lua_pushvalue(L, table - 1);
  lua_rawget(L, table);
  const bool known = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (known) {
    lua_pop(L, 1);
    return;
  }
  lua_getfield(L, table, "next");
  const int slot = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 1;
  lua_pop(L, 1);
  lua_rawgeti(L, table, slot);  // the pointer this slot held goes
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
  } else {
    lua_pushnil(L);
    lua_rawset(L, table);
  }
  lua_pushvalue(L, table - 1);
  lua_rawseti(L, table, slot);
  lua_pushvalue(L, table - 1);
  lua_pushvalue(L, index);
  lua_rawset(L, table);
  lua_pushnumber(L, slot % kRememberedPointers + 1);
  lua_setfield(L, table, "next");
  lua_pop(L, 1);
}

// Pushes the string touserdata gave the pointer at `arg` for, or nil.
void PushRemembered(lua_State* L, int arg) {
  PushPointers(L);
  lua_pushvalue(L, arg);
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

// The size of the string touserdata gave the pointer at `arg` for, or -1 when it gave none.
lua_Integer RememberedSize(lua_State* L, int arg) {
  PushRemembered(L, arg);
  const lua_Integer size = lua_type(L, -1) == LUA_TSTRING ? static_cast<lua_Integer>(lua_objlen(L, -1)) : -1;
  lua_pop(L, 1);
  return size;
}

constexpr const char* kAddressHelper = R"lua(
  local ffi = require "ffi"
  return function(p) return tonumber(ffi.cast("uintptr_t", ffi.cast("const void*", p))) end
)lua";

// The address an ffi value points at.
const char* CdataAddress(lua_State* L, int arg) {
  lua_pushlightuserdata(L, const_cast<char*>(&kAddressKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    if (luaL_loadstring(L, kAddressHelper) != 0) throw LuaErrorPending{};
    CallLua(L, 0);
    lua_pushlightuserdata(L, const_cast<char*>(&kAddressKey));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_pushvalue(L, arg);
  CallLua(L, 1);
  const auto address = static_cast<uintptr_t>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return reinterpret_cast<const char*>(address);
}

std::string_view CheckMemory(lua_State* L, int arg) {
  const char* p = nullptr;
  lua_Integer limit = -1;  // none for ffi values
  if (lua_type(L, arg) == LUA_TLIGHTUSERDATA) {
    p = static_cast<const char*>(lua_touserdata(L, arg));
    if (p) {
      limit = RememberedSize(L, arg);
      if (limit < 0) ThrowArgError(L, arg, "pointer not given by unsafe.touserdata, or given too long ago");
    }
  } else if (std::string_view(luaL_typename(L, arg)) == "cdata") {
    p = CdataAddress(L, arg);
  }
  if (!p) ThrowTypeError(L, arg, "userdata");
  const lua_Integer size = CheckInteger(L, arg + 1);
  if (size < 0) ThrowArgError(L, arg + 1, "length must not be negative");
  if (limit >= 0 && size > limit) ThrowArgError(L, arg + 1, "length past the end of the memory");
  return std::string_view(p, static_cast<size_t>(size));
}

int DecodeBody(lua_State* L) {
  lua_settop(L, 4);
  const std::string_view bytes = CheckMemory(L, 2);
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const std::string_view name = CheckString(L, 1);
  const Type* type = ctx.state->schema.Find(name);
  if (!type || type->is_enum) Fail("type '%.*s' does not exists", static_cast<int>(name.size()), name.data());
  if (lua_istable(L, 4)) {
    lua_pushvalue(L, 4);
  } else {
    lua_newtable(L);
  }
  Decode(ctx, *type, bytes);
  ApplyDecodeHook(ctx, *type);
  return 1;
}

int LoadBody(lua_State* L) {
  return LoadBytes(L, CheckMemory(L, 1));
}

int SliceBody(lua_State* L) {
  lua_settop(L, 2);
  const std::string_view bytes = CheckMemory(L, 1);
  if (lua_type(L, 1) == LUA_TLIGHTUSERDATA) {
    PushRemembered(L, 1);  // the slice keeps the string alive
    NewSlice(L, -1, bytes.data(), bytes.size());
  } else {
    NewSlice(L, 0, bytes.data(), bytes.size());
  }
  return 1;
}

int ToUserdataBody(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) {
    size_t size;
    const char* s = lua_tolstring(L, 1, &size);
    lua_pushlightuserdata(L, const_cast<char*>(s));
    Remember(L, 1);
    lua_pushnumber(L, static_cast<double>(size));
  } else {
    lua_pushlightuserdata(L, nullptr);
    lua_pushnumber(L, 0);
  }
  return 2;
}

int UseBody(lua_State* L) {
  const std::string_view what = CheckString(L, 1);
  if (what != "global" && what != "local") ThrowArgError(L, 1, "'global' or 'local' expected");
  lua_pushboolean(L, 1);
  return 1;
}

constexpr luaL_Reg kFunctions[] = {
    {"decode", Guard<DecodeBody>},         {"load", Guard<LoadBody>}, {"slice", Guard<SliceBody>},
    {"touserdata", Guard<ToUserdataBody>}, {"use", Guard<UseBody>},
};

}  // namespace
}  // namespace engine::pb

extern "C" int luaopen_pb_unsafe(lua_State* L) {
  engine::pb::PushFunctions(L, engine::pb::kFunctions);
  return 1;
}
