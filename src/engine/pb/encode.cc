#include "engine/pb/encode.h"

#include <bit>

#include "engine/pb/value.h"
#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

using google::protobuf::FieldDescriptor;

// Where a value sits, for error texts: a field of a message, as its value or (in a map) its key.
struct Site {
  const MessageLayout& owner;
  const FieldLayout& field;
  const char* role;
};

class Encoder {
 public:
  Encoder(lua_State* L, State* state, std::string* out)
      : L_(L), schema_(&state->schema), names_(&state->names), options_(state->options), w_(out) {}

  // The table is at the absolute `index`.
  void Message(const MessageLayout& type, int index, int depth) {
    luaL_checkstack(L_, 6, "pb.encode");
    names_->PushFieldNames(L_, type);
    const int names = lua_gettop(L_);
    const int value = names + 1;
    int i = 0;
    for (const FieldLayout& f : type.fields()) {
      lua_rawgeti(L_, names, ++i);
      lua_rawget(L_, index);
      if (!lua_isnil(L_, value)) Field(type, f, value, depth);
      lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
  }

 private:
  void Field(const MessageLayout& type, const FieldLayout& f, int index, int depth) {
    const Site site{type, f, "value"};
    if (f.map) {
      Map(site, index, depth);
    } else if (f.packed) {
      Packed(site, index);
    } else if (f.repeated) {
      Repeated(site, index, depth);
    } else {
      Value(site, f, index, depth, f.implicit_presence && !options_.encode_defaults);
    }
  }

  void Repeated(const Site& site, int index, int depth) {
    CheckTable(site, index);
    for (int i = 1;; ++i) {
      lua_rawgeti(L_, index, i);
      if (lua_isnil(L_, -1)) break;
      Value(site, site.field, lua_gettop(L_), depth, false);
      lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
  }

  void Packed(const Site& site, int index) {
    CheckTable(site, index);
    lua_rawgeti(L_, index, 1);
    const bool empty = lua_isnil(L_, -1);
    lua_pop(L_, 1);
    if (empty) return;
    w_.Tag(site.field.number, WireType::kLength);
    const size_t mark = w_.BeginLength();
    for (int i = 1;; ++i) {
      lua_rawgeti(L_, index, i);
      if (lua_isnil(L_, -1)) break;
      Scalar(site, site.field, lua_gettop(L_), false, false);
      lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
    w_.EndLength(mark);
  }

  void Map(const Site& site, int index, int depth) {
    CheckTable(site, index);
    const MessageLayout& entry = schema_->Nested(site.field);
    const FieldLayout& key = entry.fields()[0];
    const FieldLayout& value = entry.fields()[1];
    const Site key_site{site.owner, site.field, "key"};
    lua_pushnil(L_);
    while (lua_next(L_, index)) {
      const int top = lua_gettop(L_);
      w_.Tag(site.field.number, WireType::kLength);
      const size_t mark = w_.BeginLength();
      Scalar(key_site, key, top - 1, true, false);
      Value(site, value, top, depth, false);
      w_.EndLength(mark);
      lua_pop(L_, 1);
    }
  }

  // One value of `f` at `index`: a nested message, or a scalar written with its tag.
  void Value(const Site& site, const FieldLayout& f, int index, int depth, bool skip_zero) {
    if (f.type != FieldDescriptor::TYPE_MESSAGE && f.type != FieldDescriptor::TYPE_GROUP) {
      Scalar(site, f, index, true, skip_zero);
      return;
    }
    CheckTable(site, index);
    if (depth + 1 >= kMaxDepth) Fail(site, "tables nested too deeply");
    const MessageLayout& nested = schema_->Nested(f);
    if (f.type == FieldDescriptor::TYPE_GROUP) {
      w_.Tag(f.number, WireType::kStartGroup);
      Message(nested, index, depth + 1);
      w_.Tag(f.number, WireType::kEndGroup);
      return;
    }
    w_.Tag(f.number, WireType::kLength);
    const size_t mark = w_.BeginLength();
    Message(nested, index, depth + 1);
    w_.EndLength(mark);
  }

  void Scalar(const Site& site, const FieldLayout& f, int index, bool with_tag, bool skip_zero) {
    ValueError error = ValueError::kNone;
    switch (f.type) {
      case FieldDescriptor::TYPE_STRING:
      case FieldDescriptor::TYPE_BYTES: {
        std::string_view s;
        if ((error = ReadString(L_, index, &s)) != ValueError::kNone) break;
        if (skip_zero && s.empty()) return;
        if (with_tag) w_.Tag(f.number, f.wire_type);
        w_.LengthDelimited(s);
        return;
      }
      case FieldDescriptor::TYPE_BOOL: {
        bool b;
        if ((error = ReadBool(L_, index, &b)) != ValueError::kNone) break;
        if (skip_zero && !b) return;
        if (with_tag) w_.Tag(f.number, f.wire_type);
        w_.Varint(b ? 1 : 0);
        return;
      }
      case FieldDescriptor::TYPE_DOUBLE: {
        double d;
        if ((error = ReadDouble(L_, index, &d)) != ValueError::kNone) break;
        const auto bits = std::bit_cast<uint64_t>(d);
        if (skip_zero && bits == 0) return;
        if (with_tag) w_.Tag(f.number, f.wire_type);
        w_.Fixed64(bits);
        return;
      }
      case FieldDescriptor::TYPE_FLOAT: {
        float x;
        if ((error = ReadFloat(L_, index, &x)) != ValueError::kNone) break;
        const auto bits = std::bit_cast<uint32_t>(x);
        if (skip_zero && bits == 0) return;
        if (with_tag) w_.Tag(f.number, f.wire_type);
        w_.Fixed32(bits);
        return;
      }
      case FieldDescriptor::TYPE_ENUM: {
        int32_t n;
        if ((error = ReadEnum(f, index, &n)) != ValueError::kNone) break;
        if (skip_zero && n == 0) return;
        if (with_tag) w_.Tag(f.number, f.wire_type);
        w_.Varint(static_cast<uint64_t>(int64_t{n}));
        return;
      }
      default: {
        uint64_t bits;
        if ((error = ReadInteger(L_, index, f.type, &bits)) != ValueError::kNone) break;
        if (skip_zero && bits == 0) return;
        if (with_tag) w_.Tag(f.number, f.wire_type);
        Integer(f.type, bits);
        return;
      }
    }
    Fail(site, index, error, f);
  }

  void Integer(FieldDescriptor::Type type, uint64_t bits) {
    switch (type) {
      case FieldDescriptor::TYPE_SINT32:
      case FieldDescriptor::TYPE_SINT64:
        w_.Varint(ZigZagEncode(static_cast<int64_t>(bits)));
        return;
      case FieldDescriptor::TYPE_FIXED32:
      case FieldDescriptor::TYPE_SFIXED32:
        w_.Fixed32(static_cast<uint32_t>(bits));
        return;
      case FieldDescriptor::TYPE_FIXED64:
      case FieldDescriptor::TYPE_SFIXED64:
        w_.Fixed64(bits);
        return;
      default:
        w_.Varint(bits);
        return;
    }
  }

  // A name of the enum, or its number.
  ValueError ReadEnum(const FieldLayout& f, int index, int32_t* number) {
    const bool is_string = lua_type(L_, index) == LUA_TSTRING;
    if (is_string && names_->EnumNumber(L_, f.enum_type, index, number)) return ValueError::kNone;
    uint64_t bits;
    const ValueError e = ReadInteger(L_, index, FieldDescriptor::TYPE_INT32, &bits);
    if (e == ValueError::kWrongType && is_string) return ValueError::kUnknownEnumName;
    if (e == ValueError::kNone) *number = static_cast<int32_t>(static_cast<int64_t>(bits));
    return e;
  }

  void CheckTable(const Site& site, int index) {
    if (!lua_istable(L_, index))
      Fail(site, lua_pushfstring(L_, "table expected, got %s", luaL_typename(L_, index)));
  }

  [[noreturn]] void Fail(const Site& site, int index, ValueError error, const FieldLayout& f) {
    const char* reason = "";
    switch (error) {
      case ValueError::kWrongType:
      case ValueError::kNone:
        reason = lua_pushfstring(L_, "%s expected, got %s", ExpectedKind(f.type), luaL_typename(L_, index));
        break;
      case ValueError::kNotInteger:
        reason = lua_pushfstring(L_, "integer expected, got %s", ValueText(index));
        break;
      case ValueError::kOutOfRange:
        reason = lua_pushfstring(L_, "%s out of range for %s", ValueText(index), f.descriptor->type_name());
        break;
      case ValueError::kUnknownEnumName:
        reason = lua_pushfstring(L_, "unknown name '%s' of enum '%s'", ValueText(index),
                                 f.enum_type->full_name().c_str());
        break;
    }
    Fail(site, reason);
  }

  [[noreturn]] void Fail(const Site& site, const char* reason) {
    luaL_error(L_, "bad %s for field '%s' of '%s': %s", site.role, site.field.name.c_str(),
               site.owner.name().c_str(), reason);
    __builtin_unreachable();
  }

  // The value as text, without converting the value in its slot.
  const char* ValueText(int index) {
    lua_pushvalue(L_, index);
    return lua_tostring(L_, -1);
  }

  lua_State* L_;
  Schema* schema_;
  Names* names_;
  const Options& options_;
  WireWriter w_;
};

}  // namespace

void Encode(lua_State* L, int index, State* state, const MessageLayout& type, std::string* out) {
  Encoder(L, state, out).Message(type, AbsIndex(L, index), 0);
}

}  // namespace engine::pb
