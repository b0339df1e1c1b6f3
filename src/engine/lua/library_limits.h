// What the standard libraries keep for scripts: everything game scripts use, without the few functions
// through which a script could crash the host or run code it did not ship.
//
//   ffi, jit.util, jit.profile   not loadable (raw memory, VM internals, a profiling timer signal)
//   load, loadstring             source text only: a binary chunk (string.dump) is refused, since the
//                                VM does not verify bytecode; chunks from the script loader keep their form
//   debug.getregistry, debug.debug   gone (the host's registry; a console on standard input)
//   debug.getmetatable           of a userdata: what getmetatable gives (its protected value)
//   debug.setmetatable           refuses userdata
//   debug.getupvalue, debug.setupvalue   Lua functions only
//   debug.setlocal               locals of Lua functions only
//   debug.setfenv                refuses userdata and host functions
//   os.exit                      ends the player after the current frame (Application::Quit) and
//                                returns; the process is never ended from inside a script
// Everything else of io, os, debug, jit and the base library is as LuaJIT has it.
#pragma once

#include <lua.hpp>

namespace engine::lua::detail {

// Applies the limits to the libraries of a state opened with luaL_openlibs. Runs in protected mode.
void LimitLibraries(lua_State* L);

}  // namespace engine::lua::detail
