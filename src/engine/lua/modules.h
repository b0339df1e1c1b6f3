// The libraries every state opens.
//
// The standard libraries of LuaJIT (bit and jit included) with the limits of library_limits.h, then
// the C modules linked into the
// host: lpeg, socket.core and mime.core registered in package.preload, cjson and cjson.safe opened and
// registered in package.loaded. The Lua half of the socket library (socket, ltn12, mime, socket.*)
// comes from fixed, trusted system files, served by a searcher that knows exactly those names. The
// stock searchers that read the file system or load C libraries, and package.loadlib, are removed.
//
// Note: Debian's cjson encodes numbers with 14 significant digits (cjson.encode_number_precision's
// default), so 0.1 + 0.2 encodes as 0.3 and integers above 10^14 lose digits.
#pragma once

#include <lua.hpp>

extern "C" {
// Debian's module headers do not declare these for C++ (and luasocket.h does not build), so they are
// declared here.
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace engine::lua::detail {

// Opens the libraries; `asset_searcher` becomes the last entry of package.loaders. Runs in protected
// mode: call it through lua_cpcall or from a C function.
void OpenLibraries(lua_State* L, lua_CFunction asset_searcher);

// package.preload[name] = open.
void AddPreload(lua_State* L, const char* name, lua_CFunction open);

}  // namespace engine::lua::detail
