/*
 * Stores Lua values in registry slots and reads them back through the stack, popping what it
 * pushed for its own checks.
 */
#include "engine/lua/ref.h"

namespace engine::lua {
namespace detail {

RefSlot::~RefSlot() {
  // A closed state has already freed its registry, so there is nothing left to release.
  if (link->open()) luaL_unref(link->L, LUA_REGISTRYINDEX, ref);
}

}  // namespace detail

Ref Ref::FromStack(lua_State* L, int index) {
  Ref result;
  if (lua_isnoneornil(L, index)) return result;
  lua_pushvalue(L, index);
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  result.slot_ = std::make_shared<detail::RefSlot>(detail::LinkOf(L), ref);
  return result;
}

void Ref::Push(lua_State* L) const {
  if (alive()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
  } else {
    lua_pushnil(L);
  }
}

bool Ref::RawEquals(const Ref& other) const {
  if (!alive() || !other.alive() || slot_->link != other.slot_->link) return false;
  // Copies share a slot and need no stack work. Separate FromStack calls on one table give
  // different slots, so the values are compared.
  if (slot_ == other.slot_) return true;
  lua_State* L = slot_->link->L;
  Push(L);
  other.Push(L);
  const bool equal = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return equal;
}

int Ref::type() const {
  if (!alive()) return LUA_TNIL;
  lua_State* L = slot_->link->L;
  Push(L);
  const int type = lua_type(L, -1);
  lua_pop(L, 1);
  return type;
}

}  // namespace engine::lua
