/*
 * Creates and closes a Lua state, runs chunks in it and looks up its functions. The constructor
 * has OpenAll store the State's address in the registry, and the static callbacks that Lua calls
 * later find their State again through From. Host calls go through RunProtected, while script
 * calls go through Protect, which turns C++ exceptions into Lua errors. DoFile and the scripts'
 * dofile and loadfile share LoadChunk.
 */
#include "engine/lua/state.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/class_tables.h"
#include "engine/lua/interrupt.h"
#include "engine/lua/modules.h"
#include "engine/lua/object_box.h"
#include "engine/lua/thunk.h"

namespace engine::lua {
namespace {

// The registry key is this variable's address, not its value, so it cannot collide with a string
// or number key.
char state_key;

std::string NotFoundMessage(std::string_view name) {
  return "cannot open " + std::string(name) + ": No such file or directory";
}

}  // namespace

namespace detail {

const std::shared_ptr<StateLink>& LinkOf(lua_State* L) {
  State* state = State::From(L);
  if (!state) throw std::logic_error("lua_State is not owned by an engine::lua::State");
  return state->link();
}

}  // namespace detail

State::State() : link_(std::make_shared<detail::StateLink>()) {
  L_ = luaL_newstate();
  if (!L_) throw std::runtime_error("cannot create a Lua state");
  link_->L = L_;
  link_->state = this;
  // OpenAll gets `this` as a light userdata at index 1, and a Lua error in it comes back as a
  // status. A throwing constructor runs no destructor, so the branch closes the state itself,
  // after reading the message from its stack.
  if (lua_cpcall(L_, OpenAll, this) != 0) {
    Error error = ErrorFromStack(L_, LUA_ERRRUN, -1);
    link_->L = nullptr;
    lua_close(L_);
    throw error;
  }
  lua_settop(L_, 0);
  detail::RegisterState(L_);
}

State::~State() {
  detail::UnregisterState(L_);
  // Set before lua_close, which runs finalizers: host code they reach must already see the state
  // as closed.
  closing_ = true;
  link_->L = nullptr;
  link_->state = nullptr;
  lua_close(L_);
}

int State::OpenAll(lua_State* L) {
  auto* self = static_cast<State*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, &state_key);
  lua_pushlightuserdata(L, self);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushcfunction(L, MessageHandler);
  self->link_->message_handler_ref = luaL_ref(L, LUA_REGISTRYINDEX);
  detail::InstallProtectedBody(L);
  detail::OpenLibraries(L, AssetSearcher);
  lua_pushcfunction(L, ScriptDoFile);
  lua_setglobal(L, "dofile");
  lua_pushcfunction(L, ScriptLoadFile);
  lua_setglobal(L, "loadfile");
  lua_pushcfunction(L, IsNull);
  lua_setglobal(L, "IsNull");
  detail::InitObjectBoxes(L);
  detail::InitClassTables(L);
  detail::BindRootObjectClass(L);
  return 0;
}

State* State::From(lua_State* L) {
  lua_pushlightuserdata(L, &state_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* state = static_cast<State*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return state;
}

void State::AddPreload(const std::string& name, lua_CFunction open) {
  detail::AddPreload(L_, name.c_str(), open);
}

void State::Start(std::string_view startup_chunk) {
  Log::Info("LuaState start");
  if (!startup_chunk.empty()) DoFile(startup_chunk);
}

// On success one function is left on L; on failure nothing is. The "@" marks the rest of the chunk
// name as a file name, so "@a/b.lua" appears in messages as a/b.lua.
void State::LoadChunk(lua_State* L, std::string_view name) {
  auto chunk = loader_.Read(name);
  if (!chunk) throw Error(NotFoundMessage(name));
  const std::string chunk_name = "@" + chunk->path;
  if (luaL_loadbuffer(L, chunk->bytes.data(), chunk->bytes.size(), chunk_name.c_str()) != 0) {
    Error error = ErrorFromStack(L, LUA_ERRSYNTAX, -1);
    lua_pop(L, 1);
    throw error;
  }
}

template <class Load>
void State::RunChunk(Load&& load) {
  detail::HostCallDepth depth(*link_);
  auto body = [&] {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, link_->message_handler_ref);
    load();
    // The last argument is the handler's stack index. The body starts on an empty frame, so the
    // handler is at 1 and the chunk from load() at 2.
    const int status = lua_pcall(L_, 0, 0, 1);
    if (status != 0) throw ErrorFromStack(L_, status, -1);
  };
  detail::RunProtected(L_, body);
}

void State::DoFile(std::string_view name) {
  RunChunk([this, name] { LoadChunk(L_, name); });
}

void State::DoString(std::string_view code, const std::string& chunk_name) {
  RunChunk([this, code, &chunk_name] {
    if (luaL_loadbuffer(L_, code.data(), code.size(), chunk_name.c_str()) != 0) {
      throw ErrorFromStack(L_, LUA_ERRSYNTAX, -1);
    }
  });
}

// `table` is the absolute index of the table last reached. With top 0, "a.b.c" leaves a at 1, b at
// 2 and c at 3 and returns 3; if a is not a table, a nil goes above it and 2 is returned.
int State::PushPath(std::string_view path, int top) const {
  int pushed = 0;
  int table = LUA_GLOBALSINDEX;
  while (true) {
    const size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    lua_pushlstring(L_, part.data(), part.size());
    lua_rawget(L_, table);
    ++pushed;
    if (dot == std::string_view::npos) return pushed;
    if (lua_type(L_, -1) != LUA_TTABLE) {
      lua_pushnil(L_);
      return pushed + 1;
    }
    // The next round needs up to two slots: one for the key, which its value replaces, and one for
    // the nil of a broken path.
    if (pushed + 2 > detail::kSlotsWithoutCheck) detail::GrowStack(L_, 2);
    table = top + pushed;
    path.remove_prefix(dot + 1);
  }
}

bool State::HasFunction(std::string_view path) const {
  if (closing_) return false;
  bool found = false;
  auto look = [&] {
    PushPath(path, 0);
    found = lua_isfunction(L_, -1);
  };
  detail::RunProtected(L_, look);
  return found;
}

Function State::GetFunction(std::string_view path) const {
  if (closing_) return Function();
  std::optional<Function> function;
  auto look = [&] {
    PushPath(path, 0);
    if (lua_isfunction(L_, -1)) function = Function::FromStack(L_, -1);
  };
  detail::RunProtected(L_, look);
  if (!function) {
    Log::Error("Lua function '" + std::string(path) + "' not found");
    return Function();
  }
  return std::move(*function);
}

void State::Collect() {
  // Finalizers run here, and a script's finalizer may raise an error.
  auto collect = [this] { lua_gc(L_, LUA_GCCOLLECT, 0); };
  detail::RunProtected(L_, collect);
}

int State::AssetSearcher(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L] {
    const std::string name(Stack<std::string_view>::Get(L, 1));
    State* state = From(L);
    const std::string path = ScriptLoader::ModulePath(name);
    auto chunk = state->loader_.Read(path);
    if (!chunk) {
      // `require` collects a returned string into its "not found" message and goes on to the next
      // searcher. A chunk that exists but does not compile throws instead, which ends the search.
      lua_pushfstring(L, "\n\tno asset for '%s' in the search folders", path.c_str());
      return 1;
    }
    const std::string chunk_name = "@" + chunk->path;
    if (luaL_loadbuffer(L, chunk->bytes.data(), chunk->bytes.size(), chunk_name.c_str()) != 0) {
      throw std::runtime_error("error loading module '" + name + "' from asset '" + chunk->path + "':\n" +
                               lua_tostring(L, -1));
    }
    return 1;
  });
}

// The chunk is called outside Protect, so its own errors pass to the script unchanged. Index 1
// keeps the name, so a chunk returning three values leaves the top at 4, and 4 - 1 = 3 results are
// returned.
int State::ScriptDoFile(lua_State* L) {
  lua_settop(L, 1);
  Protect(L, &FormatCallArgError, [L] {
    From(L)->LoadChunk(L, Stack<std::string_view>::Get(L, 1));
    return 1;
  });
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

int State::ScriptLoadFile(lua_State* L) {
  lua_settop(L, 1);
  return Protect(L, &FormatCallArgError, [L] {
    // Only a lua::Error becomes the nil and message pair; an ArgError for a bad name passes this
    // catch and is raised by Protect.
    try {
      From(L)->LoadChunk(L, Stack<std::string_view>::Get(L, 1));
      return 1;
    } catch (const Error& error) {
      lua_pushnil(L);
      lua_pushstring(L, error.message().c_str());
      return 2;
    }
  });
}

}  // namespace engine::lua
