// Conversions between Lua values and the values of scalar fields.
//
// Reading never raises: it yields the value or the reason it cannot (ValueError), and the caller words
// the error. Integers come as Lua numbers without a fraction, or as texts: decimal or 0x-hex, with an
// optional '#' before the digits (the form pb gives 64-bit values as text). Field reads check the range
// of the field's type; ReadBits wraps to 64 bits, as the low-level writers and pb.conv do.
//
// Pushing follows the options. With int64_as_number a 64-bit value is a number when the number holds it
// exactly, otherwise a '#' text; with int64_as_string or int64_as_hexstring it is a number only when it
// fits in 32 bits.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <string_view>

#include "engine/pb/options.h"
#include "engine/pb/schema.h"

namespace engine::pb {

enum class ValueError { kNone, kWrongType, kNotInteger, kOutOfRange, kFormat };

// For an integer field of `type` (enums included): the value's 64 bits as the wire carries them before
// zig-zag (signed types sign-extended), range-checked.
ValueError ReadFieldInteger(lua_State* L, int index, FieldType type, uint64_t* bits);
// Any integer, as 64 bits (negative values in two's complement, larger ones wrapping).
ValueError ReadBits(lua_State* L, int index, uint64_t* bits);
ValueError ReadDouble(lua_State* L, int index, double* value);
ValueError ReadFloat(lua_State* L, int index, float* value);
ValueError ReadBool(lua_State* L, int index, bool* value);
ValueError ReadString(lua_State* L, int index, std::string_view* value);

void PushInt64(lua_State* L, int64_t value, const Options& options);
void PushUint64(lua_State* L, uint64_t value, const Options& options);
// The results of pb.conv's encoders: signed as a number, unsigned as a text.
void PushBits(lua_State* L, uint64_t bits, const Options& options);

inline int AbsIndex(lua_State* L, int index) {
  return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

bool IsSigned(FieldType type);
bool Is64Bit(FieldType type);

}  // namespace engine::pb
