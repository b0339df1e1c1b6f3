#include "engine/pb/defaults.h"

#include "engine/pb/value.h"

namespace engine::pb {
namespace {

using google::protobuf::FieldDescriptor;

void PushName(lua_State* L, std::string_view name) {
  lua_pushlstring(L, name.data(), name.size());
}

bool HasDefault(const FieldLayout& f) {
  return !f.repeated && f.type != FieldDescriptor::TYPE_MESSAGE && f.type != FieldDescriptor::TYPE_GROUP &&
         !f.descriptor->containing_oneof();
}

}  // namespace

Defaults::Defaults(lua_State* L) {
  lua_newtable(L);
  generated_ = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  own_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

void Defaults::Push(lua_State* L, const MessageLayout& type, const Options& options) {
  luaL_checkstack(L, 4, "pb defaults");
  lua_rawgeti(L, LUA_REGISTRYINDEX, own_);
  PushName(L, type.name());
  lua_rawget(L, -2);
  if (lua_istable(L, -1)) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, generated_);
  PushName(L, type.name());
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    Build(L, type, options);
    PushName(L, type.name());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

void Defaults::Replace(lua_State* L, std::string_view type, int index) {
  index = AbsIndex(L, index);
  lua_rawgeti(L, LUA_REGISTRYINDEX, own_);
  PushName(L, type);
  lua_pushvalue(L, index);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void Defaults::Forget(lua_State* L, std::string_view type) {
  for (int ref : {own_, generated_}) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    PushName(L, type);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
}

void Defaults::ForgetAll(lua_State* L) {
  Renew(L, own_);
  Renew(L, generated_);
}

void Defaults::ForgetGenerated(lua_State* L) {
  Renew(L, generated_);
}

void Defaults::Build(lua_State* L, const MessageLayout& type, const Options& options) {
  lua_newtable(L);
  for (const FieldLayout& f : type.fields()) {
    if (!HasDefault(f)) continue;
    PushName(L, f.name);
    PushDefault(L, f.descriptor, options);
    lua_rawset(L, -3);
  }
}

void Defaults::Renew(lua_State* L, int ref) {
  lua_newtable(L);
  lua_rawseti(L, LUA_REGISTRYINDEX, ref);
}

}  // namespace engine::pb
