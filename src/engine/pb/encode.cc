/*
 * Walks a Lua table alongside the layout of its message type and writes the fields as protobuf
 * wire bytes. Message fetches each field's value and Field picks the form: map, packed run,
 * repeated values or a single one. Value handles nesting and hooks and calls Message again for
 * submessages, while Scalar converts and writes plain values. The functions pass stack indices
 * that must be absolute, because they push more values while using them. Bad input ends in Fail,
 * with the field or type named in the message.
 */
#include "engine/pb/encode.h"

#include <bit>

#include "engine/pb/error.h"
#include "engine/pb/names.h"
#include "engine/pb/value.h"
#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

const char* KindOf(lua_State* L, int index) {
  return luaL_typename(L, index);
}

// Holds references to the context and its options, so an Encoder must not outlive them; the entry
// points use it as a temporary.
class Encoder {
 public:
  Encoder(const Context& ctx, std::string* out)
      : ctx_(ctx), L_(ctx.L), options_(ctx.state->options), w_(out) {}

  // The table is at the absolute `index`.
  void Message(const Type& type, int index, int depth) {
    // Every level of nesting keeps values on the Lua stack, so each one reserves its own room.
    luaL_checkstack(L_, 8, "pb.encode");
    const Layout& layout = ctx_.state->schema.LayoutOf(type);
    PushFieldNames(ctx_, type, layout);
    const int names = lua_gettop(L_);
    const int value = names + 1;
    int i = 0;
    // The names table runs parallel to layout.slots, so i must advance for skipped slots too, or
    // later fields would be looked up under the wrong name. Table keys that match no slot are
    // ignored without an error.
    for (const Slot& s : layout.slots) {
      lua_rawgeti(L_, names, ++i);
      // Replaces the name with its value, in the slot `value`. The raw read bypasses metatables,
      // so defaults supplied through __index are not encoded as if they had been set.
      lua_rawget(L_, index);
      if (!lua_isnil(L_, value) && !s.skipped) Field(s, value, depth);
      lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
  }

  void Field(const Slot& s, int index, int depth) {
    // The order of the tests matters: a map or packed field that is also marked repeated must not
    // reach Repeated.
    if (s.map) {
      Map(s, index, depth);
    } else if (s.packed) {
      Packed(s, index);
    } else if (s.repeated) {
      Repeated(s, index, depth);
    } else {
      // Zero values are dropped only for single fields without presence, where an absent field
      // reads back as zero anyway.
      Value(s, index, depth, s.implicit_presence && !options_.encode_default_values);
    }
  }

  // Pushes the value at `index` after the encode hook of `type`, if any.
  void Hooked(const Type& type, int index) {
    // Leaves exactly one value on the stack whatever happens: the original when there is no hook
    // or the hook returns nil, the hook's result otherwise. The caller pops it.
    lua_pushvalue(L_, index);
    if (!options_.encode_hooks || !PushHook(ctx_, kEnvEncodeHooks, type.name)) return;
    lua_pushvalue(L_, index);
    CallLua(L_, 1);
    if (lua_isnil(L_, -1)) {
      lua_pop(L_, 1);
    } else {
      lua_remove(L_, -2);
    }
  }

  void Top(const Type& type, int index, bool hook) {
    if (hook) {
      Hooked(type, index);
    } else {
      lua_pushvalue(L_, index);
    }
    // Checked after the hook, which may have returned something other than a table.
    if (!lua_istable(L_, -1)) Fail("table expected for type '%s', got %s", type.name.c_str(), KindOf(L_, -1));
    Message(type, lua_gettop(L_), 0);
    lua_pop(L_, 1);
  }

 private:
  void Repeated(const Slot& s, int index, int depth) {
    CheckTable(s, index);
    // The array ends at the first nil, so {1, nil, 3} writes only the 1. Zeros are written, since
    // dropping one would shift the elements after it.
    for (int i = 1;; ++i) {
      lua_rawgeti(L_, index, i);
      if (lua_isnil(L_, -1)) break;
      Value(s, lua_gettop(L_), depth, false);
      lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
  }

  void Packed(const Slot& s, int index) {
    CheckTable(s, index);
    // An empty array goes out as an empty run, so that it decodes as an empty table.
    w_.Tag(s.field->number, WireType::kLength);
    const size_t mark = w_.BeginLength();
    for (int i = 1;; ++i) {
      lua_rawgeti(L_, index, i);
      if (lua_isnil(L_, -1)) break;
      // The elements of a packed run share the one tag in front, so none is written here.
      Scalar(s, lua_gettop(L_), false, false);
      lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
    w_.EndLength(mark);
  }

  void Map(const Slot& s, int index, int depth) {
    CheckTable(s, index);
    const Layout& entry = ctx_.state->schema.LayoutOf(*s.target);
    const Slot* key = entry.Find(1);
    const Slot* value = entry.Find(2);
    if (!key || !value)
      Fail("map entry '%s' of field '%s' has no key or value", s.target->name.c_str(), s.field->name.c_str());
    lua_pushnil(L_);
    // lua_next gives no fixed order, so equal tables may encode their entries in different orders.
    // Popping only the value leaves the key that the next step needs.
    while (lua_next(L_, index)) {
      const int top = lua_gettop(L_);
      w_.Tag(s.field->number, WireType::kLength);
      const size_t mark = w_.BeginLength();
      // Key and value are both written even when zero. The entry counts as a level of nesting, so
      // a message used as a map value is encoded two levels below the message that holds the map.
      Value(*key, top - 1, depth + 1, false);
      Value(*value, top, depth + 1, false);
      w_.EndLength(mark);
      lua_pop(L_, 1);
    }
  }

  // One value of `s` at `index`: a nested message, or a scalar written with its tag.
  void Value(const Slot& s, int index, int depth, bool skip_zero) {
    if (!s.is_message()) {
      if (s.type == FieldType::kEnum && s.target && options_.encode_hooks) {
        Hooked(*s.target, index);
        Scalar(s, lua_gettop(L_), true, skip_zero);
        lua_pop(L_, 1);
        return;
      }
      Scalar(s, index, true, skip_zero);
      return;
    }
    if (!s.target) FailUnknownType(s);
    // Also what stops a table that contains itself, which would otherwise recurse without end.
    if (depth + 1 >= kMaxDepth) Fail("tables nested too deeply at field '%s'", s.field->name.c_str());
    Hooked(*s.target, index);
    const int table = lua_gettop(L_);
    CheckTable(s, table);
    if (s.type == FieldType::kGroup) {
      // A group has no length; its fields stand between a start and an end tag that carry the same
      // number.
      w_.Tag(s.field->number, WireType::kStartGroup);
      Message(*s.target, table, depth + 1);
      w_.Tag(s.field->number, WireType::kEndGroup);
    } else {
      w_.Tag(s.field->number, WireType::kLength);
      const size_t mark = w_.BeginLength();
      Message(*s.target, table, depth + 1);
      w_.EndLength(mark);
    }
    lua_pop(L_, 1);
  }

  // Each case reads the value before writing its tag, so a skipped zero leaves no bytes behind. A
  // failed read breaks out of the switch to FailValue; every success returns.
  void Scalar(const Slot& s, int index, bool with_tag, bool skip_zero) {
    const uint32_t number = s.field->number;
    ValueError error = ValueError::kNone;
    switch (s.type) {
      case FieldType::kString:
      case FieldType::kBytes: {
        std::string_view v;
        if ((error = ReadString(L_, index, &v)) != ValueError::kNone) break;
        if (skip_zero && v.empty()) return;
        if (with_tag) w_.Tag(number, s.wire);
        w_.LengthDelimited(v);
        return;
      }
      case FieldType::kBool: {
        bool b;
        if ((error = ReadBool(L_, index, &b)) != ValueError::kNone) break;
        if (skip_zero && !b) return;
        if (with_tag) w_.Tag(number, s.wire);
        w_.Varint(b ? 1 : 0);
        return;
      }
      case FieldType::kDouble: {
        double d;
        if ((error = ReadDouble(L_, index, &d)) != ValueError::kNone) break;
        const auto bits = std::bit_cast<uint64_t>(d);
        // Compares bits, not values: -0.0 equals 0.0 but has its sign bit set, so it is written
        // and survives the round trip.
        if (skip_zero && bits == 0) return;
        if (with_tag) w_.Tag(number, s.wire);
        w_.Fixed64(bits);
        return;
      }
      case FieldType::kFloat: {
        float x;
        if ((error = ReadFloat(L_, index, &x)) != ValueError::kNone) break;
        const auto bits = std::bit_cast<uint32_t>(x);
        if (skip_zero && bits == 0) return;
        if (with_tag) w_.Tag(number, s.wire);
        w_.Fixed32(bits);
        return;
      }
      case FieldType::kEnum: {
        if (!s.target) FailUnknownType(s);
        int32_t n;
        EnumNumber(s, index, &n);
        if (skip_zero && n == 0) return;
        if (with_tag) w_.Tag(number, s.wire);
        // Widening to 64 bits first extends the sign, so a negative number such as -1 takes ten
        // bytes, as protobuf expects for enums.
        w_.Varint(static_cast<uint64_t>(int64_t{n}));
        return;
      }
      case FieldType::kNone:
      case FieldType::kMessage:
      case FieldType::kGroup:
        FailUnknownType(s);
      default: {
        uint64_t bits;
        if ((error = ReadFieldInteger(L_, index, s.type, &bits)) != ValueError::kNone) break;
        if (skip_zero && bits == 0) return;
        if (with_tag) w_.Tag(number, s.wire);
        Integer(s.type, bits);
        return;
      }
    }
    FailValue(s, index, error);
  }

  void Integer(FieldType type, uint64_t bits) {
    switch (type) {
      case FieldType::kSint32:
      case FieldType::kSint64:
        // Zigzag maps -1 to 1 and 1 to 2, which keeps small negative numbers short.
        w_.Varint(ZigZagEncode(static_cast<int64_t>(bits)));
        return;
      case FieldType::kFixed32:
      case FieldType::kSfixed32:
        w_.Fixed32(static_cast<uint32_t>(bits));
        return;
      case FieldType::kFixed64:
      case FieldType::kSfixed64:
        w_.Fixed64(bits);
        return;
      default:
        w_.Varint(bits);
        return;
    }
  }

  // A name of the enum, or its number.
  void EnumNumber(const Slot& s, int index, int32_t* number) {
    // A number is not checked against the enum's values, so undeclared ones can be encoded. A
    // string that is no known name falls through to be read as a number, and only when that fails
    // on its format is it reported as an unknown enum.
    const int kind = lua_type(L_, index);
    if (kind == LUA_TSTRING) {
      PushEnumTable(ctx_, *s.target);
      lua_pushvalue(L_, index);
      lua_rawget(L_, -2);
      const bool named = lua_type(L_, -1) == LUA_TNUMBER;
      if (named) *number = static_cast<int32_t>(lua_tonumber(L_, -1));
      lua_pop(L_, 2);
      if (named) return;
    } else if (kind != LUA_TNUMBER) {
      Fail("number/string expected at enum field '%s', got %s", s.field->name.c_str(), KindOf(L_, index));
    }
    uint64_t bits;
    const ValueError e = ReadFieldInteger(L_, index, FieldType::kInt32, &bits);
    if (e == ValueError::kFormat)
      Fail("can not encode unknown enum '%s' at field '%s'", lua_tostring(L_, index), s.field->name.c_str());
    if (e != ValueError::kNone) FailValue(s, index, e);
    *number = static_cast<int32_t>(static_cast<int64_t>(bits));
  }

  void CheckTable(const Slot& s, int index) {
    if (!lua_istable(L_, index))
      Fail("table expected at field '%s', got %s", s.field->name.c_str(), KindOf(L_, index));
  }

  [[noreturn]] void FailValue(const Slot& s, int index, ValueError error) {
    const char* name = s.field->name.c_str();
    switch (error) {
      case ValueError::kNotInteger:
        Fail("number has no integer representation for field '%s', got %s", name, Text(index));
      case ValueError::kOutOfRange:
        Fail("value %s out of range for field '%s' (%s)", Text(index), name, TypeName(s.type));
      default:
        break;
    }
    // Reached when the value has the wrong kind, so the message says what the field's type
    // expects.
    switch (s.type) {
      case FieldType::kString:
      case FieldType::kBytes:
        Fail("string expected for field '%s', got %s", name, KindOf(L_, index));
      case FieldType::kBool:
        Fail("boolean expected for field '%s', got %s", name, KindOf(L_, index));
      case FieldType::kFloat:
      case FieldType::kDouble:
        Fail("number expected for field '%s', got %s", name, KindOf(L_, index));
      default:
        Fail("number/'#number' expected for field '%s', got %s", name, KindOf(L_, index));
    }
  }

  // The value as text, without converting the value in its slot.
  const char* Text(int index) {
    // The copy stays on the stack to keep the returned characters alive until Fail has formatted
    // them. Values with no text form, such as tables, give "?".
    lua_pushvalue(L_, index);
    const char* s = lua_tostring(L_, -1);
    return s ? s : "?";
  }

  const Context& ctx_;
  lua_State* L_;
  const Options& options_;
  WireWriter w_;
};

}  // namespace

void FailUnknownType(const Slot& slot) {
  // The field either names no type at all or names one that has no definition to use.
  if (slot.field->type_name.empty()) Fail("unknown type <unknown> for field '%s'", slot.field->name.c_str());
  Fail("type '%s' of field '%s' does not exists", slot.field->type_name.c_str(), slot.field->name.c_str());
}

void Encode(const Context& ctx, int index, const Type& type, std::string* out, bool hook_top) {
  Encoder(ctx, out).Top(type, AbsIndex(ctx.L, index), hook_top);
}

void EncodeField(const Context& ctx, const Slot& slot, int index, std::string* out) {
  // Starts at depth 0, as a whole message does, and applies no hook for the message that the field
  // belongs to.
  Encoder(ctx, out).Field(slot, AbsIndex(ctx.L, index), 0);
}

}  // namespace engine::pb
