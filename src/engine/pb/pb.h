// The "pb" Lua module and its companions: protocol-buffer messages to and from Lua tables, with schemas
// loaded at run time from binary FileDescriptorSets, and low-level wire access. docs/pb.md describes
// them for script authors.
#pragma once

#include <lua.hpp>

// Each pushes its module table (normal Lua C modules, for package.preload).
extern "C" int luaopen_pb(lua_State* L);         // "pb"
extern "C" int luaopen_pb_io(lua_State* L);      // "pb.io"
extern "C" int luaopen_pb_buffer(lua_State* L);  // "pb.buffer"
extern "C" int luaopen_pb_slice(lua_State* L);   // "pb.slice"
extern "C" int luaopen_pb_conv(lua_State* L);    // "pb.conv"
extern "C" int luaopen_pb_unsafe(lua_State* L);  // "pb.unsafe"
