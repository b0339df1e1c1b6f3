// State: one Lua state (LuaJIT) with its libraries, script loader and bound classes.
//
// The constructor opens the libraries (see modules.h), installs the script loader as the last
// searcher of package.loaders and as the global dofile/loadfile, and registers the global IsNull; no
// chunk runs. Every chunk comes from the ScriptSource through the ScriptLoader, named by its asset path
// in error messages. Calls into Lua are protected: a Lua error throws lua::Error with the message and
// the traceback, and the stack is left as it was.
//
// Destroying the State closes Lua: every Ref, Function and delegate listener of it reads as closed from
// then on, and calls made while it closes do nothing. Main thread only.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/lua/class_registry.h"
#include "engine/lua/function.h"
#include "engine/lua/ref.h"
#include "engine/lua/script_loader.h"

namespace engine::lua {

class State {
 public:
  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // The State that owns L or L's thread; null for a foreign lua_State.
  static State* From(lua_State* L);

  lua_State* L() const { return L_; }
  const std::shared_ptr<detail::StateLink>& link() const { return link_; }
  ClassRegistry& classes() { return classes_; }
  ScriptLoader& loader() { return loader_; }
  bool closing() const { return closing_; }

  // Makes `require(name)` run `open` (package.preload), for C modules linked into the host.
  void AddPreload(const std::string& name, lua_CFunction open);

  // Logs "LuaState start"; then runs `startup_chunk` through the loader when one is named.
  void Start(std::string_view startup_chunk = {});

  // Runs a chunk found by the loader. Throws lua::Error, "cannot open <name>: No such file or
  // directory" when the loader has no such chunk.
  void DoFile(std::string_view name);
  // Runs Lua source text; `chunk_name` as Lua takes it ("=name" or "@path").
  void DoString(std::string_view code, const std::string& chunk_name = "=(host)");

  // Whether the global or dotted path ("LuaAPI.Tcp.OnSocket") names a function. Lookups are raw: no
  // script metamethod runs.
  bool HasFunction(std::string_view path) const;
  // The function at the path; logs an error and returns an empty Function when there is none.
  Function GetFunction(std::string_view path) const;

  // Calls the function at the path with `args`; R is void, one type or a std::tuple. Throws lua::Error
  // when the function is missing or fails.
  template <class R = void, class... A>
  R Call(std::string_view path, A&&... args) {
    if (closing_) return R();
    auto push_function = [this, path](lua_State*) { return 1 + PushPath(path, 1); };
    try {
      return detail::CallInProtected<R>(L_, *link_, push_function, std::forward<A>(args)...);
    } catch (const Error&) {
      // The hot path does not check that the path names a function; a failed call does.
      if (!HasFunction(path)) throw Error("function '" + std::string(path) + "' not found");
      throw;
    }
  }

  // A full garbage collection.
  void Collect();

 private:
  static int AssetSearcher(lua_State* L);
  static int ScriptDoFile(lua_State* L);
  static int ScriptLoadFile(lua_State* L);
  static int OpenAll(lua_State* L);

  // Pushes the value at the dotted global path (nil when a part is missing or not a table), above the
  // tables it went through; returns the number of values pushed. `top` is the current stack top.
  int PushPath(std::string_view path, int top) const;
  // Runs the chunk that `load` pushes, in protected mode with the message handler.
  template <class Load>
  void RunChunk(Load&& load);
  // Loads chunk `name` through the loader and pushes it on L; throws lua::Error.
  void LoadChunk(lua_State* L, std::string_view name);

  lua_State* L_ = nullptr;
  std::shared_ptr<detail::StateLink> link_;
  ClassRegistry classes_;
  ScriptLoader loader_;
  bool closing_ = false;
};

}  // namespace engine::lua
