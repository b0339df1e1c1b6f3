// Errors crossing between Lua and C++.
//
// Error is what a failed call into Lua throws: the Lua error message and the Lua traceback taken where
// the error was raised. MessageHandler is the handler every protected call into Lua runs with.
#pragma once

#include <lua.hpp>
#include <stdexcept>
#include <string>

namespace engine::lua {

class Error : public std::runtime_error {
 public:
  explicit Error(std::string message, std::string traceback = {});

  const std::string& message() const { return message_; }
  // "stack traceback:\n\t..." as Lua prints it; empty when the error did not come from a Lua call.
  const std::string& traceback() const { return traceback_; }

 private:
  std::string message_;
  std::string traceback_;
};

// The message handler of protected calls: turns the error value into its text followed by the
// traceback of the failing thread.
int MessageHandler(lua_State* L);

// Builds the Error for a failed lua_pcall/lua_resume whose error value (as left by MessageHandler, or
// raw) sits at `index` of L.
Error ErrorFromStack(lua_State* L, int status, int index);

}  // namespace engine::lua
