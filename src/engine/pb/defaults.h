// The defaults tables: for each message type, a Lua table from field names to default values, which
// pb.defaults returns and decoding with "use_default_values" copies from.
//
// A generated table holds every singular scalar field outside a oneof with its default (its proto2
// default, or zero, "", false, the first enum value), in the representation the options ask for; it is
// made on first use and remade after ForgetGenerated(). A script may put its own table in its place.
// The tables live in the Lua registry.
#pragma once

#include <lua.hpp>
#include <string_view>

#include "engine/pb/layout.h"
#include "engine/pb/options.h"

namespace engine::pb {

class Defaults {
 public:
  explicit Defaults(lua_State* L);
  Defaults(const Defaults&) = delete;
  Defaults& operator=(const Defaults&) = delete;

  // Pushes the type's table: the script's own, or the generated one.
  void Push(lua_State* L, const MessageLayout& type, const Options& options);
  // Makes the table at `index` the type's own.
  void Replace(lua_State* L, std::string_view type, int index);
  // Drops the type's tables, its own and the generated one.
  void Forget(lua_State* L, std::string_view type);
  void ForgetAll(lua_State* L);
  // Drops the generated tables, after an option they depend on changed.
  void ForgetGenerated(lua_State* L);

 private:
  static void Build(lua_State* L, const MessageLayout& type, const Options& options);
  static void Renew(lua_State* L, int ref);

  int generated_;
  int own_;
};

}  // namespace engine::pb
