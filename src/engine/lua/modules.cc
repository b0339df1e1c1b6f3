/*
 * Sets up what a new Lua state can load, in an order that matters: the standard libraries open
 * first, the limits are applied to them, and only then is the package table filled and its list of
 * searchers rebuilt. From then on require asks the preload table, then the fixed table of system
 * modules, then the caller's asset searcher. A searcher answers with a loader function, or with a
 * string that require adds to its error message when no later searcher succeeds.
 */
#include "engine/lua/modules.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/base/files.h"
#include "engine/lua/library_limits.h"
#include "engine/lua/thunk.h"
#include "engine/pb/pb.h"

#ifndef TABLA_SYSTEM_LUA_DIR
// No trailing slash: the searcher adds one, so socket.url becomes
// /usr/share/lua/5.1/socket/url.lua.
#define TABLA_SYSTEM_LUA_DIR "/usr/share/lua/5.1"
#endif

namespace engine::lua::detail {
namespace {

struct SystemModule {
  std::string_view name;
  std::string_view file;
};

// The Lua half of the socket library, as installed by Debian's lua-socket.
constexpr SystemModule kSystemModules[] = {
    {"socket", "socket.lua"},
    {"ltn12", "ltn12.lua"},
    {"mime", "mime.lua"},
    {"socket.ftp", "socket/ftp.lua"},
    {"socket.headers", "socket/headers.lua"},
    {"socket.http", "socket/http.lua"},
    {"socket.mbox", "socket/mbox.lua"},
    {"socket.smtp", "socket/smtp.lua"},
    {"socket.tp", "socket/tp.lua"},
    {"socket.url", "socket/url.lua"},
};

const SystemModule* FindSystemModule(std::string_view name) {
  for (const auto& module : kSystemModules) {
    if (module.name == name) return &module;
  }
  return nullptr;
}

// package.loaders entry: serves the fixed system modules above and nothing else.
int SystemModuleSearcher(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L] {
    const auto name = Stack<std::string_view>::Get(L, 1);
    const SystemModule* module = FindSystemModule(name);
    if (!module) {
      lua_pushfstring(L, "\n\tno system module '%s'", lua_tostring(L, 1));
      return 1;
    }
    const std::string path = std::string(TABLA_SYSTEM_LUA_DIR) + "/" + std::string(module->file);
    const std::optional<std::string> bytes = files::TryReadBytes(path);
    // A missing file is an ordinary miss, so require goes on to the asset searcher; a file that
    // does not compile throws below and ends the search.
    if (!bytes) {
      lua_pushfstring(L, "\n\tno file '%s'", path.c_str());
      return 1;
    }
    // The leading @ makes Lua treat the rest as a file name in error messages and tracebacks.
    const std::string chunk_name = "@" + path;
    if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunk_name.c_str()) != 0) {
      throw std::runtime_error("error loading module '" + std::string(name) + "':\n" + lua_tostring(L, -1));
    }
    return 1;
  });
}

// Calls an open function as require would, with the module name as its argument, and leaves its
// single result on the stack.
void CallOpen(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 1);
}

}  // namespace

void AddPreload(lua_State* L, const char* name, lua_CFunction open) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, open);
  lua_setfield(L, -2, name);
  lua_pop(L, 2);
}

void OpenLibraries(lua_State* L, lua_CFunction asset_searcher) {
  luaL_openlibs(L);
  LimitLibraries(L);

  AddPreload(L, "pb", luaopen_pb);
  AddPreload(L, "pb.io", luaopen_pb_io);
  AddPreload(L, "pb.buffer", luaopen_pb_buffer);
  AddPreload(L, "pb.slice", luaopen_pb_slice);
  AddPreload(L, "pb.conv", luaopen_pb_conv);
  AddPreload(L, "pb.unsafe", luaopen_pb_unsafe);
  AddPreload(L, "lpeg", luaopen_lpeg);
  AddPreload(L, "socket.core", luaopen_socket_core);
  AddPreload(L, "mime.core", luaopen_mime_core);

  lua_getglobal(L, "package");
  const int package = lua_gettop(L);
  lua_getfield(L, package, "loaded");
  CallOpen(L, luaopen_cjson, "cjson");
  lua_setfield(L, -2, "cjson");
  CallOpen(L, luaopen_cjson_safe, "cjson.safe");
  lua_setfield(L, -2, "cjson.safe");
  lua_pop(L, 1);

  // package.loaders: the preload searcher stays first; the file-system ones go.
  lua_getfield(L, package, "loaders");
  const int loaders = lua_gettop(L);
  // Going down from the end keeps the list free of holes: with four entries, 4, 3 and 2 are
  // cleared and 1 stays. Slots 2 and 3 are then filled without a gap, because require stops at the
  // first nil.
  for (int i = static_cast<int>(lua_objlen(L, loaders)); i > 1; --i) {
    lua_pushnil(L);
    lua_rawseti(L, loaders, i);
  }
  lua_pushcfunction(L, SystemModuleSearcher);
  lua_rawseti(L, loaders, 2);
  lua_pushcfunction(L, asset_searcher);
  lua_rawseti(L, loaders, 3);
  lua_pop(L, 1);

  lua_pushnil(L);
  lua_setfield(L, package, "loadlib");
  lua_pushliteral(L, "");
  lua_setfield(L, package, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, package, "cpath");
  lua_pop(L, 1);
}

}  // namespace engine::lua::detail
