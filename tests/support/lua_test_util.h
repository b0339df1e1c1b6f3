// Helpers for tests of the Lua runtime: an in-memory script source and evaluation of Lua expressions.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/lua/binding.h"
#include "engine/lua/script_source.h"

namespace tabla::testing {

// Assets held in memory; Load fails for paths listed in `unreadable`.
class LuaMemorySource : public engine::lua::ScriptSource {
 public:
  LuaMemorySource() = default;
  explicit LuaMemorySource(std::map<std::string, std::string> assets) : assets_(std::move(assets)) {}

  void Put(const std::string& path, std::string bytes) { assets_[path] = std::move(bytes); }
  void MakeUnreadable(const std::string& path) { unreadable_[path] = true; }

  bool Contains(const std::string& path) override {
    ++contains_calls_;
    return assets_.count(path) > 0;
  }
  std::optional<std::string> Load(const std::string& path) override {
    auto it = assets_.find(path);
    if (it == assets_.end() || unreadable_.count(path)) return std::nullopt;
    return it->second;
  }
  int contains_calls() const { return contains_calls_; }

 private:
  std::map<std::string, std::string> assets_;
  std::map<std::string, bool> unreadable_;
  int contains_calls_ = 0;
};

// The value of a Lua expression, evaluated in `state`.
template <class R>
R LuaEval(engine::lua::State& state, const std::string& expression) {
  state.DoString("function __test_eval() return " + expression + " end", "=eval");
  return state.Call<R>("__test_eval");
}

// The message of the error a Lua chunk raises, or "" when it runs through.
inline std::string LuaErrorOf(engine::lua::State& state, const std::string& code) {
  try {
    state.DoString(code, "=snippet");
  } catch (const engine::lua::Error& error) {
    return error.message();
  }
  return "";
}

}  // namespace tabla::testing
