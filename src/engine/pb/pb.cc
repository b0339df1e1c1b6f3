// The module's Lua functions. Each is a closure whose first upvalue is the state userdata.
#include "engine/pb/pb.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/pb/decode.h"
#include "engine/pb/encode.h"
#include "engine/pb/state.h"
#include "engine/pb/value.h"

namespace engine::pb {
namespace {

using google::protobuf::FieldDescriptor;

// Encode buffers that grew past this are given back after use.
constexpr size_t kKeptBufferBytes = 64 * 1024;

State* Self(lua_State* L) {
  return static_cast<State*>(lua_touserdata(L, lua_upvalueindex(1)));
}

void PushString(lua_State* L, const std::string& s) {
  lua_pushlstring(L, s.data(), s.size());
}

void PushTypeName(lua_State* L, const std::string& full_name) {
  lua_pushliteral(L, ".");
  PushString(L, full_name);
  lua_concat(L, 2);
}

const MessageLayout& CheckMessage(lua_State* L, int arg, State* s) {
  size_t size;
  const char* name = luaL_checklstring(L, arg, &size);
  const MessageLayout* type = s->schema.FindMessage(std::string_view(name, size));
  if (!type) luaL_error(L, "unknown message type '%s'", name);
  return *type;
}

void CheckNotBusy(lua_State* L, State* s, const char* what) {
  if (s->busy) luaL_error(L, "%s cannot run inside another pb call (from a __gc metamethod)", what);
}

int LoadBytes(lua_State* L, State* s, std::string_view bytes) {
  CheckNotBusy(L, s, "pb.load");
  std::string error;
  const bool loaded = s->schema.Load(bytes, &error);
  s->names.Reset(L);
  if (loaded) {
    lua_pushboolean(L, 1);
    return 1;
  }
  lua_pushboolean(L, 0);
  PushString(L, error);
  return 2;
}

int Load(lua_State* L) {
  size_t size;
  const char* bytes = luaL_checklstring(L, 1, &size);
  return LoadBytes(L, Self(L), std::string_view(bytes, size));
}

int LoadFile(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  const std::optional<std::string> bytes = engine::files::TryReadBytes(path);
  if (!bytes) {
    lua_pushboolean(L, 0);
    lua_pushfstring(L, "cannot read '%s'", path);
    return 2;
  }
  return LoadBytes(L, Self(L), *bytes);
}

int EncodeFn(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  const MessageLayout& type = CheckMessage(L, 1, s);
  luaL_checktype(L, 2, LUA_TTABLE);
  if (!busy.outermost()) {
    std::string out;
    Encode(L, 2, s, type, &out);
    PushString(L, out);
    return 1;
  }
  s->buffer.clear();
  Encode(L, 2, s, type, &s->buffer);
  PushString(L, s->buffer);
  if (s->buffer.capacity() > kKeptBufferBytes) std::string().swap(s->buffer);
  return 1;
}

int DecodeFn(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  const MessageLayout& type = CheckMessage(L, 1, s);
  size_t size;
  const char* bytes = luaL_optlstring(L, 2, "", &size);
  if (lua_istable(L, 3)) {
    lua_pushvalue(L, 3);
  } else if (lua_isnoneornil(L, 3)) {
    lua_createtable(L, 0, type.expected_keys());
  } else {
    luaL_typerror(L, 3, "table");
  }
  Decode(L, s, type, std::string_view(bytes, size));
  return 1;
}

int Clear(lua_State* L) {
  State* s = Self(L);
  CheckNotBusy(L, s, "pb.clear");
  if (lua_isnoneornil(L, 1)) {
    s->schema.Clear();
    s->names.Reset(L);
    s->defaults.ForgetAll(L);
    return 0;
  }
  size_t size;
  const char* name = luaL_checklstring(L, 1, &size);
  const std::string_view full = FullName(std::string_view(name, size));
  s->schema.Hide(full);
  s->defaults.Forget(L, full);
  return 0;
}

int Type(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  size_t size;
  const char* name = luaL_checklstring(L, 1, &size);
  const std::string_view full = FullName(std::string_view(name, size));
  if (const MessageLayout* type = s->schema.FindMessage(full)) {
    PushTypeName(L, type->name());
    PushString(L, type->descriptor()->name());
    lua_pushliteral(L, "message");
    return 3;
  }
  if (const auto* e = s->schema.FindEnum(full)) {
    PushTypeName(L, e->full_name());
    PushString(L, e->name());
    lua_pushliteral(L, "enum");
    return 3;
  }
  lua_pushnil(L);
  return 1;
}

// Iterates over a flat list of (name, basename, kind) triples; upvalue 2 is the list, 3 the position.
int NextType(lua_State* L) {
  const int at = static_cast<int>(lua_tointeger(L, lua_upvalueindex(3)));
  lua_rawgeti(L, lua_upvalueindex(2), at + 1);
  if (lua_isnil(L, -1)) return 1;
  lua_rawgeti(L, lua_upvalueindex(2), at + 2);
  lua_rawgeti(L, lua_upvalueindex(2), at + 3);
  lua_pushinteger(L, at + 3);
  lua_replace(L, lua_upvalueindex(3));
  return 3;
}

int Types(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_newtable(L);
  int n = 0;
  s->schema.ForEachType([&](const Schema::TypeEntry& type) {
    PushTypeName(L, type.full_name);
    lua_rawseti(L, -2, ++n);
    PushString(L, type.name);
    lua_rawseti(L, -2, ++n);
    lua_pushstring(L, type.is_enum ? "enum" : "message");
    lua_rawseti(L, -2, ++n);
  });
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, NextType, 3);
  return 1;
}

const char* LabelOf(const FieldDescriptor* f) {
  if (f->is_required()) return "required";
  if (f->is_packed()) return "packed";
  if (f->is_repeated()) return "repeated";
  return "optional";
}

// Pushes name, number, type name, default (or nil) and label.
int PushFieldInfo(lua_State* L, const FieldDescriptor* f, const Options& options) {
  PushString(L, f->name());
  lua_pushinteger(L, f->number());
  if (f->message_type()) {
    PushTypeName(L, f->message_type()->full_name());
  } else if (f->enum_type()) {
    PushTypeName(L, f->enum_type()->full_name());
  } else {
    lua_pushstring(L, FieldDescriptor::TypeName(f->type()));
  }
  if (f->has_default_value()) {
    PushDefault(L, f, options);
  } else {
    lua_pushnil(L);
  }
  lua_pushstring(L, LabelOf(f));
  return 5;
}

int Field(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  const MessageLayout* type = s->schema.FindMessage(luaL_checkstring(L, 1));
  if (!type) return 0;
  const FieldDescriptor* f = nullptr;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    f = type->descriptor()->FindFieldByNumber(static_cast<int>(lua_tointeger(L, 2)));
  } else {
    f = type->descriptor()->FindFieldByName(luaL_checkstring(L, 2));
  }
  if (!f) return 0;
  return PushFieldInfo(L, f, s->options);
}

// Upvalue 2 is the type name, 3 the index of the next field in declaration order.
int NextField(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  const MessageLayout* type = s->schema.FindMessage(lua_tostring(L, lua_upvalueindex(2)));
  const int at = static_cast<int>(lua_tointeger(L, lua_upvalueindex(3)));
  if (!type || at >= type->descriptor()->field_count()) return 0;
  lua_pushinteger(L, at + 1);
  lua_replace(L, lua_upvalueindex(3));
  return PushFieldInfo(L, type->descriptor()->field(at), s->options);
}

int Fields(lua_State* L) {
  luaL_checkstring(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, NextField, 3);
  return 1;
}

int Enum(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  const auto* e = s->schema.FindEnum(luaL_checkstring(L, 1));
  if (!e) return 0;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    const double n = lua_tonumber(L, 2);
    if (n != std::floor(n) || n < INT32_MIN || n > INT32_MAX) return 0;
    const auto* value = e->FindValueByNumber(static_cast<int>(n));
    if (!value) return 0;
    PushString(L, value->name());
    return 1;
  }
  const auto* value = e->FindValueByName(luaL_checkstring(L, 2));
  if (!value) return 0;
  lua_pushinteger(L, value->number());
  return 1;
}

int DefaultsFn(lua_State* L) {
  State* s = Self(L);
  BusyScope busy(s);
  const MessageLayout& type = CheckMessage(L, 1, s);
  if (lua_gettop(L) >= 2) {
    if (lua_istable(L, 2)) {
      s->defaults.Replace(L, type.name(), 2);
    } else if (lua_isnil(L, 2)) {
      s->defaults.Forget(L, type.name());
    } else {
      luaL_typerror(L, 2, "table");
    }
  }
  s->defaults.Push(L, type, s->options);
  return 1;
}

int Option(lua_State* L) {
  State* s = Self(L);
  const char* name = luaL_checkstring(L, 1);
  if (!s->options.Set(name)) return luaL_argerror(L, 1, lua_pushfstring(L, "unknown option '%s'", name));
  s->defaults.ForgetGenerated(L);
  return 0;
}

constexpr luaL_Reg kFunctions[] = {
    {"load", Load},     {"loadfile", LoadFile}, {"encode", EncodeFn},     {"decode", DecodeFn},
    {"clear", Clear},   {"type", Type},         {"types", Types},         {"field", Field},
    {"fields", Fields}, {"enum", Enum},         {"defaults", DefaultsFn}, {"option", Option},
};

}  // namespace
}  // namespace engine::pb

extern "C" int luaopen_pb(lua_State* L) {
  using namespace engine::pb;
  PushState(L);
  lua_createtable(L, 0, static_cast<int>(std::size(kFunctions)));
  for (const luaL_Reg& f : kFunctions) {
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, f.func, 1);
    lua_setfield(L, -2, f.name);
  }
  return 1;
}
