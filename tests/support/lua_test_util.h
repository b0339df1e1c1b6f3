// Helpers for tests of the Lua runtime: an in-memory script source and evaluation of Lua expressions.
#pragma once

#include <cstddef>
#include <limits>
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

// Wraps a state's allocator while it lives: once a limit is set, every allocation above it fails.
class LimitedAllocator {
 public:
  explicit LimitedAllocator(lua_State* L) : L_(L) {
    real_ = lua_getallocf(L, &real_ud_);
    lua_setallocf(L, &Allocate, this);
  }
  ~LimitedAllocator() { lua_setallocf(L_, real_, real_ud_); }

  void set_limit(size_t limit) { limit_ = limit; }

 private:
  static void* Allocate(void* ud, void* ptr, size_t old_size, size_t new_size) {
    auto* self = static_cast<LimitedAllocator*>(ud);
    if (new_size > self->limit_ && new_size > old_size) return nullptr;
    return self->real_(self->real_ud_, ptr, old_size, new_size);
  }

  lua_State* L_;
  lua_Alloc real_ = nullptr;
  void* real_ud_ = nullptr;
  size_t limit_ = std::numeric_limits<size_t>::max();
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
