// "pb.conv": the integer and float encodings of the wire as pure functions of numbers.
#include <bit>
#include <cstdint>

#include "engine/pb/error.h"
#include "engine/pb/module.h"
#include "engine/pb/pb.h"
#include "engine/pb/state.h"
#include "engine/pb/value.h"
#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

// Reads argument 1 as 64 raw bits; the 32-bit functions then cast, keeping the low half. The
// failing cases need no break because Fail throws.
uint64_t Bits(lua_State* L) {
  uint64_t bits = 0;
  switch (ReadBits(L, 1, &bits)) {
    case ValueError::kNone:
      return bits;
    case ValueError::kFormat:
      Fail("integer format error: '%s'", lua_tostring(L, 1));
    case ValueError::kNotInteger:
    case ValueError::kOutOfRange:
      Fail("number has no integer representation");
    default:
      Fail("number/string expected, got %s", luaL_typename(L, 1));
  }
}

double Number(lua_State* L) {
  double d;
  if (ReadDouble(L, 1, &d) != ValueError::kNone) Fail("number expected, got %s", luaL_typename(L, 1));
  return d;
}

// The shift by 31 gives 0 or all ones, so the sign ends up in bit 0 and small magnitudes stay
// small: -1 becomes 1, 1 becomes 2, -2 becomes 3.
uint32_t ZigZag32(int32_t n) {
  return (static_cast<uint32_t>(n) << 1) ^ static_cast<uint32_t>(n >> 31);
}
// ~(n & 1) + 1 negates the low bit, giving 0 or all ones: 3 becomes 1 ^ 0xFFFFFFFF, which is -2.
int32_t UnZigZag32(uint32_t n) {
  return static_cast<int32_t>((n >> 1) ^ (~(n & 1) + 1));
}

// Also serves as decode_uint32, since keeping the low 32 bits is the same in both directions: 2^32
// + 5 gives 5.
int EncodeUint32(lua_State* L) {
  lua_pushnumber(L, static_cast<uint32_t>(Bits(L)));
  return 1;
}
int EncodeInt32(lua_State* L) {
  // The wire carries a negative int32 sign-extended to 64 bits, so -1 becomes 64 one bits rather
  // than 32.
  const uint64_t bits = static_cast<uint64_t>(int64_t{static_cast<int32_t>(Bits(L))});
  PushBits(L, bits, CurrentOptions(L));
  return 1;
}
int DecodeInt32(lua_State* L) {
  lua_pushnumber(L, static_cast<int32_t>(Bits(L)));
  return 1;
}
int EncodeSint32(lua_State* L) {
  lua_pushnumber(L, ZigZag32(static_cast<int32_t>(Bits(L))));
  return 1;
}
int DecodeSint32(lua_State* L) {
  lua_pushnumber(L, UnZigZag32(static_cast<uint32_t>(Bits(L))));
  return 1;
}
int EncodeSint64(lua_State* L) {
  const uint64_t bits = ZigZagEncode(static_cast<int64_t>(Bits(L)));
  PushBits(L, bits, CurrentOptions(L));
  return 1;
}
int DecodeSint64(lua_State* L) {
  const int64_t value = ZigZagDecode(Bits(L));
  PushInt64(L, value, CurrentOptions(L));
  return 1;
}
int EncodeFloat(lua_State* L) {
  // The number is rounded to a float first, then its bits are read as an integer: 1.0 gives
  // 0x3F800000.
  lua_pushnumber(L, std::bit_cast<uint32_t>(static_cast<float>(Number(L))));
  return 1;
}
int DecodeFloat(lua_State* L) {
  lua_pushnumber(L, std::bit_cast<float>(static_cast<uint32_t>(Bits(L))));
  return 1;
}
int EncodeDouble(lua_State* L) {
  const uint64_t bits = std::bit_cast<uint64_t>(Number(L));
  // A Lua number cannot hold every 64-bit pattern exactly, so the result goes through PushBits and
  // the current options instead of lua_pushnumber.
  PushBits(L, bits, CurrentOptions(L));
  return 1;
}
int DecodeDouble(lua_State* L) {
  lua_pushnumber(L, std::bit_cast<double>(Bits(L)));
  return 1;
}

constexpr luaL_Reg kFunctions[] = {
    {"encode_uint32", Guard<EncodeUint32>}, {"decode_uint32", Guard<EncodeUint32>},
    {"encode_int32", Guard<EncodeInt32>},   {"decode_int32", Guard<DecodeInt32>},
    {"encode_sint32", Guard<EncodeSint32>}, {"decode_sint32", Guard<DecodeSint32>},
    {"encode_sint64", Guard<EncodeSint64>}, {"decode_sint64", Guard<DecodeSint64>},
    {"encode_float", Guard<EncodeFloat>},   {"decode_float", Guard<DecodeFloat>},
    {"encode_double", Guard<EncodeDouble>}, {"decode_double", Guard<DecodeDouble>},
};

}  // namespace
}  // namespace engine::pb

extern "C" int luaopen_pb_conv(lua_State* L) {
  engine::pb::PushFunctions(L, engine::pb::kFunctions);
  return 1;
}
