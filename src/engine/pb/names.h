// Lua strings for the names of fields and enum values, made once per type and kept in the state's
// environment, so encode and decode index tables with interned keys instead of making strings on every
// call. The tables are keyed by type address and dropped whenever the schema changes (Enter does it).
#pragma once

#include <lua.hpp>

#include "engine/pb/schema.h"
#include "engine/pb/state.h"

namespace engine::pb {

// Pushes an array of the layout's field names, in slot order.
void PushFieldNames(const Context& ctx, const Type& type, const Layout& layout);
// Pushes the enum's table: each name to its number, each number to its name (the last declared one).
void PushEnumTable(const Context& ctx, const Type& type);

inline void PushString(lua_State* L, std::string_view s) {
  lua_pushlstring(L, s.data(), s.size());
}

}  // namespace engine::pb
