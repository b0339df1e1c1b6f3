/*
 * Turns protobuf wire bytes into Lua tables: each tag picks a slot in the message type's layout,
 * and the value is stored under that field's name. Decode and DecodeDefaults each build a Decoder,
 * whose constructor leaves two metatables on the Lua stack, and cut the stack back when done.
 * Message, Field and Nested call one another for nested messages and pass the depth along, so
 * input cannot recurse past kMaxDepth. Once a message's fields are read, Fill adds the defaults
 * that the options ask for. Malformed input throws through Fail.
 */
#include "engine/pb/decode.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/pb/defaults.h"
#include "engine/pb/encode.h"
#include "engine/pb/error.h"
#include "engine/pb/names.h"
#include "engine/pb/value.h"
#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

const char* WireName(WireType wire) {
  switch (wire) {
    case WireType::kVarint:
      return "varint";
    case WireType::kFixed64:
      return "64bit";
    case WireType::kLength:
      return "bytes";
    case WireType::kStartGroup:
      return "gstart";
    case WireType::kEndGroup:
      return "gend";
    case WireType::kFixed32:
      return "32bit";
  }
  return "?";
}

int32_t ZigZagDecode32(uint64_t v) {
  // A varint can carry 64 bits, but only the low 32 count for a sint32. After the cut, 3 decodes
  // to -2.
  const auto n = static_cast<uint32_t>(v);
  return static_cast<int32_t>((n >> 1) ^ (~(n & 1) + 1));
}

// A message being read: its type and layout, where its table and the array of its field names sit on
// the Lua stack, and how deep it is nested.
struct Frame {
  const Type& type;
  const Layout& layout;
  int table;
  int names;
  int depth;
};

// Serves one decode. It keeps absolute stack indices of the values its constructor pushes, so
// nothing may pop below them while it is in use, and the caller removes them afterwards because no
// destructor does.
class Decoder {
 public:
  Decoder(const Context& ctx, std::string_view all)
      : ctx_(ctx), L_(ctx.L), options_(ctx.state->options), base_(all.data()) {
    PushOwnDefaults(ctx_, "*map");
    map_meta_ = lua_gettop(L_);
    PushOwnDefaults(ctx_, "*arr");
    arr_meta_ = lua_gettop(L_);
  }

  // Reads fields of `type` into the table at the absolute index `table` up to the end of `r`, or, for a
  // group, up to the end tag of field `group`.
  void Message(const Type& type, WireReader& r, int table, int depth, uint32_t group, bool fill) {
    // Each nesting level leaves values of its own on the Lua stack, so room is reserved anew at
    // every level.
    luaL_checkstack(L_, 12, "pb.decode");
    const Layout& layout = ctx_.state->schema.LayoutOf(type);
    PushFieldNames(ctx_, type, layout);
    const Frame frame{type, layout, table, lua_gettop(L_), depth};
    while (!r.AtEnd()) {
      uint32_t number;
      WireType wire;
      // Remembers where the tag starts, so that an error points there and not at where the reader
      // stopped.
      const char* at = r.position();
      if (!r.ReadTag(&number, &wire)) Fail("invalid field tag at offset %zu", Offset(at));
      if (wire == WireType::kEndGroup) {
        if (number != group) Fail("unexpected end of group at offset %zu", Offset(at));
        // Zero records that the end tag was seen; a group number still set after the loop means
        // the input ran out first.
        group = 0;
        break;
      }
      const Slot* s = layout.Find(number);
      // Fields that are unknown or marked skipped are stepped over and leave nothing in the table.
      // The remaining depth is passed along as the limit for what SkipValue may nest.
      if (s && !s->skipped) {
        Field(frame, *s, wire, r);
      } else if (!r.SkipValue(number, wire, kMaxDepth - depth)) {
        Fail("malformed unknown field %u at offset %zu", number, Offset(r.position()));
      }
    }
    if (group) Fail("missing end of group %u", group);
    lua_pop(L_, 1);
    // Filling comes last, so values that were on the wire take precedence over defaults.
    if (fill) Fill(type, layout, table, depth);
  }

  // Adds defaults for absent fields and leaves any value or metatable already there in place.
  // DecodeDefaults uses it alone, without reading any bytes.
  void Fill(const Type& type, const Layout& layout, int table, int depth) {
    const Options::Defaults mode = options_.defaults;
    const bool scalars = FillsScalars(options_, type);
    const bool meta = mode == Options::Defaults::kMetatable;
    // Copying scalars or using a defaults metatable also implies tables for absent repeated and
    // map fields, even when decode_default_array is off.
    const bool arrays = options_.decode_default_array || scalars || meta;
    const bool messages = options_.decode_default_message;
    if (!scalars && !meta && !arrays && !messages) return;
    luaL_checkstack(L_, 8, "pb.decode");
    if (scalars || meta) {
      PushDefaults(ctx_, type);
      const int defaults = lua_gettop(L_);
      // lua_getmetatable pushes only when there is a metatable. A table that has one keeps it, and
      // the pushed copy is popped in the other branch.
      if (meta && !lua_getmetatable(L_, table)) {
        lua_pushvalue(L_, defaults);
        lua_setmetatable(L_, table);
      } else if (meta) {
        lua_pop(L_, 1);
      }
      if (scalars) CopyDefaults(defaults, table);
      lua_pop(L_, 1);
    }
    if (!arrays && !messages) return;
    PushFieldNames(ctx_, type, layout);
    const int names = lua_gettop(L_);
    int i = 0;
    for (const Slot& s : layout.slots) {
      // Counted before any `continue`, because i must match the slot's 1-based place in the names
      // array.
      ++i;
      if (s.skipped) continue;
      const bool array = s.repeated;
      // Members of a oneof are left out, since a default message there would look like a chosen
      // member.
      const bool message = !s.repeated && s.is_message() && s.oneof < 0 && s.target;
      if (!(array && arrays) && !(message && messages && depth + 1 < kMaxDepth)) continue;
      lua_rawgeti(L_, names, i);
      lua_rawget(L_, table);
      const bool absent = lua_isnil(L_, -1);
      lua_pop(L_, 1);
      if (!absent) continue;
      lua_rawgeti(L_, names, i);
      if (array) {
        NewArray(s, 0, 0);
      } else {
        // A type holding itself gets its empty message once per level, up to the nesting limit.
        lua_newtable(L_);
        Fill(*s.target, ctx_.state->schema.LayoutOf(*s.target), lua_gettop(L_), depth + 1);
      }
      lua_rawset(L_, table);
    }
    lua_pop(L_, 1);
  }

 private:
  // Nested readers view the same memory as the outermost input, so one subtraction gives a
  // position in the whole input, 1-based as in Lua strings.
  size_t Offset(const char* p) const { return static_cast<size_t>(p - base_) + 1; }

  void CopyDefaults(int defaults, int table) {
    lua_pushnil(L_);
    while (lua_next(L_, defaults)) {
      // The defaults table is also used as a metatable, with an entry that refers to itself. That
      // entry is no field and must not be copied into the message.
      if (lua_type(L_, -2) == LUA_TSTRING && lua_rawequal(L_, -1, defaults)) {  // __index
        lua_pop(L_, 1);
        continue;
      }
      lua_pushvalue(L_, -2);
      // A raw read asks whether the message itself holds the key, without going through a
      // metatable.
      lua_rawget(L_, table);
      const bool absent = lua_isnil(L_, -1);
      lua_pop(L_, 1);
      if (absent) {
        // lua_rawset consumes a key and a value, so the key is duplicated first to leave one for
        // the next lua_next call.
        lua_pushvalue(L_, -2);
        lua_insert(L_, -2);
        lua_rawset(L_, table);
      } else {
        lua_pop(L_, 1);
      }
    }
  }

  void Field(const Frame& frame, const Slot& s, WireType wire, WireReader& r) {
    if (!s.target && (s.type == FieldType::kNone || s.type == FieldType::kEnum || s.is_message()))
      FailUnknownType(s);
    // A map is also a repeated field of entry messages on the wire, so it has to be tested before
    // `repeated`.
    if (s.map) {
      if (wire != WireType::kLength) WrongWire(s, wire, r, true);
      MapEntry(frame, s, r);
    } else if (s.repeated) {
      Repeated(frame, s, wire, r);
    } else {
      if (wire != s.wire) WrongWire(s, wire, r, false);
      if (s.is_message()) {
        if (!s.target) FailUnknownType(s);
        // If the field occurs twice, the table from the first occurrence is pushed again and the
        // second one merges into it. It is stored again below because the hook may have put
        // another value in its place.
        PushTableField(frame, s, false);
        Nested(s, r, lua_gettop(L_), frame.depth);
        ApplyDecodeHook(ctx_, *s.target);
        PushName(frame, s);
        lua_insert(L_, -2);
        lua_rawset(L_, frame.table);
      } else {
        PushName(frame, s);
        // A scalar that occurs again overwrites the earlier value, so the last one wins.
        Scalar(s, r);
        lua_rawset(L_, frame.table);
      }
      if (s.oneof >= 0) SetOneof(frame, s);
    }
  }

  void Repeated(const Frame& frame, const Slot& s, WireType wire, WireReader& r) {
    // A length-delimited value for a packable field is a packed run; otherwise the tag carries one
    // element. Both forms append to the same array, so input may mix them.
    if (s.packable && wire == WireType::kLength) {
      Packed(frame, s, Bytes(r));
      return;
    }
    if (wire != s.wire) WrongWire(s, wire, r, true);
    PushTableField(frame, s, true);
    const int array = lua_gettop(L_);
    // The current length gives the place to append, so elements from separate tags keep their wire
    // order.
    const int n = static_cast<int>(lua_objlen(L_, array));
    if (s.is_message()) {
      if (!s.target) FailUnknownType(s);
      lua_newtable(L_);
      Nested(s, r, lua_gettop(L_), frame.depth);
      ApplyDecodeHook(ctx_, *s.target);
    } else {
      Scalar(s, r);
    }
    lua_rawseti(L_, array, n + 1);
    lua_pop(L_, 1);
  }

  void Packed(const Frame& frame, const Slot& s, std::string_view run) {
    PushTableField(frame, s, true);
    const int array = lua_gettop(L_);
    // The length is looked up once and then counted here. A run of three values after two existing
    // ones fills places 3 to 5.
    int n = static_cast<int>(lua_objlen(L_, array));
    WireReader r(run);
    while (!r.AtEnd()) {
      Scalar(s, r);
      lua_rawseti(L_, array, ++n);
    }
    lua_pop(L_, 1);
  }

  // A map entry is a message of key (field 1) and value (field 2), either of which may be absent.
  void MapEntry(const Frame& frame, const Slot& s, WireReader& r) {
    const std::string_view bytes = Bytes(r);
    WireReader er(bytes);
    const Layout& entry = ctx_.state->schema.LayoutOf(*s.target);
    // Entries are read here and not through Nested, so the depth limit has to be checked
    // separately.
    if (frame.depth + 1 >= kMaxDepth) Fail("message nested too deeply at offset %zu", Offset(bytes.data()));
    PushTableField(frame, s, true);
    // Two nil slots directly above the map table stand for key and value. Fixed places let the two
    // fields arrive in any order, and still being nil afterwards marks one as absent.
    lua_pushnil(L_);
    lua_pushnil(L_);
    const int key = lua_gettop(L_) - 1;
    const int value = key + 1;
    while (!er.AtEnd()) {
      uint32_t number;
      WireType wire;
      const char* at = er.position();
      if (!er.ReadTag(&number, &wire)) Fail("invalid field tag at offset %zu", Offset(at));
      const Slot* es = number <= 2 ? entry.Find(number) : nullptr;
      if (!es || es->skipped) {
        if (!er.SkipValue(number, wire, kMaxDepth - frame.depth - 1))
          Fail("malformed unknown field %u at offset %zu", number, Offset(er.position()));
        continue;
      }
      if (wire != es->wire) WrongWire(*es, wire, er, false);
      if (es->is_message()) {
        if (!es->target) FailUnknownType(*es);
        // If the value message occurs twice in one entry, the second occurrence merges into the
        // first one's table.
        if (!lua_istable(L_, value)) {
          lua_newtable(L_);
          lua_replace(L_, value);
        }
        // Works on a copy at the top of the stack, where the hook expects its value, and then
        // moves the result back into the value slot.
        lua_pushvalue(L_, value);
        Nested(*es, er, lua_gettop(L_), frame.depth + 1);
        ApplyDecodeHook(ctx_, *es->target);
        lua_replace(L_, value);
      } else {
        Scalar(*es, er);
        lua_replace(L_, number == 1 ? key : value);
      }
    }
    // An absent key or value takes its field's default, so an entry with no bytes at all still
    // adds one pair. An absent message value becomes a new table filled with defaults.
    for (int n = 1; n <= 2; ++n) {
      const int slot = n == 1 ? key : value;
      if (!lua_isnil(L_, slot)) continue;
      const Slot* es = entry.Find(static_cast<uint32_t>(n));
      if (!es) Fail("map entry '%s' has no %s field", s.target->name.c_str(), n == 1 ? "key" : "value");
      if (es->is_message() && es->target) {
        lua_newtable(L_);
        Fill(*es->target, ctx_.state->schema.LayoutOf(*es->target), lua_gettop(L_), frame.depth + 1);
      } else {
        PushFieldDefault(ctx_, *es);
      }
      lua_replace(L_, slot);
    }
    // A table takes neither nil nor NaN as a key (a schema may give a map a float key).
    if (lua_isnil(L_, key) ||
        (lua_type(L_, key) == LUA_TNUMBER && lua_tonumber(L_, key) != lua_tonumber(L_, key)))
      Fail("map entry '%s' has an unusable key", s.target->name.c_str());
    // key - 1 is the map table. A later entry with the same key replaces the earlier one.
    lua_rawset(L_, key - 1);
    lua_pop(L_, 1);
  }

  // Reads a message (length-delimited) or group value of `s` into the table at `table`.
  void Nested(const Slot& s, WireReader& r, int table, int depth) {
    if (depth + 1 >= kMaxDepth) Fail("message nested too deeply at offset %zu", Offset(r.position()));
    // A group has no length prefix, so it reads on from the same reader until its end tag. A
    // message gets a reader limited to its own bytes and cannot run into its parent's.
    if (s.type == FieldType::kGroup) {
      Message(*s.target, r, table, depth + 1, s.field->number, true);
      return;
    }
    WireReader sub(Bytes(r));
    Message(*s.target, sub, table, depth + 1, 0, true);
  }

  // Reads one value of a scalar field and pushes it.
  void Scalar(const Slot& s, WireReader& r) {
    uint64_t v = 0;
    uint32_t v32 = 0;
    const char* at = r.position();
    // First reads the raw bits in the field's wire form, then interprets them by type below. It
    // goes by s.wire because elements of a packed run carry no tag; for tagged values the callers
    // have already compared the two.
    switch (s.wire) {
      case WireType::kVarint:
        if (!r.ReadVarint(&v)) Fail("invalid varint value at offset %zu", Offset(at));
        break;
      case WireType::kFixed32:
        if (!r.ReadFixed32(&v32)) Fail("invalid fixed32 value at offset %zu", Offset(at));
        break;
      case WireType::kFixed64:
        if (!r.ReadFixed64(&v)) Fail("invalid fixed64 value at offset %zu", Offset(at));
        break;
      case WireType::kLength: {
        const std::string_view bytes = Bytes(r);
        // Strings, bytes and the like are pushed as they are, zero bytes included.
        lua_pushlstring(L_, bytes.data(), bytes.size());
        return;
      }
      default:
        FailUnknownType(s);
    }
    switch (s.type) {
      case FieldType::kInt32:
        // The cast keeps the low 32 bits, which undoes the sign extension of the wire: 64 one bits
        // give -1.
        lua_pushnumber(L_, static_cast<int32_t>(v));
        return;
      case FieldType::kUint32:
        lua_pushnumber(L_, static_cast<uint32_t>(v));
        return;
      case FieldType::kSint32:
        lua_pushnumber(L_, ZigZagDecode32(v));
        return;
      case FieldType::kInt64:
      case FieldType::kSfixed64:
        PushInt64(L_, static_cast<int64_t>(v), options_);
        return;
      case FieldType::kUint64:
      case FieldType::kFixed64:
        PushUint64(L_, v, options_);
        return;
      case FieldType::kSint64:
        PushInt64(L_, ZigZagDecode(v), options_);
        return;
      case FieldType::kBool:
        lua_pushboolean(L_, v != 0);
        return;
      case FieldType::kFixed32:
        lua_pushnumber(L_, v32);
        return;
      case FieldType::kSfixed32:
        lua_pushnumber(L_, static_cast<int32_t>(v32));
        return;
      case FieldType::kFloat:
        lua_pushnumber(L_, std::bit_cast<float>(v32));
        return;
      case FieldType::kDouble:
        lua_pushnumber(L_, std::bit_cast<double>(v));
        return;
      case FieldType::kEnum:
        Enum(s, static_cast<int32_t>(v));
        return;
      default:
        FailUnknownType(s);
    }
  }

  void Enum(const Slot& s, int32_t number) {
    if (!s.target) FailUnknownType(s);
    bool named = false;
    if (options_.enum_as == Options::EnumAs::kName) {
      PushEnumTable(ctx_, *s.target);
      lua_rawgeti(L_, -1, number);
      // Drops the enum table from under the looked-up name. A number without a name is pushed as a
      // number below, so unknown enum values are kept.
      lua_remove(L_, -2);
      named = !lua_isnil(L_, -1);
      if (!named) lua_pop(L_, 1);
    }
    if (!named) lua_pushnumber(L_, number);
    ApplyDecodeHook(ctx_, *s.target);
  }

  std::string_view Bytes(WireReader& r) {
    std::string_view bytes;
    const char* at = r.position();
    if (r.ReadLengthDelimited(&bytes)) return bytes;
    // The length is read again only to tell a malformed length from one that exceeds the bytes
    // left.
    uint64_t length;
    if (!r.ReadVarint(&length)) Fail("invalid bytes length: 0 (at offset %zu)", Offset(at));
    Fail("unfinished bytes (len %llu at offset %zu)", static_cast<unsigned long long>(length),
         Offset(r.position()));
  }

  // Pushes the table held by field `s` of the frame's table, putting a new one there if it holds none.
  void PushTableField(const Frame& frame, const Slot& s, bool array) {
    PushName(frame, s);
    lua_rawget(L_, frame.table);
    if (lua_istable(L_, -1)) return;
    lua_pop(L_, 1);
    PushName(frame, s);
    if (array) {
      NewArray(s, s.map ? 0 : 4, s.map ? 4 : 0);
    } else {
      lua_newtable(L_);
    }
    // From name and table, the copy and the insert make table, name, table; lua_rawset then stores
    // the new table and leaves it on top for the caller.
    lua_pushvalue(L_, -1);
    lua_insert(L_, -3);
    lua_rawset(L_, frame.table);
  }

  // Pushes a new table for a repeated or map field, with the metatable pb.defaults gives them.
  void NewArray(const Slot& s, int narr, int nrec) {
    lua_createtable(L_, narr, nrec);
    const int meta = s.map ? map_meta_ : arr_meta_;
    if (lua_istable(L_, meta)) {
      lua_pushvalue(L_, meta);
      lua_setmetatable(L_, -2);
    }
  }

  // Keeps at most one member of a oneof set. If members a and b of `kind` both arrive in that
  // order, a is cleared, b stays and `kind` holds "b".
  void SetOneof(const Frame& frame, const Slot& s) {
    const Layout::Oneof& oneof = frame.layout.oneofs[static_cast<size_t>(s.oneof)];
    for (int i : oneof.members) {
      if (&frame.layout.slots[static_cast<size_t>(i)] == &s) continue;
      // Members are 0-based slot numbers, while the names array is 1-based.
      lua_rawgeti(L_, frame.names, i + 1);
      lua_pushnil(L_);
      lua_rawset(L_, frame.table);
    }
    PushString(L_, oneof.name);
    PushString(L_, s.field->name);
    lua_rawset(L_, frame.table);
  }

  void PushName(const Frame& frame, const Slot& s) {
    // Finds the name by the slot's place in the layout, so `s` must be an element of this frame's
    // own slots and not a copy or a slot of another layout.
    lua_rawgeti(L_, frame.names, static_cast<int>(&s - frame.layout.slots.data()) + 1);
  }

  [[noreturn]] void WrongWire(const Slot& s, WireType wire, const WireReader& r, bool repeated) {
    Fail("type mismatch for %sfield '%s' at offset %zu, %s expected for type %s, got %s",
         repeated ? "repeated " : "", s.field->name.c_str(), Offset(r.position()),
         WireName(s.map ? WireType::kLength : s.wire), s.map ? "message" : TypeName(s.type), WireName(wire));
  }

  const Context& ctx_;
  lua_State* L_;
  const Options& options_;
  const char* base_;
  int map_meta_ = 0;
  int arr_meta_ = 0;
};

}  // namespace

bool FillsScalars(const Options& options, const Type& type) {
  return options.defaults == Options::Defaults::kValues ||
         (options.defaults == Options::Defaults::kAuto && type.proto3);
}

// Offers the value on top of the stack to the type's hook, if hooks are on and one is registered.
// Any result but nil replaces the value; nil keeps it, so the stack height is unchanged either
// way.
void ApplyDecodeHook(const Context& ctx, const Type& type) {
  if (!ctx.state->options.hooks || !PushHook(ctx, kEnvHooks, type.name)) return;
  lua_State* L = ctx.L;
  lua_pushvalue(L, -2);
  CallLua(L, 1);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
  } else {
    lua_replace(L, -2);
  }
}

void Decode(const Context& ctx, const Type& type, std::string_view bytes, bool fill_top) {
  // Expects the destination table on top of the stack and notes its index before the Decoder
  // pushes anything.
  const int table = lua_gettop(ctx.L);
  WireReader r(bytes);
  Decoder decoder(ctx, bytes);
  decoder.Message(type, r, table, 0, 0, fill_top);
  lua_settop(ctx.L, table);
}

void DecodeDefaults(const Context& ctx, const Type& type, int table) {
  // Made absolute before the Decoder pushes its values, which would shift a relative index.
  table = AbsIndex(ctx.L, table);
  const int top = lua_gettop(ctx.L);
  Decoder decoder(ctx, {});
  decoder.Fill(type, ctx.state->schema.LayoutOf(type), table, 0);
  lua_settop(ctx.L, top);
}

}  // namespace engine::pb
