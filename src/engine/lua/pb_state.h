// What pb keeps for one Lua state: the schema, the options, the defaults tables and a reusable encode
// buffer. It lives in a userdata held by the state's registry and dies with the Lua state.
#pragma once

#include <lua.hpp>
#include <string>

#include "engine/lua/pb_defaults.h"
#include "engine/lua/pb_options.h"
#include "engine/lua/pb_schema.h"

namespace engine::pb {

struct State {
  explicit State(lua_State* L) : defaults(L) {}

  Schema schema;
  Options options;
  Defaults defaults;
  std::string buffer;
  // Encodes and decodes under way. A __gc metamethod run by an allocation may start one inside another;
  // the schema must not change under them.
  int busy = 0;
};

// Marks an encode or decode under way for its lifetime.
class BusyScope {
 public:
  explicit BusyScope(State* state) : state_(state) { ++state_->busy; }
  ~BusyScope() { --state_->busy; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool outermost() const { return state_->busy == 1; }

 private:
  State* state_;
};

// Pushes the userdata holding L's state, making it on the first call.
State* PushState(lua_State* L);

}  // namespace engine::pb
