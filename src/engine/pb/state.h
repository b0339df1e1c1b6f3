// What pb keeps for one Lua state: the schema, the options, the Lua names of fields and enum values,
// the defaults tables and a reusable encode buffer. It lives in a userdata held by the state's registry and
// dies with the Lua state.
#pragma once

#include <lua.hpp>
#include <string>

#include "engine/pb/defaults.h"
#include "engine/pb/names.h"
#include "engine/pb/options.h"
#include "engine/pb/schema.h"

namespace engine::pb {

struct State {
  explicit State(lua_State* L) : names(L), defaults(L) {}

  Schema schema;
  Options options;
  Names names;  // reset whenever the schema drops layouts
  Defaults defaults;
  std::string buffer;
  // pb calls under way that hold schema pointers. A __gc metamethod run by an allocation may make a
  // pb call inside another; it must not change the schema under the outer one.
  int busy = 0;
};

// Marks a pb call that reads the schema for its lifetime.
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
