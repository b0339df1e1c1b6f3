// The functions of the "pb" table. Each runs through Guard (error.h) and finds its pb state with Enter.
#include "engine/pb/pb.h"

#include <optional>
#include <string>

#include "engine/base/files.h"
#include "engine/pb/bytes.h"
#include "engine/pb/decode.h"
#include "engine/pb/defaults.h"
#include "engine/pb/encode.h"
#include "engine/pb/error.h"
#include "engine/pb/load.h"
#include "engine/pb/message_pack.h"
#include "engine/pb/module.h"
#include "engine/pb/names.h"
#include "engine/pb/state.h"
#include "engine/pb/value.h"

namespace engine::pb {
namespace {

// Encode buffers that grew past this are given back after use.
constexpr size_t kKeptBufferBytes = 64 * 1024;

// An enum name fails with the same message as an unknown one. The name is a view with a length, so
// it is printed with a precision instead of relying on a terminating zero.
const Type& CheckMessage(const Context& ctx, int arg) {
  const std::string_view name = CheckString(ctx.L, arg);
  const Type* type = ctx.state->schema.Find(name);
  if (!type || type->is_enum) Fail("type '%.*s' does not exists", static_cast<int>(name.size()), name.data());
  return *type;
}

// Accepts enums as well, unlike CheckMessage; a caller that needs a message must test is_enum
// itself, as DefaultsBody does.
const Type& CheckType(const Context& ctx, int arg) {
  const Type* type = ctx.state->schema.Find(CheckString(ctx.L, arg));
  if (!type) Fail("type not found");
  return *type;
}

}  // namespace

// Returns true and the 1-based position after the last byte, so a set of 10 bytes gives 11. A
// refused set is reported through return values, not raised: false, then an offset or a text.
int LoadBytes(lua_State* L, std::string_view bytes) {
  const Context ctx = Enter(L);
  // A load raises the schema's generation, after which LayoutOf replaces layouts that a running
  // encode or decode may still be walking.
  CheckNotBusy(*ctx.state, "pb.load");
  LoadError error;
  if (ctx.state->schema.Load(bytes, &error)) {
    lua_pushboolean(L, 1);
    lua_pushnumber(L, static_cast<double>(bytes.size() + 1));
    return 2;
  }
  lua_pushboolean(L, 0);
  // Only malformed bytes set an offset. Zero counts as none, so a definition that was refused, or
  // a failure at the very first byte, gives the text instead.
  if (error.offset) {
    lua_pushnumber(L, static_cast<double>(error.offset));
  } else {
    PushString(L, error.message);
  }
  return 2;
}

namespace {

int Load(lua_State* L) {
  return LoadBytes(L, CheckBytes(L, 1));
}

int LoadFile(lua_State* L) {
  const std::string path(CheckString(L, 1));
  const std::optional<std::string> bytes = engine::files::TryReadBytes(path);
  // An unreadable file gives false and a text, the same shape as a refused set, so scripts handle
  // both in one way.
  if (!bytes) {
    lua_pushboolean(L, 0);
    lua_pushfstring(L, "cannot read '%s'", path.c_str());
    return 2;
  }
  return LoadBytes(L, *bytes);
}

// Picks one of three outputs: the caller's buffer, a local string for a nested call, or the
// state's shared buffer for the outermost call.
int EncodeBody(lua_State* L) {
  // Missing arguments become nil and extra ones are dropped, so indexes 2 and 3 are valid below
  // and later pushes start at 4.
  lua_settop(L, 3);
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const Type& type = CheckMessage(ctx, 1);
  if (Buffer* b = ToBuffer(L, 3)) {
    // The buffer may already hold earlier messages. If encoding throws, it is cut back to this
    // size, so the caller keeps those bytes and no part of the failed message.
    const size_t before = b->bytes.size();
    try {
      Encode(ctx, 2, type, &b->bytes);
    } catch (...) {
      b->bytes.resize(before);
      throw;
    }
    lua_pushvalue(L, 3);
    return 1;
  }
  // A pb.encode called while another call is running, for example from an encode hook, must not
  // touch the shared buffer: the clear below would wipe what the outer call has written so far.
  if (!busy.outermost()) {
    std::string out;
    Encode(ctx, 2, type, &out);
    PushString(L, out);
    return 1;
  }
  std::string& out = ctx.state->buffer;
  // Also drops what an earlier call left behind when it threw halfway.
  out.clear();
  Encode(ctx, 2, type, &out);
  PushString(L, out);
  // Swapping with an empty string frees the memory, which clear() need not do. A smaller buffer
  // keeps its capacity for the next call.
  if (out.capacity() > kKeptBufferBytes) std::string().swap(out);
  return 1;
}

// Decode fills the table on top of the stack, either the caller's third argument or a new one. The
// hook runs last, when the fields are in, and whatever is then on top is the result.
int DecodeBody(lua_State* L) {
  lua_settop(L, 3);
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const Type& type = CheckMessage(ctx, 1);
  const std::string_view bytes = OptBytes(L, 2);
  if (lua_istable(L, 3)) {
    lua_pushvalue(L, 3);
  } else if (lua_isnil(L, 3)) {
    lua_newtable(L);
  } else {
    ThrowTypeError(L, 3, "table");
  }
  Decode(ctx, type, bytes);
  ApplyDecodeHook(ctx, type);
  return 1;
}

// A nil first argument clears the whole schema, even when a second argument is given. With a type
// name alone the type goes; with both, one field of it.
int ClearBody(lua_State* L) {
  lua_settop(L, 2);
  const Context ctx = Enter(L);
  CheckNotBusy(*ctx.state, "pb.clear");
  Schema& schema = ctx.state->schema;
  if (lua_isnoneornil(L, 1)) {
    schema.Clear();
  } else if (lua_isnoneornil(L, 2)) {
    schema.ClearType(CheckString(L, 1));
  } else {
    schema.ClearField(CheckString(L, 1), CheckString(L, 2));
  }
  return 0;
}

int TypeBody(lua_State* L) {
  const Context ctx = Enter(L);
  const Type* type = ctx.state->schema.Find(CheckString(L, 1));
  if (!type) {
    lua_pushnil(L);
    return 1;
  }
  PushString(L, type->name);
  PushString(L, type->basename);
  lua_pushstring(L, type->is_enum ? "enum" : "message");
  return 3;
}

// Iterators over a snapshot: upvalue 1 holds the rows (each an array of values), upvalue 2 maps a row's
// first value to its index. Called with the previous first value, they give the next row; a value that
// names no row ends the iteration.
int NextRow(lua_State* L) {
  lua_Integer next = 1;
  // The first call of a generic for passes nil as the control value, which starts at row 1.
  if (!lua_isnoneornil(L, 2)) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    if (!lua_isnumber(L, -1)) return 0;
    next = lua_tointeger(L, -1) + 1;
  }
  // One past the last row reads nil, which ends the loop with no results.
  lua_rawgeti(L, lua_upvalueindex(1), static_cast<int>(next));
  if (!lua_istable(L, -1)) return 0;
  const int row = lua_gettop(L);
  lua_getfield(L, row, "n");
  // Rows that can hold a nil in the middle carry their length in "n", since lua_objlen may stop at
  // any border of an array with holes. Rows without "n" have no holes.
  const int n =
      lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : static_cast<int>(lua_objlen(L, row));
  lua_pop(L, 1);
  luaL_checkstack(L, n, "pb iterator");
  for (int i = 1; i <= n; ++i) lua_rawgeti(L, row, i);
  return n;
}

// Pushes the iterator over the rows table on top of the stack (which it consumes).
void PushRows(lua_State* L) {
  // First values must be non-nil and should be unique: a later row with the same first value takes
  // over its index, and the iteration then continues after that later row.
  const int rows = lua_gettop(L);
  lua_newtable(L);
  const int n = static_cast<int>(lua_objlen(L, rows));
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L, rows, i);
    lua_rawgeti(L, -1, 1);
    lua_pushnumber(L, i);
    // The stack is rows, index table, row, first value, i, so -4 is the index table.
    lua_rawset(L, -4);
    lua_pop(L, 1);
  }
  // The closure takes both tables off the stack as upvalues in push order: rows becomes 1, the
  // index table 2.
  lua_pushcclosure(L, NextRow, 2);
}

// The rows are copied out before the iterator is returned, so a script may load or clear types
// inside its loop without disturbing it.
int TypesBody(lua_State* L) {
  const Context ctx = Enter(L);
  lua_newtable(L);
  int n = 0;
  ctx.state->schema.ForEachType([&](const Type& type) {
    lua_createtable(L, 3, 0);
    PushString(L, type.name);
    lua_rawseti(L, -2, 1);
    PushString(L, type.basename);
    lua_rawseti(L, -2, 2);
    lua_pushstring(L, type.is_enum ? "enum" : "message");
    lua_rawseti(L, -2, 3);
    lua_rawseti(L, -2, ++n);
  });
  PushRows(L);
  return 1;
}

// The order of the tests matters: a packed slot is repeated too, so "packed" has to be tested
// before "repeated".
const char* LabelOf(const Slot& s) {
  if (s.field->label == Label::kRequired) return "required";
  if (s.packed) return "packed";
  if (s.repeated) return "repeated";
  return "optional";
}

// Pushes name, number, type name, default (or nil) and label; the sixth value is the oneof's name.
int PushFieldInfo(const Context& ctx, const Layout& layout, const Slot& s) {
  lua_State* L = ctx.L;
  PushString(L, s.field->name);
  lua_pushnumber(L, s.field->number);
  // Message and enum fields give the full name with its leading dot, which pb.type and the other
  // lookups accept as it is.
  if (!s.field->type_name.empty()) {
    PushString(L, s.field->type_name);
  } else {
    lua_pushstring(L, TypeName(s.type));
  }
  // Without a default a nil is still pushed, to keep the label in fourth place after the name's
  // companions: name, number, type, nil, label counts as 5.
  if (s.field->default_value) {
    PushFieldDefault(ctx, s);
  } else {
    lua_pushnil(L);
  }
  lua_pushstring(L, LabelOf(s));
  if (s.oneof < 0) return 5;
  PushString(L, layout.oneofs[static_cast<size_t>(s.oneof)].name);
  return 6;
}

// Returns no values at all for an unknown type, an enum or an unknown field, instead of raising an
// error.
int FieldBody(lua_State* L) {
  lua_settop(L, 2);
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const Type* type = ctx.state->schema.Find(CheckString(L, 1));
  if (!type || type->is_enum) return 0;
  const Layout& layout = ctx.state->schema.LayoutOf(*type);
  // Only a real Lua number selects by field number; the string "1" is looked up as a name. A
  // negative number wraps, -1 to 4294967295, which is above the protobuf range for field numbers
  // and so finds nothing.
  const Slot* s = lua_type(L, 2) == LUA_TNUMBER ? layout.Find(static_cast<uint32_t>(lua_tointeger(L, 2)))
                                                : layout.Find(CheckString(L, 2));
  if (!s) return 0;
  return PushFieldInfo(ctx, layout, *s);
}

int FieldsBody(lua_State* L) {
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const Type* type = ctx.state->schema.Find(CheckString(L, 1));
  // Made before the type is looked at, so an unknown type gives an iterator over no rows and a for
  // loop over it simply does not run.
  lua_newtable(L);
  const int rows = lua_gettop(L);
  if (type && type->is_enum) {
    int n = 0;
    for (const auto& [name, number] : type->values) {
      lua_createtable(L, 2, 0);
      PushString(L, name);
      lua_rawseti(L, -2, 1);
      lua_pushnumber(L, number);
      lua_rawseti(L, -2, 2);
      lua_rawseti(L, rows, ++n);
    }
  } else if (type) {
    const Layout& layout = ctx.state->schema.LayoutOf(*type);
    int n = 0;
    for (const Slot& s : layout.slots) {
      const int count = PushFieldInfo(ctx, layout, s);
      lua_createtable(L, count, 0);
      // Moves the new table below the values it is to hold. With 5 values it goes to -6, and the
      // loop then pops them from the last to the first, with the table at -6 for i = 5 and at -2
      // for i = 1.
      lua_insert(L, -count - 1);
      for (int i = count; i >= 1; --i) lua_rawseti(L, -(i + 1), i);
      // A nil default leaves a hole in the row, so the count is stored for NextRow.
      lua_pushnumber(L, count);
      lua_setfield(L, -2, "n");
      lua_rawseti(L, rows, ++n);
    }
  }
  PushRows(L);
  return 1;
}

// Looks up in both directions: a number gives a name, a string gives a number. No match returns no
// values.
int EnumBody(lua_State* L) {
  lua_settop(L, 2);
  const Context ctx = Enter(L);
  const Type* type = ctx.state->schema.Find(CheckString(L, 1));
  if (!type || !type->is_enum) return 0;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    // Kept as a double so that 1.5 matches nothing instead of being cut to 1.
    const double d = lua_tonumber(L, 2);
    const std::pair<std::string, int32_t>* found = nullptr;
    for (const auto& value : type->values)
      if (value.second == d) found = &value;  // the last of aliases, as decode names them
    if (!found) return 0;
    PushString(L, found->first);
    return 1;
  }
  const std::string_view name = CheckString(L, 2);
  for (const auto& [value, number] : type->values) {
    if (value == name) {
      lua_pushnumber(L, number);
      return 1;
    }
  }
  return 0;
}

// These two names stand outside the schema. As keys they cannot collide with a type, because type
// names start with a dot.
bool IsArrayDefaults(std::string_view name) {
  return name == "*map" || name == "*arr";
}

int DefaultsBody(lua_State* L) {
  // Counted before Enter, which may push values. An explicit nil counts as an argument, so it
  // replaces the defaults, while leaving it out only reads them.
  const int args = lua_gettop(L);
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const std::string_view name = CheckString(L, 1);
  const Type* type = IsArrayDefaults(name) ? nullptr : &CheckType(ctx, 1);
  if (type && type->is_enum) Fail("type not found");
  // The type's own name is the key, so "a.B" and ".a.B" reach the same defaults.
  const std::string key = type ? type->name : std::string(name);
  if (args >= 2) {
    if (!lua_istable(L, 2) && !lua_isnil(L, 2)) ThrowTypeError(L, 2, "table");
    ReplaceOwnDefaults(ctx, key, 2);
    return 1;
  }
  if (type) {
    PushDefaults(ctx, *type);
    return 1;
  }
  PushOwnDefaults(ctx, key);
  // The first read stores a new table and returns that same table, so what a script then writes
  // into it is kept.
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    ReplaceOwnDefaults(ctx, key, -1);
    lua_pop(L, 1);
  }
  return 1;
}

// Reads the hook and, when a second argument is given, replaces it; nil removes it. The hook held
// before the call is the result either way. Hooks are keyed by full type name, not by address, so
// they still apply after the type is cleared and loaded again.
int HookIn(lua_State* L, EnvSlot slot) {
  const int args = lua_gettop(L);
  const Context ctx = Enter(L);
  const Type& type = CheckType(ctx, 1);
  lua_rawgeti(L, ctx.env, slot);
  const int hooks = lua_gettop(L);
  PushString(L, type.name);
  // Read before the write below, and left on the stack as the return value.
  lua_rawget(L, hooks);
  if (args >= 2) {
    if (!lua_isfunction(L, 2) && !lua_isnil(L, 2)) ThrowTypeError(L, 2, "function");
    PushString(L, type.name);
    lua_pushvalue(L, 2);
    lua_rawset(L, hooks);
  }
  return 1;
}

int HookBody(lua_State* L) {
  return HookIn(L, kEnvHooks);
}
int EncodeHookBody(lua_State* L) {
  return HookIn(L, kEnvEncodeHooks);
}

int OptionBody(lua_State* L) {
  const Context ctx = Enter(L);
  const std::string_view name = CheckString(L, 1);
  if (!ctx.state->options.Set(name)) ThrowArgError(L, 1, "invalid option '" + std::string(name) + "'");
  // Default tables made under the old switches may no longer fit the new ones. An unknown option
  // has thrown by now and leaves them in place.
  ResetGeneratedDefaults(ctx);
  return 0;
}

// Returns the state that was current before the call. No argument only reads it, nil switches to a
// new state, and a state object switches to that one.
int StateBody(lua_State* L) {
  const int args = lua_gettop(L);
  PushCurrent(L);
  if (args == 0) return 1;
  if (lua_isnil(L, 1)) {
    NewState(L);
    SetCurrent(L, -1);
    lua_pop(L, 1);
  } else if (ToState(L, 1)) {
    SetCurrent(L, 1);
  } else {
    ThrowTypeError(L, 1, "pb.State");
  }
  return 1;
}

// Searched from the top in both directions, so the order decides where a letter appears twice: "v"
// gives "enum" and not "varint", "!" gives "gstart", while the names "varint" and "gend" still
// find their letters.
const char* const kFormats[][2] = {
    {"F", "double"},   {"f", "float"},   {"I", "int64"},  {"U", "uint64"}, {"i", "int32"},
    {"X", "fixed64"},  {"x", "fixed32"}, {"b", "bool"},   {"t", "string"}, {"g", "group"},
    {"S", "message"},  {"s", "bytes"},   {"u", "uint32"}, {"v", "enum"},   {"y", "sfixed32"},
    {"Y", "sfixed64"}, {"j", "sint32"},  {"J", "sint64"}, {"v", "varint"}, {"q", "64bit"},
    {"!", "gstart"},   {"!", "gend"},    {"d", "32bit"},
};

int TypeFmtBody(lua_State* L) {
  const std::string_view what = CheckString(L, 1);
  for (const auto& [format, name] : kFormats) {
    // Length tells the direction: one character is a format to be named, anything else a name to
    // be turned into its format.
    if (what.size() == 1 ? what == format : what == name) {
      lua_pushstring(L, what.size() == 1 ? name : format);
      return 1;
    }
  }
  // A type of the schema: what pb.field gives for message and enum fields.
  const Context ctx = Enter(L);
  if (const Type* type = ctx.state->schema.Find(what)) {
    lua_pushstring(L, type->is_enum ? "v" : "message");
    return 1;
  }
  lua_pushliteral(L, "!");
  return 1;
}

int ToHexBody(lua_State* L) {
  PushHexRange(L, CheckBytes(L, 1), 2);
  return 1;
}

int ResultBody(lua_State* L) {
  PushRange(L, CheckBytes(L, 1), 2, 1);
  return 1;
}

// Joins hex digits in pairs and skips everything else, even between the two digits of a pair. "1F
// 2a" gives 1 * 16 + 15 = 31 and 2 * 16 + 10 = 42. A last digit without a partner adds no byte.
int FromHexBody(lua_State* L) {
  const std::string_view hex = CheckString(L, 1);
  std::string out;
  int high = -1;
  for (char c : hex) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
      d = (c | 0x20) - 'a' + 10;
    } else {
      continue;  // spaces and other separators
    }
    if (high < 0) {
      high = d;
    } else {
      out += static_cast<char>(high * 16 + d);
      high = -1;
    }
  }
  PushString(L, out);
  return 1;
}

int LoadBody(lua_State* L) {
  return Load(L);
}
int LoadFileBody(lua_State* L) {
  return LoadFile(L);
}

// Each body is a template argument of Guard, so each row is a separate plain C function that needs
// no upvalue.
constexpr luaL_Reg kFunctions[] = {
    {"load", Guard<LoadBody>},
    {"loadfile", Guard<LoadFileBody>},
    {"encode", Guard<EncodeBody>},
    {"decode", Guard<DecodeBody>},
    {"pack", Guard<PackBody>},
    {"unpack", Guard<UnpackBody>},
    {"clear", Guard<ClearBody>},
    {"type", Guard<TypeBody>},
    {"types", Guard<TypesBody>},
    {"field", Guard<FieldBody>},
    {"fields", Guard<FieldsBody>},
    {"enum", Guard<EnumBody>},
    {"defaults", Guard<DefaultsBody>},
    {"hook", Guard<HookBody>},
    {"encode_hook", Guard<EncodeHookBody>},
    {"option", Guard<OptionBody>},
    {"state", Guard<StateBody>},
    {"typefmt", Guard<TypeFmtBody>},
    {"tohex", Guard<ToHexBody>},
    {"fromhex", Guard<FromHexBody>},
    {"result", Guard<ResultBody>},
};

}  // namespace
}  // namespace engine::pb

extern "C" int luaopen_pb(lua_State* L) {
  engine::pb::PushFunctions(L, engine::pb::kFunctions);
  return 1;
}

// Lua's naming rule for C modules turns the dot of "pb.buffer" into an underscore.
extern "C" int luaopen_pb_buffer(lua_State* L) {
  return engine::pb::OpenBuffer(L);
}
extern "C" int luaopen_pb_slice(lua_State* L) {
  return engine::pb::OpenSlice(L);
}
