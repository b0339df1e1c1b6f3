#include "engine/pb/value.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::pb {
namespace {

using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;

constexpr uint64_t kMaxExactInteger = uint64_t{1} << 53;  // doubles hold every integer up to here
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// A signed integer of up to 64 bits of magnitude.
struct Integer {
  bool negative = false;
  uint64_t magnitude = 0;
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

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

enum class Parse { kOk, kNotInteger, kOverflow };

// Decimal or 0x-hex, with an optional sign and surrounding spaces.
Parse ParseInteger(std::string_view s, Integer* out) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  Integer v;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    v.negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return Parse::kNotInteger;
  bool overflow = false;
  for (char c : s) {
    const int d = DigitValue(c, base);
    if (d < 0) return Parse::kNotInteger;
    if (v.magnitude >
        (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
      overflow = true;
    v.magnitude = v.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  if (overflow) return Parse::kOverflow;
  *out = v;
  return Parse::kOk;
}

ValueError FromNumber(double d, Integer* out) {
  if (d > -kTwoTo63 && d < kTwoTo63) {  // false for NaN
    const auto i = static_cast<int64_t>(d);
    if (static_cast<double>(i) != d) return ValueError::kNotInteger;
    out->negative = i < 0;
    out->magnitude = out->negative ? ~static_cast<uint64_t>(i) + 1 : static_cast<uint64_t>(i);
    return ValueError::kNone;
  }
  if (std::isnan(d)) return ValueError::kNotInteger;
  if (d == -kTwoTo63) {
    out->negative = true;
    out->magnitude = uint64_t{1} << 63;
    return ValueError::kNone;
  }
  if (d < kTwoTo63 || d >= kTwoTo64) return ValueError::kOutOfRange;
  out->magnitude = static_cast<uint64_t>(d);  // a double this large has no fraction
  return ValueError::kNone;
}

ValueError ReadAnyInteger(lua_State* L, int index, Integer* out) {
  const int kind = lua_type(L, index);
  if (kind == LUA_TNUMBER) return FromNumber(lua_tonumber(L, index), out);
  if (kind != LUA_TSTRING) return ValueError::kWrongType;
  size_t size;
  const char* s = lua_tolstring(L, index, &size);
  switch (ParseInteger(std::string_view(s, size), out)) {
    case Parse::kOk:
      return ValueError::kNone;
    case Parse::kOverflow:
      return ValueError::kOutOfRange;
    case Parse::kNotInteger:
      break;
  }
  // Other numerals Lua understands ("1e3", "10.0").
  if (!lua_isnumber(L, index)) return ValueError::kWrongType;
  return FromNumber(lua_tonumber(L, index), out);
}

bool IsSigned(FieldDescriptor::Type type) {
  switch (type) {
    case FieldDescriptor::TYPE_UINT32:
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_UINT64:
    case FieldDescriptor::TYPE_FIXED64:
      return false;
    default:
      return true;
  }
}

bool Is64Bit(FieldDescriptor::Type type) {
  switch (type) {
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_SINT64:
    case FieldDescriptor::TYPE_SFIXED64:
    case FieldDescriptor::TYPE_UINT64:
    case FieldDescriptor::TYPE_FIXED64:
      return true;
    default:
      return false;
  }
}

void PushHex(lua_State* L, bool negative, uint64_t magnitude) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s0x%" PRIx64, negative ? "-" : "", magnitude);
  lua_pushstring(L, buf);
}

}  // namespace

ValueError ReadInteger(lua_State* L, int index, FieldDescriptor::Type type, uint64_t* bits) {
  Integer v;
  if (ValueError e = ReadAnyInteger(L, index, &v); e != ValueError::kNone) return e;
  const bool is_signed = IsSigned(type);
  const uint64_t max = Is64Bit(type) ? (is_signed ? uint64_t{INT64_MAX} : UINT64_MAX)
                                     : (is_signed ? uint64_t{INT32_MAX} : UINT32_MAX);
  if (v.negative && v.magnitude != 0) {
    const uint64_t min_magnitude = max + 1;  // |INT_MIN| for signed types
    if (!is_signed || v.magnitude > min_magnitude) return ValueError::kOutOfRange;
    *bits = ~v.magnitude + 1;
    return ValueError::kNone;
  }
  if (v.magnitude > max) return ValueError::kOutOfRange;
  *bits = v.magnitude;
  return ValueError::kNone;
}

ValueError ReadDouble(lua_State* L, int index, double* value) {
  const int kind = lua_type(L, index);
  if (kind != LUA_TNUMBER && (kind != LUA_TSTRING || !lua_isnumber(L, index))) return ValueError::kWrongType;
  *value = lua_tonumber(L, index);
  return ValueError::kNone;
}

ValueError ReadFloat(lua_State* L, int index, float* value) {
  double d;
  if (ValueError e = ReadDouble(L, index, &d); e != ValueError::kNone) return e;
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
  if (lua_type(L, index) != LUA_TSTRING) return ValueError::kWrongType;
  size_t size;
  const char* s = lua_tolstring(L, index, &size);
  *value = std::string_view(s, size);
  return ValueError::kNone;
}

void PushInt64(lua_State* L, int64_t value, const Options& options) {
  const bool negative = value < 0;
  const uint64_t magnitude = negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
  switch (options.int64_as) {
    case Options::Int64As::kNumber:
      if (magnitude <= kMaxExactInteger) {
        lua_pushnumber(L, static_cast<double>(value));
        return;
      }
      [[fallthrough]];
    case Options::Int64As::kString: {
      char buf[24];
      std::snprintf(buf, sizeof buf, "%" PRId64, value);
      lua_pushstring(L, buf);
      return;
    }
    case Options::Int64As::kHexString:
      PushHex(L, negative, magnitude);
      return;
  }
}

void PushUint64(lua_State* L, uint64_t value, const Options& options) {
  switch (options.int64_as) {
    case Options::Int64As::kNumber:
      if (value <= kMaxExactInteger) {
        lua_pushnumber(L, static_cast<double>(value));
        return;
      }
      [[fallthrough]];
    case Options::Int64As::kString: {
      char buf[24];
      std::snprintf(buf, sizeof buf, "%" PRIu64, value);
      lua_pushstring(L, buf);
      return;
    }
    case Options::Int64As::kHexString:
      PushHex(L, false, value);
      return;
  }
}

void PushEnum(lua_State* L, const EnumDescriptor* type, int32_t number, const Options& options) {
  if (options.enum_as == Options::EnumAs::kName) {
    if (const auto* value = type->FindValueByNumber(number)) {
      lua_pushlstring(L, value->name().data(), value->name().size());
      return;
    }
  }
  lua_pushnumber(L, number);
}

void PushDefault(lua_State* L, const FieldDescriptor* field, const Options& options) {
  switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      lua_pushnumber(L, field->default_value_int32());
      return;
    case FieldDescriptor::CPPTYPE_UINT32:
      lua_pushnumber(L, field->default_value_uint32());
      return;
    case FieldDescriptor::CPPTYPE_INT64:
      PushInt64(L, field->default_value_int64(), options);
      return;
    case FieldDescriptor::CPPTYPE_UINT64:
      PushUint64(L, field->default_value_uint64(), options);
      return;
    case FieldDescriptor::CPPTYPE_DOUBLE:
      lua_pushnumber(L, field->default_value_double());
      return;
    case FieldDescriptor::CPPTYPE_FLOAT:
      lua_pushnumber(L, field->default_value_float());
      return;
    case FieldDescriptor::CPPTYPE_BOOL:
      lua_pushboolean(L, field->default_value_bool());
      return;
    case FieldDescriptor::CPPTYPE_ENUM:
      PushEnum(L, field->enum_type(), field->default_value_enum()->number(), options);
      return;
    case FieldDescriptor::CPPTYPE_STRING: {
      const std::string& s = field->default_value_string();
      lua_pushlstring(L, s.data(), s.size());
      return;
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      lua_pushnil(L);
      return;
  }
}

const char* ExpectedKind(FieldDescriptor::Type type) {
  switch (type) {
    case FieldDescriptor::TYPE_BOOL:
      return "boolean";
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
      return "string";
    case FieldDescriptor::TYPE_MESSAGE:
    case FieldDescriptor::TYPE_GROUP:
      return "table";
    case FieldDescriptor::TYPE_ENUM:
      return "enum name or number";
    default:
      return "number";
  }
}

}  // namespace engine::pb
