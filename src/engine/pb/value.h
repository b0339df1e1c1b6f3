// Conversions between Lua values and the values of scalar fields.
//
// Reading (encode side) never raises: it yields the value or the reason it cannot (ValueError), and the
// caller names the field in the error. Integer fields take Lua numbers without a fraction and decimal or
// 0x-hex strings (exact over the whole 64-bit range); the value must fit the field's type. Pushing
// (decode side) follows the options: 64-bit integers as numbers while exact (|v| <= 2^53) and as
// strings past that, or always as decimal or hex strings; enum values as names or numbers.
#pragma once

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <lua.hpp>
#include <string_view>

#include "engine/pb/options.h"

namespace engine::pb {

enum class ValueError { kNone, kWrongType, kNotInteger, kOutOfRange, kUnknownEnumName };

// For an integer field of `type` (any varint or fixed integer, or enum given as a number): the value's
// 64 bits as the wire carries them before zig-zag (signed types sign-extended).
ValueError ReadInteger(lua_State* L, int index, google::protobuf::FieldDescriptor::Type type, uint64_t* bits);
ValueError ReadDouble(lua_State* L, int index, double* value);
ValueError ReadFloat(lua_State* L, int index, float* value);
ValueError ReadBool(lua_State* L, int index, bool* value);
ValueError ReadString(lua_State* L, int index, std::string_view* value);

void PushInt64(lua_State* L, int64_t value, const Options& options);
void PushUint64(lua_State* L, uint64_t value, const Options& options);
void PushEnum(lua_State* L, const google::protobuf::EnumDescriptor* type, int32_t number,
              const Options& options);
// The default of a singular scalar field: its proto2 default, or zero, "", false, the first enum value.
void PushDefault(lua_State* L, const google::protobuf::FieldDescriptor* field, const Options& options);

inline int AbsIndex(lua_State* L, int index) {
  return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

// What a Lua value of the wrong kind should have been, for error texts: "number", "string", ...
const char* ExpectedKind(google::protobuf::FieldDescriptor::Type type);

}  // namespace engine::pb
