/*
 * Carries a Lua failure to C++ as one string and splits it again on the other side. MessageHandler
 * appends the traceback while the failing frames are still on the stack; ErrorFromStack later
 * looks for the header that luaL_traceback wrote and cuts there.
 */
#include "engine/lua/error.h"

#include <string_view>

namespace engine::lua {
namespace {

constexpr std::string_view kTracebackHeader = "\nstack traceback:";

std::string JoinForWhat(const std::string& message, const std::string& traceback) {
  return traceback.empty() ? message : message + "\n" + traceback;
}

}  // namespace

Error::Error(std::string message, std::string traceback)
    : std::runtime_error(JoinForWhat(message, traceback)),
      message_(std::move(message)),
      traceback_(std::move(traceback)) {}

int MessageHandler(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

Error ErrorFromStack(lua_State* L, int status, int index) {
  if (status == LUA_ERRMEM) return Error("not enough memory");
  size_t size = 0;
  const char* text = lua_tolstring(L, index, &size);
  if (!text) return Error(std::string("(error object is a ") + luaL_typename(L, index) + " value)");
  std::string_view all(text, size);
  if (status == LUA_ERRERR) return Error("error in error handling: " + std::string(all));
  // The text "a.lua:1: bad\nstack traceback:\n\t..." gives the message "a.lua:1: bad" and a
  // traceback that begins at "stack traceback:", because split + 1 steps over the newline.
  const size_t split = all.find(kTracebackHeader);
  if (split == std::string_view::npos) return Error(std::string(all));
  return Error(std::string(all.substr(0, split)), std::string(all.substr(split + 1)));
}

}  // namespace engine::lua
