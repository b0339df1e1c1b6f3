#include "engine/pb/decode.h"

#include <algorithm>
#include <bit>

#include "engine/pb/value.h"
#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

using google::protobuf::FieldDescriptor;

bool IsMessage(const FieldLayout& f) {
  return f.type == FieldDescriptor::TYPE_MESSAGE || f.type == FieldDescriptor::TYPE_GROUP;
}

int32_t ZigZagDecode32(uint64_t v) {
  const auto n = static_cast<uint32_t>(v);
  return static_cast<int32_t>((n >> 1) ^ (~(n & 1) + 1));
}

// A message being read: its type, where its table and the array of its field names sit on the Lua
// stack, and how deep it is nested.
struct Frame {
  const MessageLayout& type;
  int table;
  int names;
  int depth;
};

class Decoder {
 public:
  Decoder(lua_State* L, State* state)
      : L_(L),
        schema_(&state->schema),
        names_(&state->names),
        defaults_(&state->defaults),
        options_(state->options) {}

  // Reads fields of `type` into the table at the absolute index `table` up to the end of `r`, or, for a
  // group, up to the end tag of field `group`.
  void Message(const MessageLayout& type, WireReader& r, int table, int depth, uint32_t group) {
    luaL_checkstack(L_, 10, "pb.decode");
    names_->PushFieldNames(L_, type);
    const Frame frame{type, table, lua_gettop(L_), depth};
    while (!r.AtEnd()) {
      uint32_t number;
      WireType wire;
      if (!r.ReadTag(&number, &wire)) Fail(type, "invalid tag");
      if (wire == WireType::kEndGroup) {
        if (number != group) Fail(type, "unexpected end of group");
        group = 0;
        break;
      }
      const FieldLayout* f = type.FindByNumber(number);
      if (f) {
        Field(frame, *f, wire, r);
      } else if (!r.SkipValue(number, wire, kMaxDepth - depth)) {
        Fail(type, lua_pushfstring(L_, "malformed unknown field %d", static_cast<int>(number)));
      }
    }
    if (group) Fail(type, "missing end of group");
    lua_pop(L_, 1);
    FillDefaults(type, table);
  }

 private:
  void Field(const Frame& frame, const FieldLayout& f, WireType wire, WireReader& r) {
    if (f.map) {
      if (wire != WireType::kLength) WrongWireType(frame.type, f, wire);
      MapEntry(frame, f, r);
    } else if (f.repeated) {
      Repeated(frame, f, wire, r);
    } else {
      if (wire != f.wire_type) WrongWireType(frame.type, f, wire);
      if (IsMessage(f)) {
        PushTableField(frame, f, 0, schema_->Nested(f).expected_keys());
        Nested(frame.type, f, r, lua_gettop(L_), frame.depth);
        lua_pop(L_, 1);
      } else {
        PushName(frame, f);
        Scalar(frame.type, f, r);
        lua_rawset(L_, frame.table);
      }
      if (f.oneof >= 0) ClearOtherMembers(frame, f);
    }
  }

  void Repeated(const Frame& frame, const FieldLayout& f, WireType wire, WireReader& r) {
    if (f.packable && wire == WireType::kLength) {
      Packed(frame, f, Bytes(frame.type, f, r));
      return;
    }
    if (wire != f.wire_type) WrongWireType(frame.type, f, wire);
    PushTableField(frame, f, 2, 0);
    const int array = lua_gettop(L_);
    const int n = static_cast<int>(lua_objlen(L_, array));
    if (IsMessage(f)) {
      lua_createtable(L_, 0, schema_->Nested(f).expected_keys());
      Nested(frame.type, f, r, lua_gettop(L_), frame.depth);
      lua_rawseti(L_, array, n + 1);
    } else {
      Scalar(frame.type, f, r);
      lua_rawseti(L_, array, n + 1);
    }
    lua_pop(L_, 1);
  }

  void Packed(const Frame& frame, const FieldLayout& f, std::string_view run) {
    PushTableField(frame, f, CountValues(f.wire_type, run), 0);
    const int array = lua_gettop(L_);
    int n = static_cast<int>(lua_objlen(L_, array));
    WireReader r(run);
    while (!r.AtEnd()) {
      Scalar(frame.type, f, r);
      lua_rawseti(L_, array, ++n);
    }
    lua_pop(L_, 1);
  }

  // How many values of a wire type a packed run holds (a guess when it is malformed).
  static int CountValues(WireType wire, std::string_view run) {
    size_t n = 0;
    if (wire == WireType::kVarint) {
      for (char c : run) n += static_cast<uint8_t>(c) < 0x80;
    } else {
      n = run.size() / (wire == WireType::kFixed32 ? 4 : 8);
    }
    return static_cast<int>(std::min<size_t>(n, 1 << 20));
  }

  // A map entry is a message of key (field 1) and value (field 2), either of which may be absent.
  void MapEntry(const Frame& frame, const FieldLayout& f, WireReader& r) {
    WireReader entry_reader(Bytes(frame.type, f, r));
    const MessageLayout& entry = schema_->Nested(f);
    if (frame.depth + 1 >= kMaxDepth) Fail(frame.type, "message nested too deeply");
    PushTableField(frame, f, 0, 1);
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
        if (!entry_reader.SkipValue(number, wire, kMaxDepth - frame.depth - 1))
          Fail(entry, lua_pushfstring(L_, "malformed unknown field %d", static_cast<int>(number)));
        continue;
      }
      if (wire != ef->wire_type) WrongWireType(entry, *ef, wire);
      if (IsMessage(*ef)) {
        if (!lua_istable(L_, value)) {
          lua_createtable(L_, 0, schema_->Nested(*ef).expected_keys());
          lua_replace(L_, value);
        }
        Nested(entry, *ef, entry_reader, value, frame.depth + 1);
      } else {
        Scalar(entry, *ef, entry_reader);
        lua_replace(L_, number == 1 ? key : value);
      }
    }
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
    lua_rawset(L_, key - 1);
    lua_pop(L_, 1);
  }

  // Reads a message (length-delimited) or group value of `f`, a field of `type`, into the table at `table`.
  void Nested(const MessageLayout& type, const FieldLayout& f, WireReader& r, int table, int depth) {
    if (depth + 1 >= kMaxDepth) Fail(type, "message nested too deeply");
    const MessageLayout& nested = schema_->Nested(f);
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
      const bool overlong = f.wire_type == WireType::kVarint && r.remaining() >= 10;
      Fail(type, lua_pushfstring(L_, "%s of field '%s'", overlong ? "overlong varint" : "truncated value",
                                 f.name.c_str()));
    }
    switch (f.type) {
      case FieldDescriptor::TYPE_INT32:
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
        if (options_.enum_as == Options::EnumAs::kName) {
          names_->PushEnumName(L_, f.enum_type, static_cast<int32_t>(v));
        } else {
          lua_pushnumber(L_, static_cast<int32_t>(v));
        }
        return;
      case FieldDescriptor::TYPE_FIXED32:
        lua_pushnumber(L_, v32);
        return;
      case FieldDescriptor::TYPE_SFIXED32:
        lua_pushnumber(L_, static_cast<int32_t>(v32));
        return;
      case FieldDescriptor::TYPE_FLOAT:
        lua_pushnumber(L_, std::bit_cast<float>(v32));
        return;
      case FieldDescriptor::TYPE_DOUBLE:
        lua_pushnumber(L_, std::bit_cast<double>(v));
        return;
      default:
        Fail(type, "unreadable field type");
    }
  }

  std::string_view Bytes(const MessageLayout& type, const FieldLayout& f, WireReader& r) {
    std::string_view bytes;
    if (r.ReadLengthDelimited(&bytes)) return bytes;
    uint64_t length;
    if (r.ReadVarint(&length))
      Fail(type, lua_pushfstring(L_, "length of field '%s' past the end", f.name.c_str()));
    Fail(type, lua_pushfstring(L_, "truncated length of field '%s'", f.name.c_str()));
  }

  // Pushes the table held by field `f` of the frame's table, putting a new one of the given sizes there if
  // it holds none.
  void PushTableField(const Frame& frame, const FieldLayout& f, int array_size, int hash_size) {
    PushName(frame, f);
    lua_rawget(L_, frame.table);
    if (lua_istable(L_, -1)) return;
    lua_pop(L_, 1);
    lua_createtable(L_, array_size, hash_size);
    PushName(frame, f);
    lua_pushvalue(L_, -2);
    lua_rawset(L_, frame.table);
  }

  void ClearOtherMembers(const Frame& frame, const FieldLayout& f) {
    for (int i : frame.type.oneofs()[static_cast<size_t>(f.oneof)]) {
      if (&frame.type.fields()[static_cast<size_t>(i)] == &f) continue;
      lua_rawgeti(L_, frame.names, i + 1);
      lua_pushnil(L_);
      lua_rawset(L_, frame.table);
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
      const bool absent = lua_isnil(L_, -1);
      lua_pop(L_, 1);
      if (absent) {
        lua_pushvalue(L_, -2);
        lua_insert(L_, -2);
        lua_rawset(L_, table);
      } else {
        lua_pop(L_, 1);
      }
    }
    lua_pop(L_, 1);
  }

  void PushName(const Frame& frame, const FieldLayout& f) {
    lua_rawgeti(L_, frame.names, static_cast<int>(&f - frame.type.fields().data()) + 1);
  }

  [[noreturn]] void WrongWireType(const MessageLayout& type, const FieldLayout& f, WireType wire) {
    Fail(type,
         lua_pushfstring(L_, "wrong wire type %d for field '%s'", static_cast<int>(wire), f.name.c_str()));
  }

  [[noreturn]] void Fail(const MessageLayout& type, const char* reason) {
    luaL_error(L_, "bad data for '%s': %s", type.name().c_str(), reason);
    __builtin_unreachable();
  }

  lua_State* L_;
  Schema* schema_;
  Names* names_;
  Defaults* defaults_;
  const Options& options_;
};

}  // namespace

void Decode(lua_State* L, State* state, const MessageLayout& type, std::string_view bytes) {
  WireReader r(bytes);
  Decoder(L, state).Message(type, r, lua_gettop(L), 0, 0);
}

}  // namespace engine::pb
