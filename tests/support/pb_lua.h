// A Lua state for the pb tests: the standard libraries, "pb" in package.preload and required into the
// global `pb`, and a global `same(a, b)` that compares two values deeply and returns true, or false and
// the path of the first difference. Header-only: only the Lua-linked tests include it.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "engine/pb/pb.h"

namespace tabla::testing {

class PbLua {
 public:
  PbLua() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "preload");
    lua_pushcfunction(L_, luaopen_pb);
    lua_setfield(L_, -2, "pb");
    lua_pop(L_, 2);
    const std::string error = Run(R"lua(
      pb = require "pb"
      local function same(a, b, path)
        if type(a) ~= type(b) then
          return false, path .. ": " .. type(a) .. " " .. tostring(a) .. " vs " .. type(b) .. " " .. tostring(b)
        end
        if type(a) ~= "table" then
          if a == b or (a ~= a and b ~= b) then return true end
          return false, path .. ": " .. string.format("%q", tostring(a)) .. " vs " .. string.format("%q", tostring(b))
        end
        for k, v in pairs(a) do
          local ok, why = same(v, b[k], path .. "." .. tostring(k))
          if not ok then return false, why end
        end
        for k, v in pairs(b) do
          if a[k] == nil then return false, path .. "." .. tostring(k) .. ": nil vs " .. tostring(v) end
        end
        return true
      end
      _G.same = function(a, b) return same(a, b, "") end
    )lua");
    EXPECT_EQ(error, "");
  }
  ~PbLua() { lua_close(L_); }
  PbLua(const PbLua&) = delete;
  PbLua& operator=(const PbLua&) = delete;

  lua_State* L() const { return L_; }

  // Runs a chunk; returns its error message, or "" when it ran through.
  std::string Run(const std::string& code) {
    std::string error;
    if (luaL_loadbuffer(L_, code.data(), code.size(), "=test") != 0 || lua_pcall(L_, 0, 0, 0) != 0) {
      error = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(error object is not a string)";
      lua_pop(L_, 1);
    }
    return error;
  }

  void SetString(const char* global, const std::string& bytes) {
    lua_pushlstring(L_, bytes.data(), bytes.size());
    lua_setglobal(L_, global);
  }

  // The global as a string (numbers converted); "<type>" for other values.
  std::string GetString(const char* global) {
    lua_getglobal(L_, global);
    std::string out;
    if (lua_type(L_, -1) == LUA_TSTRING || lua_type(L_, -1) == LUA_TNUMBER) {
      size_t size;
      const char* s = lua_tolstring(L_, -1, &size);
      out.assign(s, size);
    } else {
      out = std::string("<") + luaL_typename(L_, -1) + ">";
    }
    lua_pop(L_, 1);
    return out;
  }

 private:
  lua_State* L_;
};

}  // namespace tabla::testing
