/*
 * Packs a message from positional arguments and unpacks one into positional results, both
 * following the order of the layout's slots. PackBody encodes each argument as one field, into a
 * given buffer or a new string; UnpackBody decodes into a temporary table, then picks the values
 * out by field name.
 */
#include "engine/pb/message_pack.h"

#include <string>

#include "engine/pb/bytes.h"
#include "engine/pb/decode.h"
#include "engine/pb/defaults.h"
#include "engine/pb/encode.h"
#include "engine/pb/error.h"
#include "engine/pb/names.h"
#include "engine/pb/state.h"

namespace engine::pb {
namespace {

const Type& CheckMessageType(lua_State* L, const Context& ctx) {
  const std::string_view name = CheckString(L, 1);
  const Type* type = ctx.state->schema.Find(name);
  if (!type || type->is_enum) Fail("type '%.*s' does not exists", static_cast<int>(name.size()), name.data());
  return *type;
}

void PackInto(lua_State* L, const Context& ctx, const Layout& layout, int first, int last, std::string* out) {
  int arg = first;
  for (const Slot& s : layout.slots) {
    if (arg > last) break;
    // A nil or a skipped slot writes nothing but still uses up its argument, so later arguments
    // stay paired with their slots.
    if (!lua_isnil(L, arg) && !s.skipped) {
      try {
        EncodeField(ctx, s, arg, out);
      } catch (const Error& e) {
        // Rethrown so that the message names the argument too. LuaErrorPending is not an Error and
        // passes through untouched.
        ThrowArgError(L, arg, e.what());
      }
    }
    ++arg;
  }
}

}  // namespace

int PackBody(lua_State* L) {
  const int last = lua_gettop(L);
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const Type& type = CheckMessageType(L, ctx);
  const Layout& layout = ctx.state->schema.LayoutOf(type);
  if (Buffer* b = ToBuffer(L, 2)) {
    const size_t before = b->bytes.size();
    try {
      PackInto(L, ctx, layout, 3, last, &b->bytes);
    } catch (...) {
      // Drops the fields already appended, so a failed call leaves the buffer's earlier content as
      // it was. Catching everything covers errors from Lua hooks as well.
      b->bytes.resize(before);
      throw;
    }
    lua_pushvalue(L, 2);
    return 1;
  }
  std::string out;
  PackInto(L, ctx, layout, 2, last, &out);
  PushString(L, out);
  return 1;
}

int UnpackBody(lua_State* L) {
  lua_settop(L, 2);
  const Context ctx = Enter(L);
  BusyScope busy(ctx.state);
  const Type& type = CheckMessageType(L, ctx);
  const std::string_view bytes = CheckBytes(L, 2);
  lua_newtable(L);
  const int table = lua_gettop(L);
  Decode(ctx, type, bytes, false);
  const Layout& layout = ctx.state->schema.LayoutOf(type);
  const bool defaults =
      FillsScalars(ctx.state->options, type) || ctx.state->options.defaults == Options::Defaults::kMetatable;
  PushDefaults(ctx, type);
  const int scalar_defaults = lua_gettop(L);
  PushFieldNames(ctx, type, layout);
  const int names = lua_gettop(L);
  const int count = static_cast<int>(layout.slots.size());
  // All results stay on the stack together, with a few working values above them.
  luaL_checkstack(L, count + 4, "pb.unpack");
  for (int i = 0; i < count; ++i) {
    const Slot& s = layout.slots[static_cast<size_t>(i)];
    lua_rawgeti(L, names, i + 1);
    lua_rawget(L, table);
    // Each pass leaves exactly one value: the decoded one, nil when defaults are off, or the
    // default pushed below.
    if (!lua_isnil(L, -1) || !defaults) continue;
    lua_pop(L, 1);
    if ((s.is_message() || s.repeated) && s.target && !s.target->is_enum) {
      lua_newtable(L);
      DecodeDefaults(ctx, *s.target, -1);
    } else {
      lua_rawgeti(L, names, i + 1);
      lua_rawget(L, scalar_defaults);
    }
  }
  return count;
}

}  // namespace engine::pb
