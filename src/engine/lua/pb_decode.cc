/*
 * Decodes protobuf wire data into a Lua table by walking the bytes once. Message reads tags and
 * hands known fields to Field, which picks the path for maps, repeated fields, submessages and
 * scalars; submessages come back to Message through Nested, one depth level further down. The
 * table of a field that is already present is filled further rather than replaced, and defaults
 * are added only when a message has been read to its end. Bad input leaves through a Lua error, so
 * the target table can then be partly filled.
 */
#include "engine/lua/pb_decode.h"

#include <algorithm>
#include <cstring>

#include "engine/lua/pb_value.h"
#include "engine/lua/pb_wire.h"

namespace engine::pb {
namespace {

using google::protobuf::FieldDescriptor;

template <typename To, typename From>
To BitCast(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

bool IsMessage(const FieldLayout& f) {
  return f.type == FieldDescriptor::TYPE_MESSAGE || f.type == FieldDescriptor::TYPE_GROUP;
}

// Bit 0 carries the sign: 3 gives 1 ^ 0xFFFFFFFF, which is -2, and 4 gives 2 ^ 0, which is 2. Bits
// above the low 32 are dropped first.
int32_t ZigZagDecode32(uint64_t v) {
  const auto n = static_cast<uint32_t>(v);
  return static_cast<int32_t>((n >> 1) ^ (~(n & 1) + 1));
}

class Decoder {
 public:
  Decoder(lua_State* L, Schema* schema, const Options& options, Defaults* defaults)
      : L_(L), schema_(schema), options_(options), defaults_(defaults) {}

  // Reads fields into the table at the absolute index `table` up to the end of `r`, or, for a group,
  // up to the end tag of field `group`.
  void Message(const MessageLayout& type, WireReader& r, int table, int depth, uint32_t group) {
    // Reserved per level, because each enclosing message keeps its tables on the Lua stack while a
    // nested one is read.
    luaL_checkstack(L_, 8, "pb.decode");
    while (!r.AtEnd()) {
      uint32_t number;
      WireType wire;
      if (!r.ReadTag(&number, &wire)) Fail(type, "invalid tag");
      if (wire == WireType::kEndGroup) {
        if (number != group) Fail(type, "unexpected end of group");
        FillDefaults(type, table);
        return;
      }
      const FieldLayout* f = type.FindByNumber(number);
      if (!f) {
        // Skipping gets only the levels that are left, so nested unknown groups count against the
        // same limit as known ones.
        if (!r.SkipValue(number, wire, kMaxDepth - depth))
          Fail(type, lua_pushfstring(L_, "malformed unknown field %d", static_cast<int>(number)));
        continue;
      }
      Field(type, *f, wire, r, table, depth);
    }
    if (group) Fail(type, "missing end of group");
    FillDefaults(type, table);
  }

 private:
  void Field(const MessageLayout& type, const FieldLayout& f, WireType wire, WireReader& r, int table,
             int depth) {
    // Maps come first since protobuf encodes a map as a repeated message of entries.
    if (f.map) {
      if (wire != WireType::kLength) WrongWireType(type, f, wire);
      MapEntry(type, f, r, table, depth);
    } else if (f.repeated) {
      Repeated(type, f, wire, r, table, depth);
    } else {
      if (wire != f.wire_type) WrongWireType(type, f, wire);
      // A second occurrence of a submessage merges into the table of the first, whereas a scalar
      // seen again overwrites the earlier value.
      if (IsMessage(f)) {
        PushTableField(table, f);
        Nested(type, f, r, lua_gettop(L_), depth);
        lua_pop(L_, 1);
      } else {
        PushName(f);
        Scalar(type, f, r);
        lua_rawset(L_, table);
      }
      // The last member on the wire wins: when a is followed by b of the same oneof, a is set back
      // to nil.
      if (f.oneof >= 0) ClearOtherMembers(type, f, table);
    }
  }

  void Repeated(const MessageLayout& type, const FieldLayout& f, WireType wire, WireReader& r, int table,
                int depth) {
    PushTableField(table, f);
    const int array = lua_gettop(L_);
    // Elements are appended to what the array holds, because one field may arrive in several
    // pieces: with {5} present, a packed run of 6 and 7 is stored at 2 and 3.
    int n = static_cast<int>(lua_objlen(L_, array));
    if (f.packable && wire == WireType::kLength) {
      WireReader run(Bytes(type, f, r));
      while (!run.AtEnd()) {
        Scalar(type, f, run);
        lua_rawseti(L_, array, ++n);
      }
    } else if (wire != f.wire_type) {
      WrongWireType(type, f, wire);
    } else if (IsMessage(f)) {
      lua_createtable(L_, 0, 0);
      Nested(type, f, r, lua_gettop(L_), depth);
      lua_rawseti(L_, array, n + 1);
    } else {
      Scalar(type, f, r);
      lua_rawseti(L_, array, n + 1);
    }
    lua_pop(L_, 1);
  }

  // A map entry is a message of key (field 1) and value (field 2), either of which may be absent.
  void MapEntry(const MessageLayout& type, const FieldLayout& f, WireReader& r, int table, int depth) {
    WireReader entry_reader(Bytes(type, f, r));
    const MessageLayout& entry = schema_->Nested(f);
    if (depth + 1 >= kMaxDepth) Fail(type, "message nested too deeply");
    PushTableField(table, f);
    // Stack from here on: the map's table at key - 1, then the key, then the value. The two nils
    // mark parts that have not been read.
    lua_pushnil(L_);
    lua_pushnil(L_);
    const int key = lua_gettop(L_) - 1;
    const int value = key + 1;
    while (!entry_reader.AtEnd()) {
      uint32_t number;
      WireType wire;
      if (!entry_reader.ReadTag(&number, &wire)) Fail(entry, "invalid tag");
      const FieldLayout* ef = number <= 2 ? entry.FindByNumber(number) : nullptr;
      if (!ef) {
        if (!entry_reader.SkipValue(number, wire, kMaxDepth - depth - 1))
          Fail(entry, lua_pushfstring(L_, "malformed unknown field %d", static_cast<int>(number)));
        continue;
      }
      if (wire != ef->wire_type) WrongWireType(entry, *ef, wire);
      if (IsMessage(*ef)) {
        if (!lua_istable(L_, value)) {
          lua_createtable(L_, 0, 0);
          lua_replace(L_, value);
        }
        Nested(entry, *ef, entry_reader, value, depth + 1);
      } else {
        Scalar(entry, *ef, entry_reader);
        lua_replace(L_, number == 1 ? key : value);
      }
    }
    // An absent key must become its default, as Lua raises an error on a nil table key.
    if (lua_isnil(L_, key)) {
      PushDefault(L_, entry.fields()[0].descriptor, options_);
      lua_replace(L_, key);
    }
    if (lua_isnil(L_, value)) {
      const FieldLayout& vf = entry.fields()[1];
      if (IsMessage(vf)) {
        lua_createtable(L_, 0, 0);
        lua_replace(L_, value);
        FillDefaults(schema_->Nested(vf), value);
      } else {
        PushDefault(L_, vf.descriptor, options_);
        lua_replace(L_, value);
      }
    }
    // Takes key and value off the stack; an entry with the same key as an earlier one replaces it.
    lua_rawset(L_, key - 1);
    lua_pop(L_, 1);
  }

  // Reads a message (length-delimited) or group value of `f` into the table at `table`.
  void Nested(const MessageLayout& type, const FieldLayout& f, WireReader& r, int table, int depth) {
    // Checked before descending, which bounds the C++ recursion on deeply nested input.
    if (depth + 1 >= kMaxDepth) Fail(type, "message nested too deeply");
    const MessageLayout& nested = schema_->Nested(f);
    // A group has no length, so it goes on reading from r up to its end tag; a length-delimited
    // message gets a reader that ends with its bytes.
    if (f.type == FieldDescriptor::TYPE_GROUP) {
      Message(nested, r, table, depth + 1, f.number);
      return;
    }
    WireReader sub(Bytes(type, f, r));
    Message(nested, sub, table, depth + 1, 0);
  }

  // Reads one value of a scalar field and pushes it.
  void Scalar(const MessageLayout& type, const FieldLayout& f, WireReader& r) {
    uint64_t v = 0;
    uint32_t v32 = 0;
    bool ok = true;
    // The wire type decides how many bytes are read, the field type further down how the bits are
    // understood.
    switch (f.wire_type) {
      case WireType::kVarint:
        ok = r.ReadVarint(&v);
        break;
      case WireType::kFixed32:
        ok = r.ReadFixed32(&v32);
        break;
      case WireType::kFixed64:
        ok = r.ReadFixed64(&v);
        break;
      case WireType::kLength: {
        const std::string_view s = Bytes(type, f, r);
        lua_pushlstring(L_, s.data(), s.size());
        return;
      }
      default:
        ok = false;
        break;
    }
    if (!ok) {
      // A 64-bit varint needs at most ten bytes of 7 bits each, so with ten or more still
      // remaining the input did not simply run out.
      const bool overlong = f.wire_type == WireType::kVarint && r.remaining() >= 10;
      Fail(type, lua_pushfstring(L_, "%s of field '%s'", overlong ? "overlong varint" : "truncated value",
                                 f.name.c_str()));
    }
    switch (f.type) {
      case FieldDescriptor::TYPE_INT32:
        // Negative int32 values arrive sign-extended to 64 bits; the low 32 bits restore them, all
        // ones giving -1.
        lua_pushnumber(L_, static_cast<int32_t>(v));
        return;
      case FieldDescriptor::TYPE_UINT32:
        lua_pushnumber(L_, static_cast<uint32_t>(v));
        return;
      case FieldDescriptor::TYPE_SINT32:
        lua_pushnumber(L_, ZigZagDecode32(v));
        return;
      case FieldDescriptor::TYPE_INT64:
        PushInt64(L_, static_cast<int64_t>(v), options_);
        return;
      case FieldDescriptor::TYPE_UINT64:
      case FieldDescriptor::TYPE_FIXED64:
        PushUint64(L_, v, options_);
        return;
      case FieldDescriptor::TYPE_SINT64:
        PushInt64(L_, ZigZagDecode(v), options_);
        return;
      case FieldDescriptor::TYPE_SFIXED64:
        PushInt64(L_, static_cast<int64_t>(v), options_);
        return;
      case FieldDescriptor::TYPE_BOOL:
        lua_pushboolean(L_, v != 0);
        return;
      case FieldDescriptor::TYPE_ENUM:
        PushEnum(L_, f.enum_type, static_cast<int32_t>(v), options_);
        return;
      case FieldDescriptor::TYPE_FIXED32:
        lua_pushnumber(L_, v32);
        return;
      case FieldDescriptor::TYPE_SFIXED32:
        lua_pushnumber(L_, static_cast<int32_t>(v32));
        return;
      case FieldDescriptor::TYPE_FLOAT:
        lua_pushnumber(L_, BitCast<float>(v32));
        return;
      case FieldDescriptor::TYPE_DOUBLE:
        lua_pushnumber(L_, BitCast<double>(v));
        return;
      default:
        Fail(type, "unreadable field type");
    }
  }

  // On failure the second read only chooses between two messages; either way an error is raised
  // and nothing is returned.
  std::string_view Bytes(const MessageLayout& type, const FieldLayout& f, WireReader& r) {
    std::string_view bytes;
    if (r.ReadLengthDelimited(&bytes)) return bytes;
    uint64_t length;
    if (r.ReadVarint(&length))
      Fail(type, lua_pushfstring(L_, "length of field '%s' past the end", f.name.c_str()));
    Fail(type, lua_pushfstring(L_, "truncated length of field '%s'", f.name.c_str()));
  }

  // Pushes the table held by field `f` of the table at `table`, putting a new one there if it holds none.
  void PushTableField(int table, const FieldLayout& f) {
    PushName(f);
    lua_rawget(L_, table);
    if (lua_istable(L_, -1)) return;
    lua_pop(L_, 1);
    lua_createtable(L_, 0, 0);
    PushName(f);
    lua_pushvalue(L_, -2);
    lua_rawset(L_, table);
  }

  void ClearOtherMembers(const MessageLayout& type, const FieldLayout& f, int table) {
    for (int i : type.oneofs()[static_cast<size_t>(f.oneof)]) {
      const FieldLayout& member = type.fields()[static_cast<size_t>(i)];
      // Compares addresses, so f has to be an element of type.fields() and not a copy.
      if (&member == &f) continue;
      PushName(member);
      lua_pushnil(L_);
      lua_rawset(L_, table);
    }
  }

  void FillDefaults(const MessageLayout& type, int table) {
    if (!options_.decode_defaults) return;
    defaults_->Push(L_, type, options_);
    const int defaults = lua_gettop(L_);
    lua_pushnil(L_);
    while (lua_next(L_, defaults)) {
      lua_pushvalue(L_, -2);
      lua_rawget(L_, table);
      // Testing for nil rather than truth keeps a decoded false from being overwritten by a
      // default.
      const bool absent = lua_isnil(L_, -1);
      lua_pop(L_, 1);
      if (absent) {
        // Turns key, value into key, key, value, so the store uses up one key and the other
        // remains for lua_next.
        lua_pushvalue(L_, -2);
        lua_insert(L_, -2);
        lua_rawset(L_, table);
      } else {
        lua_pop(L_, 1);
      }
    }
    lua_pop(L_, 1);
  }

  void PushName(const FieldLayout& f) { lua_pushlstring(L_, f.name.data(), f.name.size()); }

  [[noreturn]] void WrongWireType(const MessageLayout& type, const FieldLayout& f, WireType wire) {
    Fail(type,
         lua_pushfstring(L_, "wrong wire type %d for field '%s'", static_cast<int>(wire), f.name.c_str()));
  }

  // luaL_error does not return, so callers such as Bytes need no result after it.
  [[noreturn]] void Fail(const MessageLayout& type, const char* reason) {
    luaL_error(L_, "bad data for '%s': %s", type.name().c_str(), reason);
    __builtin_unreachable();
  }

  lua_State* L_;
  Schema* schema_;
  const Options& options_;
  Defaults* defaults_;
};

}  // namespace

// Fills the table that the caller has put on top of the stack and leaves it there; it need not be
// empty, since fields are merged into it.
void Decode(lua_State* L, Schema* schema, const Options& options, Defaults* defaults,
            const MessageLayout& type, std::string_view bytes) {
  WireReader r(bytes);
  Decoder(L, schema, options, defaults).Message(type, r, lua_gettop(L), 0, 0);
}

}  // namespace engine::pb
