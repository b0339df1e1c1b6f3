// The "pb" Lua module: protocol-buffer messages to and from Lua tables, with schemas loaded at run time
// from binary FileDescriptorSets. docs/pb.md describes it for script authors.
//
// Each Lua state has its own schema and options, owned by the state and freed with it.
#pragma once

#include <lua.hpp>

// Pushes the module table (a normal Lua C module, for package.preload["pb"]).
extern "C" int luaopen_pb(lua_State* L);
