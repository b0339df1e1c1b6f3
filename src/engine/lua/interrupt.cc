/*
 * Keeps a process-wide set of open Lua states behind a mutex, so that another thread can put a
 * hook on each. Interrupting and unregistering take the same lock: a state that is unregistered
 * before it closes cannot disappear while InterruptAllStates is walking the set.
 */
#include "engine/lua/interrupt.h"

#include <mutex>
#include <unordered_set>

namespace engine::lua {
namespace {

struct LiveStates {
  std::mutex mu;
  std::unordered_set<lua_State*> states;
};

LiveStates& Live() {
  static LiveStates* live = new LiveStates;  // never destroyed: states may close during exit
  return *live;
}

void RaiseInterrupt(lua_State* L, lua_Debug*) {
  luaL_error(L, "%s", kInterruptedMessage);
}

}  // namespace

int InterruptAllStates() {
  LiveStates& live = Live();
  std::lock_guard lock(live.mu);
  for (lua_State* L : live.states) lua_sethook(L, RaiseInterrupt, LUA_MASKCOUNT, 1);
  return static_cast<int>(live.states.size());
}

namespace detail {

void RegisterState(lua_State* L) {
  LiveStates& live = Live();
  std::lock_guard lock(live.mu);
  live.states.insert(L);
}

void UnregisterState(lua_State* L) {
  LiveStates& live = Live();
  std::lock_guard lock(live.mu);
  live.states.erase(L);
}

}  // namespace detail
}  // namespace engine::lua
