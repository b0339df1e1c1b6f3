// Table: a Lua table that a script hands to the host by reference; the host reads and writes its
// keys and the script sees the changes.
//
//   void Fill(lua::Table t) { t.Set("title", label); lua::Table sub = t.CreateSubTable("buttons"); }
//
// Reads and writes are raw (no metamethods), so they never run script code. Objects are pushed as
// their most derived bound class; null sets nil. A Table of a closed state reads nil and writes
// nothing. Main thread only.
#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>

#include "engine/lua/ref.h"
#include "engine/lua/stack.h"
#include "engine/scene/object.h"

namespace engine::lua {

class Table : public Ref {
 public:
  Table() = default;
  // The table at `index` of L; throws ArgError for any other value (nil included).
  static Table FromStack(lua_State* L, int index);

  // The engine object under `key`; null for nil, a destroyed object or any other value.
  Object* GetObject(std::string_view key) const;
  // The text under `key`, or empty when it holds no text.
  std::string GetText(std::string_view key) const;
  void Set(std::string_view key, Object* value) const;
  void Set(int index, Object* value) const;
  void Set(std::string_view key, std::string_view text) const;
  // Puts a new empty table under `key` and returns it, read back from this table.
  Table CreateSubTable(std::string_view key) const;

 private:
  explicit Table(Ref ref) : Ref(std::move(ref)) {}
  template <class F>
  void WithTable(F&& f) const;
};

template <>
struct Stack<Table> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const Table& table) { table.Push(L); }
  static Table Get(lua_State* L, int index) { return Table::FromStack(L, index); }
  static int Match(lua_State* L, int index) { return lua_istable(L, index) ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "table"; }
};

}  // namespace engine::lua
