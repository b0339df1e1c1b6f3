/*
 * Reads and writes the fields of a Lua table held by reference. Each access goes through
 * WithTable, which pushes the table, runs a small callback on it and restores the stack. The
 * callbacks can therefore leave values behind, and on a closed state the getters return their
 * empty defaults.
 */
#include "engine/lua/table.h"

#include "engine/lua/object_box.h"

namespace engine::lua {

Table Table::FromStack(lua_State* L, int index) {
  if (!lua_istable(L, index)) ThrowArgError(index, "table");
  return Table(Ref::FromStack(L, index));
}

template <class F>
void Table::WithTable(F&& f) const {
  // A null state means it has closed: f is not run, so the caller's result keeps its initial
  // value.
  lua_State* L = state();
  if (!L) return;
  lua_checkstack(L, 4);
  const int top = lua_gettop(L);
  Push(L);
  // The table's index is absolute, so it stays valid while f pushes keys and values above it.
  f(L, top + 1);
  lua_settop(L, top);
}

Object* Table::GetObject(std::string_view key) const {
  Object* found = nullptr;
  WithTable([&](lua_State* L, int t) {
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, t);
    if (Box* box = ToBox(L, -1)) found = box->handle.get();
  });
  return found;
}

std::string Table::GetText(std::string_view key) const {
  std::string found;
  WithTable([&](lua_State* L, int t) {
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, t);
    // Checks the exact type because lua_tolstring would also convert a number: a field holding 5
    // reads as empty text, not "5".
    if (lua_type(L, -1) == LUA_TSTRING) {
      size_t n = 0;
      const char* s = lua_tolstring(L, -1, &n);
      found.assign(s, n);
    }
  });
  return found;
}

void Table::Set(std::string_view key, Object* value) const {
  WithTable([&](lua_State* L, int t) {
    lua_pushlstring(L, key.data(), key.size());
    PushObject(L, value, nullptr);
    lua_rawset(L, t);
  });
}

void Table::Set(int index, Object* value) const {
  WithTable([&](lua_State* L, int t) {
    PushObject(L, value, nullptr);
    lua_rawseti(L, t, index);
  });
}

void Table::Set(std::string_view key, std::string_view text) const {
  WithTable([&](lua_State* L, int t) {
    lua_pushlstring(L, key.data(), key.size());
    lua_pushlstring(L, text.data(), text.size());
    lua_rawset(L, t);
  });
}

Table Table::CreateSubTable(std::string_view key) const {
  Table sub;
  WithTable([&](lua_State* L, int t) {
    lua_pushlstring(L, key.data(), key.size());
    lua_newtable(L);
    lua_rawset(L, t);
    // lua_rawset popped both the key and the new table, so the table is fetched again to take a
    // reference to it. Any earlier value under the key has been replaced.
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, t);
    sub = Table(Ref::FromStack(L, -1));
  });
  return sub;
}

}  // namespace engine::lua
