/*
 * Converts between Lua values and protobuf scalars without losing integer precision to Lua's
 * doubles. Reads of integers pass through a sign and a 64-bit magnitude, whether they start as
 * number or text, and are then checked against the field type or wrapped to 64 bits. Pushes go the
 * other way, choosing a number or a '#' text from the options and the value. Readers write their
 * result only on success and report failure as a ValueError.
 */
#include "engine/pb/value.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::pb {
namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// A signed integer of up to 64 bits of magnitude.
struct Integer {
  // Held apart from the magnitude so that one type covers both -2^63 and 2^64 - 1. A text such as
  // "-0" gives negative with magnitude 0, which readers must take as zero.
  bool negative = false;
  uint64_t magnitude = 0;
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The digit's value, or -1 when it is no digit of this base: 'a' is 10 in base 16 but refused in
// base 10.
int DigitValue(char c, int base) {
  int d;
  if (c >= '0' && c <= '9') {
    d = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    d = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    d = c - 'A' + 10;
  } else {
    return -1;
  }
  return d < base ? d : -1;
}

void ReadSigns(std::string_view* s, bool* negative) {
  while (!s->empty() && ((*s)[0] == '-' || (*s)[0] == '+')) {
    // Every minus flips the sign, so "--5" reads as 5.
    if ((*s)[0] == '-') *negative = !*negative;
    s->remove_prefix(1);
  }
}

// Signs, an optional '#', more signs, then decimal or 0x-hex digits; spaces around.
ValueError ParseInteger(std::string_view s, Integer* out) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  Integer v;
  ReadSigns(&s, &v.negative);
  if (!s.empty() && s[0] == '#') {
    s.remove_prefix(1);
    ReadSigns(&s, &v.negative);
  }
  int base = 10;
  // A bare "0x" has no digits after it; it stays decimal and fails at the 'x'.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return ValueError::kFormat;
  // Scanning goes on after an overflow, so that a bad character later in the text still yields
  // kFormat, which lets ReadAnyInteger try Lua's own number syntax.
  bool overflow = false;
  for (char c : s) {
    const int d = DigitValue(c, base);
    if (d < 0) return ValueError::kFormat;
    const auto ud = static_cast<uint64_t>(d);
    // Tested before multiplying, as the product would wrap unnoticed. In base 10 with magnitude
    // 1844674407370955161, a digit 5 just reaches 2^64 - 1, while a 6 lowers the quotient to
    // 1844674407370955160 and counts as overflow.
    if (v.magnitude > (std::numeric_limits<uint64_t>::max() - ud) / static_cast<uint64_t>(base))
      overflow = true;
    v.magnitude = v.magnitude * static_cast<uint64_t>(base) + ud;
  }
  if (overflow) return ValueError::kOutOfRange;
  *out = v;
  return ValueError::kNone;
}

ValueError FromNumber(double d, Integer* out) {
  // The range is checked before the cast, because converting a double outside int64_t's range is
  // undefined.
  if (d > -kTwoTo63 && d < kTwoTo63) {  // false for NaN
    const auto i = static_cast<int64_t>(d);
    if (static_cast<double>(i) != d) return ValueError::kNotInteger;
    out->negative = i < 0;
    // Negates in unsigned arithmetic, where wrapping is defined: -5 becomes magnitude 5.
    out->magnitude = out->negative ? ~static_cast<uint64_t>(i) + 1 : static_cast<uint64_t>(i);
    return ValueError::kNone;
  }
  if (std::isnan(d)) return ValueError::kNotInteger;
  if (d == -kTwoTo63) {
    out->negative = true;
    out->magnitude = uint64_t{1} << 63;
    return ValueError::kNone;
  }
  // What passes this test lies from 2^63 up to but not including 2^64; infinities are refused here
  // as well.
  if (d < kTwoTo63 || d >= kTwoTo64) return ValueError::kOutOfRange;
  out->negative = false;
  out->magnitude = static_cast<uint64_t>(d);  // a double this large has no fraction
  return ValueError::kNone;
}

ValueError ReadAnyInteger(lua_State* L, int index, Integer* out) {
  const int kind = lua_type(L, index);
  if (kind == LUA_TNUMBER) return FromNumber(lua_tonumber(L, index), out);
  if (kind != LUA_TSTRING) return ValueError::kWrongType;
  size_t size;
  const char* s = lua_tolstring(L, index, &size);
  const ValueError e = ParseInteger(std::string_view(s, size), out);
  // kOutOfRange is final: going on to the double conversion would round a long text instead of
  // refusing it. "1e3" fails at the 'e' with kFormat and comes back from Lua as 1000.
  if (e != ValueError::kFormat) return e;
  // Other numerals Lua understands ("1e3", "10.0").
  if (!lua_isnumber(L, index)) return ValueError::kFormat;
  return FromNumber(lua_tonumber(L, index), out);
}

void PushText(lua_State* L, const char* format, uint64_t value) {
  // The longest texts pushed, such as "#18446744073709551615", take 21 characters and the
  // terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  lua_pushstring(L, buf);
}

// Spans both 32-bit ranges, from INT32_MIN to UINT32_MAX: 4294967295 is pushed as a number,
// 4294967296 as text.
bool Fits32(int64_t v) {
  return v >= INT32_MIN && v <= int64_t{UINT32_MAX};
}

}  // namespace

bool IsSigned(FieldType type) {
  switch (type) {
    case FieldType::kUint32:
    case FieldType::kFixed32:
    case FieldType::kUint64:
    case FieldType::kFixed64:
    case FieldType::kBool:
      return false;
    default:
      return true;
  }
}

bool Is64Bit(FieldType type) {
  switch (type) {
    case FieldType::kInt64:
    case FieldType::kSint64:
    case FieldType::kSfixed64:
    case FieldType::kUint64:
    case FieldType::kFixed64:
      return true;
    default:
      return false;
  }
}

// For int32, max is 2147483647 and the lowest magnitude allowed is 2147483648. So -5 passes and
// gives 0xFFFFFFFFFFFFFFFB, and 2147483648 is refused.
ValueError ReadFieldInteger(lua_State* L, int index, FieldType type, uint64_t* bits) {
  Integer v;
  if (ValueError e = ReadAnyInteger(L, index, &v); e != ValueError::kNone) return e;
  const bool is_signed = IsSigned(type);
  const uint64_t max = Is64Bit(type) ? (is_signed ? uint64_t{INT64_MAX} : UINT64_MAX)
                                     : (is_signed ? uint64_t{INT32_MAX} : UINT32_MAX);
  // Negative zero skips this branch and so is accepted for unsigned types too.
  if (v.negative && v.magnitude != 0) {
    const uint64_t min_magnitude = max + 1;  // |INT_MIN| for signed types
    // For uint64 the sum above wraps to 0, but unsigned types are already refused by the first
    // condition.
    if (!is_signed || v.magnitude > min_magnitude) return ValueError::kOutOfRange;
    *bits = ~v.magnitude + 1;
    return ValueError::kNone;
  }
  if (v.magnitude > max) return ValueError::kOutOfRange;
  *bits = v.magnitude;
  return ValueError::kNone;
}

ValueError ReadBits(lua_State* L, int index, uint64_t* bits) {
  if (lua_type(L, index) == LUA_TNUMBER) {  // the common case, without the text parser's detour
    const double d = lua_tonumber(L, index);
    if (d > -kTwoTo63 && d < kTwoTo63) {
      const auto i = static_cast<int64_t>(d);
      if (static_cast<double>(i) == d) {
        *bits = static_cast<uint64_t>(i);
        return ValueError::kNone;
      }
    }
  }
  // Reached by texts, by numbers from 2^63 up, by -2^63 and by numbers that will fail. Text "-1"
  // gives all 64 bits set; "-18446744073709551615" wraps to 1.
  Integer v;
  if (ValueError e = ReadAnyInteger(L, index, &v); e != ValueError::kNone) return e;
  *bits = v.negative ? ~v.magnitude + 1 : v.magnitude;
  return ValueError::kNone;
}

ValueError ReadDouble(lua_State* L, int index, double* value) {
  const int kind = lua_type(L, index);
  // lua_isnumber also accepts numeric texts, so "1.5" is read as 1.5; other texts count as the
  // wrong type.
  if (kind != LUA_TNUMBER && (kind != LUA_TSTRING || !lua_isnumber(L, index))) return ValueError::kWrongType;
  *value = lua_tonumber(L, index);
  return ValueError::kNone;
}

ValueError ReadFloat(lua_State* L, int index, float* value) {
  double d;
  if (ValueError e = ReadDouble(L, index, &d); e != ValueError::kNone) return e;
  // Only finite values are limited; infinities and NaN carry over to float.
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return ValueError::kOutOfRange;
  *value = static_cast<float>(d);
  return ValueError::kNone;
}

ValueError ReadBool(lua_State* L, int index, bool* value) {
  if (lua_type(L, index) != LUA_TBOOLEAN) return ValueError::kWrongType;
  *value = lua_toboolean(L, index) != 0;
  return ValueError::kNone;
}

ValueError ReadString(lua_State* L, int index, std::string_view* value) {
  // Numbers are refused rather than converted, since lua_tolstring would change the stack value
  // itself into a string. The view points into Lua's string and is good only while that string
  // stays reachable.
  if (lua_type(L, index) != LUA_TSTRING) return ValueError::kWrongType;
  size_t size;
  const char* s = lua_tolstring(L, index, &size);
  *value = std::string_view(s, size);
  return ValueError::kNone;
}

void PushInt64(lua_State* L, int64_t value, const Options& options) {
  if (options.int64_as == Options::Int64As::kNumber) {
    const auto d = static_cast<double>(value);
    // The round trip shows whether the double is exact: 9007199254740993 becomes 9007199254740992
    // and so is pushed as text. The bound comes first because INT64_MAX rounds up to 2^63, which
    // cannot be cast back.
    if (d < kTwoTo63 && static_cast<int64_t>(d) == value) {
      lua_pushnumber(L, d);
      return;
    }
  } else if (Fits32(value)) {
    lua_pushnumber(L, static_cast<double>(value));
    return;
  }
  const bool negative = value < 0;
  const uint64_t magnitude = negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
  if (options.int64_as == Options::Int64As::kHexString) {
    PushText(L, negative ? "#-0x%" PRIX64 : "#0x%" PRIX64, magnitude);
  } else {
    PushText(L, negative ? "#-%" PRIu64 : "#%" PRIu64, magnitude);
  }
}

void PushUint64(lua_State* L, uint64_t value, const Options& options) {
  if (options.int64_as == Options::Int64As::kNumber) {
    const auto d = static_cast<double>(value);
    // Values near UINT64_MAX round up to 2^64, so the bound again guards the cast.
    if (d < kTwoTo64 && static_cast<uint64_t>(d) == value) {
      lua_pushnumber(L, d);
      return;
    }
  } else if (value <= UINT32_MAX) {
    lua_pushnumber(L, static_cast<double>(value));
    return;
  }
  PushText(L, options.int64_as == Options::Int64As::kHexString ? "#0x%" PRIX64 : "#%" PRIu64, value);
}

// With all 64 bits set, kNumber gives -1 and kString gives "#18446744073709551615".
void PushBits(lua_State* L, uint64_t bits, const Options& options) {
  if (options.int64_as == Options::Int64As::kNumber) {
    PushInt64(L, static_cast<int64_t>(bits), options);
  } else {
    PushUint64(L, bits, options);
  }
}

}  // namespace engine::pb
