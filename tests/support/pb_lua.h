// A Lua state for the pb tests: the standard libraries, "pb" and its companion modules in
// package.preload, "pb" required into the global `pb`, a global `same(a, b)` that compares two values
// deeply and returns true, or false and the path of the first difference, and `plain(t)`, a copy of a
// defaults table without its __index. Header-only: only the Lua-linked tests include it.
#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <utility>

#include "engine/pb/pb.h"

namespace tabla::testing {

class PbLua {
 public:
  PbLua() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "preload");
    const std::pair<const char*, lua_CFunction> modules[] = {
        {"pb", luaopen_pb},
        {"pb.io", luaopen_pb_io},
        {"pb.buffer", luaopen_pb_buffer},
        {"pb.slice", luaopen_pb_slice},
        {"pb.conv", luaopen_pb_conv},
        {"pb.unsafe", luaopen_pb_unsafe},
    };
    for (const auto& [name, open] : modules) {
      lua_pushcfunction(L_, open);
      lua_setfield(L_, -2, name);
    }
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
      -- A defaults table without its __index (which is the table itself).
      _G.plain = function(t)
        local r = {}
        for k, v in pairs(t) do if k ~= "__index" then r[k] = v end end
        return r
      end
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
