// Lua strings for the names of fields and enum values, made once per type and kept in a registry table,
// so encode and decode index tables with interned keys instead of hashing names on every call.
//
// Entries are keyed by layout and enum descriptor addresses: Reset() must follow every change of the
// schema that drops layouts or descriptors (Schema::Load, Schema::Clear).
//
// Lua interns every string and never moves one, and the registry table keeps the name strings alive,
// so a string's address identifies it: enum names are looked up by address, without hashing text.
#pragma once

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <lua.hpp>
#include <unordered_map>

#include "engine/pb/layout.h"

namespace engine::pb {

class Names {
 public:
  explicit Names(lua_State* L);
  Names(const Names&) = delete;
  Names& operator=(const Names&) = delete;

  // Pushes an array of the type's field names, in the order of type.fields().
  void PushFieldNames(lua_State* L, const MessageLayout& type);
  // The number of the enum value named by the string at `index`; false when it names none.
  bool EnumNumber(lua_State* L, const google::protobuf::EnumDescriptor* type, int index, int32_t* number);
  // Pushes the name of the enum value numbered `number`, or the number itself when it has no name.
  void PushEnumName(lua_State* L, const google::protobuf::EnumDescriptor* type, int32_t number);
  void Reset(lua_State* L);

 private:
  // Pushes the entry for `key`, made by `build` (which pushes it) when missing.
  template <typename Build>
  void PushEntry(lua_State* L, const void* key, Build build);
  // Value numbers by the address of their interned name strings.
  const std::unordered_map<const char*, int32_t>& NumbersByName(lua_State* L,
                                                                const google::protobuf::EnumDescriptor* type);

  int ref_;
  std::unordered_map<const google::protobuf::EnumDescriptor*, std::unordered_map<const char*, int32_t>>
      enums_;
};

}  // namespace engine::pb
