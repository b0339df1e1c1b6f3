// Interrupting the scripts from another thread, for a player that must stop while a script does not
// return (an endless loop).
//
// InterruptAllStates sets a count hook on every live State: at its next Lua instruction each one
// raises kInterruptedMessage, and goes on raising it at every instruction, so that not even a script
// that catches errors keeps running; what runs unwinds to the host as lua::Error. The hook is the one
// thing the Lua runtime lets another thread do to a running state. Code that the JIT compiled into a
// loop calling nothing never reaches a hook: the caller must be ready for the interrupt to have no
// effect. An interrupted state stays so until it is closed.
#pragma once

#include <lua.hpp>

namespace engine::lua {

inline constexpr const char* kInterruptedMessage = "interrupted: the player is stopping";

// Thread-safe; returns the number of states it interrupted.
int InterruptAllStates();

namespace detail {
// Called by State as it opens and before it closes.
void RegisterState(lua_State* L);
void UnregisterState(lua_State* L);
}  // namespace detail

}  // namespace engine::lua
