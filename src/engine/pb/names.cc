/*
 * Caches one Lua table per type in the environment's names table, keyed by the type's address as a
 * light userdata. Both pushers share one lookup that runs its build callback only on a miss, and
 * each leaves just the finished table on the stack.
 */
#include "engine/pb/names.h"

namespace engine::pb {
namespace {

// Pushes the entry for `key`, made by `build` (which pushes it) when missing.
template <typename Build>
void PushEntry(const Context& ctx, const void* key, Build build) {
  lua_State* L = ctx.L;
  luaL_checkstack(L, 6, "pb names");
  lua_rawgeti(L, ctx.env, kEnvNames);
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    build();
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, -2);
    // The stack is now names table, entry, key, entry copy, so -4 is the names table. This holds
    // only if `build` pushed exactly one value.
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

}  // namespace

void PushFieldNames(const Context& ctx, const Type& type, const Layout& layout) {
  PushEntry(ctx, &type, [&] {
    lua_createtable(ctx.L, static_cast<int>(layout.slots.size()), 0);
    int i = 0;
    for (const Slot& s : layout.slots) {
      PushString(ctx.L, s.field->name);
      lua_rawseti(ctx.L, -2, ++i);
    }
  });
}

void PushEnumTable(const Context& ctx, const Type& type) {
  PushEntry(ctx, &type, [&] {
    lua_State* L = ctx.L;
    lua_createtable(L, 0, 2 * static_cast<int>(type.values.size()));
    for (const auto& [name, number] : type.values) {
      PushString(L, name);
      lua_pushnumber(L, number);
      lua_rawset(L, -3);
      lua_pushnumber(L, number);
      PushString(L, name);
      lua_rawset(L, -3);
    }
  });
}

}  // namespace engine::pb
