#include "engine/pb/names.h"

namespace engine::pb {
namespace {

// The table of an enum maps each name to its number and each number to its (first) name.
void BuildEnumTable(lua_State* L, const google::protobuf::EnumDescriptor* type) {
  lua_createtable(L, 0, 2 * type->value_count());
  for (int i = type->value_count() - 1; i >= 0; --i) {
    const auto* value = type->value(i);
    lua_pushlstring(L, value->name().data(), value->name().size());
    lua_pushnumber(L, value->number());
    lua_rawset(L, -3);
    lua_pushnumber(L, value->number());
    lua_pushlstring(L, value->name().data(), value->name().size());
    lua_rawset(L, -3);
  }
}

}  // namespace

Names::Names(lua_State* L) {
  lua_newtable(L);
  ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

void Names::Reset(lua_State* L) {
  enums_.clear();
  lua_newtable(L);
  lua_rawseti(L, LUA_REGISTRYINDEX, ref_);
}

template <typename Build>
void Names::PushEntry(lua_State* L, const void* key, Build build) {
  luaL_checkstack(L, 6, "pb names");
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    build();
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

void Names::PushFieldNames(lua_State* L, const MessageLayout& type) {
  PushEntry(L, &type, [&] {
    lua_createtable(L, static_cast<int>(type.fields().size()), 0);
    int i = 0;
    for (const FieldLayout& f : type.fields()) {
      lua_pushlstring(L, f.name.data(), f.name.size());
      lua_rawseti(L, -2, ++i);
    }
  });
}

const std::unordered_map<const char*, int32_t>& Names::NumbersByName(
    lua_State* L, const google::protobuf::EnumDescriptor* type) {
  if (auto it = enums_.find(type); it != enums_.end()) return it->second;
  std::unordered_map<const char*, int32_t> numbers;
  PushEntry(L, type, [&] { BuildEnumTable(L, type); });  // holds the name strings
  for (int i = 0; i < type->value_count(); ++i) {
    const auto* value = type->value(i);
    lua_pushlstring(L, value->name().data(), value->name().size());
    numbers.emplace(lua_tostring(L, -1), value->number());
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return enums_.emplace(type, std::move(numbers)).first->second;
}

bool Names::EnumNumber(lua_State* L, const google::protobuf::EnumDescriptor* type, int index,
                       int32_t* number) {
  const auto& numbers = NumbersByName(L, type);
  auto it = numbers.find(lua_tostring(L, index));
  if (it == numbers.end()) return false;
  *number = it->second;
  return true;
}

void Names::PushEnumName(lua_State* L, const google::protobuf::EnumDescriptor* type, int32_t number) {
  PushEntry(L, type, [&] { BuildEnumTable(L, type); });
  lua_rawgeti(L, -1, number);
  lua_remove(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushnumber(L, number);
  }
}

}  // namespace engine::pb
