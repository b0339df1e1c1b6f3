/*
 * Runs Lua coroutines as engine routines. Start creates the Lua thread and passes it to Drive, a
 * C++ coroutine on the host component that resumes it and turns each yield into an engine wait.
 * The wait functions only record a Wait in the shared Core under their own lua_State and yield;
 * Drive picks the record up once lua_resume returns. The Lua functions reach the Core through a
 * userdata upvalue and each Drive holds its own shared pointer, so the Core outlasts whichever
 * goes first.
 */
#include "engine/lua/script_routines.h"

#include <fmt/format.h>

#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/lua/function.h"
#include "engine/lua/ref.h"
#include "engine/lua/state.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/world.h"

namespace engine::lua {
namespace {

// The defaults describe one frame, which is what a plain coroutine.yield() gets.
struct Wait {
  enum class Kind { Frame, Seconds, Request } kind = Kind::Frame;
  double seconds = 0;
  int frames = 1;
  Ref request;
};

// The maps are keyed by raw thread pointers, so entries must go when a drive ends, before Lua can
// reuse the address for another thread. An entry in pending lives only from a wait call until
// Drive takes it.
struct Core {
  std::function<Component*()> host;
  std::unordered_set<lua_State*> driven;
  std::unordered_map<lua_State*, Wait> pending;
  std::unordered_map<lua_State*, RoutineHandle> routines;
};

using CorePtr = std::shared_ptr<Core>;

Core& CoreOf(lua_State* L) {
  return **static_cast<CorePtr*>(lua_touserdata(L, lua_upvalueindex(1)));
}
CorePtr SharedCoreOf(lua_State* L) {
  return *static_cast<CorePtr*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Lua frees the userdata's memory but knows nothing of the shared pointer inside, so its
// destructor is run here.
int DestroyCore(lua_State* L) {
  static_cast<CorePtr*>(lua_touserdata(L, 1))->~CorePtr();
  return 0;
}

// Whether the request's isDone (a field or a method) is true. Throws lua::Error when reading fails.
bool RequestDone(const Ref& request) {
  lua_State* L = request.state();
  // A closed state counts as done, and so does the empty Ref made from a nil request; otherwise
  // the wait could never end.
  if (!L) return true;
  bool done = false;
  auto read = [&] {
    request.Push(L);
    lua_getfield(L, -1, "isDone");
    if (lua_isfunction(L, -1)) {
      lua_pushvalue(L, -2);
      lua_call(L, 1, 1);
    }
    done = lua_toboolean(L, -1);
  };
  detail::RunProtected(L, read);
  return done;
}

// Logs the error a coroutine ended with; the traceback is built on the main thread `L`.
void LogScriptError(lua_State* L, lua_State* co) {
  const char* message = lua_tostring(co, -1);
  // An error value such as a table has no string form and gets the fixed text.
  std::string text = message ? message : "error in a script coroutine";
  Log::Exception(text, detail::TracebackOf(L, co));
}

// The core and thread are taken by value so that the coroutine frame owns them across suspensions.
Routine Drive(CorePtr core, Thread thread, int first_arguments) {
  lua_State* co = thread.thread();
  const std::shared_ptr<detail::StateLink> link = detail::LinkOf(co);
  core->driven.insert(co);
  // Also runs when the routine is destroyed while suspended, since that destroys the frame's
  // locals. The locals go before the parameters, so core is still valid here.
  struct Forget {
    Core* core;
    lua_State* co;
    ~Forget() {
      core->driven.erase(co);
      core->pending.erase(co);
      core->routines.erase(co);
    }
  } forget{core.get(), co};

  // Awaitables are named locals: GCC 12 mishandles temporaries with destructors in co_await expressions.
  int arguments = first_arguments;
  Wait wait;
  for (;;) {
    // The state may have closed during the last wait.
    if (!thread.alive()) co_return;
    int status;
    {
      // Covers the resume alone; a suspended coroutine must not count as a call in progress.
      detail::HostCallDepth depth(*link);
      status = lua_resume(co, arguments);
    }
    arguments = 0;
    if (status != LUA_YIELD) {
      if (status != 0) LogScriptError(link->L, co);
      co_return;
    }
    // Drops values given to a plain yield. Later resumes pass no arguments, so the wait functions
    // return nothing to the script.
    lua_settop(co, 0);
    wait = Wait();
    if (auto it = core->pending.find(co); it != core->pending.end()) {
      wait = std::move(it->second);
      // Erased once taken, so that after wait(0.5) a plain yield waits one frame rather than
      // another half second.
      core->pending.erase(it);
    }
    if (wait.kind == Wait::Kind::Seconds) {
      WaitForSeconds seconds(wait.seconds);
      co_await seconds;
    } else if (wait.kind == Wait::Kind::Request) {
      WaitUntil until([request = wait.request] { return RequestDone(request); });
      co_await until;
    } else {
      for (int i = 0; i < wait.frames; ++i) co_await NextFrame();
    }
  }
}

// Lua errors must not cross live C++ objects, so each function does its C++ work in a helper that
// leaves either its results or an error message on the stack, and raises the error afterwards.

// Pushes the coroutine, or an error message and returns false.
bool StartCoroutine(lua_State* L, int arguments) {
  // The function is at 1 and its arguments follow. Copies are moved over, so start(f, 1, 2) gives
  // the new thread f, 1, 2 with arguments = 2 and leaves the thread on top of L as the result.
  lua_State* co = lua_newthread(L);
  int thread_index = lua_gettop(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  for (int i = 2; i <= arguments + 1; ++i) lua_pushvalue(L, i);
  lua_xmove(L, co, arguments);
  std::string error;
  try {
    CorePtr core = SharedCoreOf(L);
    Component* host = core->host ? core->host() : nullptr;
    if (!host) {
      error = "coroutine.start: no routine host";
    } else if (detail::LinkOf(L)->call_depth >= detail::kMaxHostCallDepth) {
      error = fmt::format("coroutine.start: coroutines started inside each other more than {} deep",
                          detail::kMaxHostCallDepth);
    } else {
      Thread thread = Thread::FromStack(L, thread_index);
      RoutineHandle handle = host->StartCoroutine(Drive(core, thread, arguments), "script coroutine");
      // A function that finished without waiting has already run Forget, and adding it now would
      // leave a stale entry.
      if (World::Require().routines().IsRunning(handle)) core->routines[co] = handle;
    }
  } catch (const std::exception& e) {
    error = fmt::format("coroutine.start: {}", e.what());
  }
  if (error.empty()) return true;
  lua_pushlstring(L, error.data(), error.size());
  return false;
}

int Start(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  if (!StartCoroutine(L, lua_gettop(L) - 1)) return lua_error(L);
  return 1;  // the coroutine, on top
}

// Records what the running coroutine waits for; false (with a message pushed) outside a driven one.
bool RecordWait(lua_State* L, Wait::Kind kind, double seconds, int frames, int request_index,
                const char* name) {
  Core& core = CoreOf(L);
  // L is the thread making the call, so a coroutine.create thread running inside a driven one is
  // refused too.
  if (!core.driven.count(L)) {
    std::string message =
        fmt::format("coroutine.{} must be called inside a coroutine made by coroutine.start", name);
    lua_pushlstring(L, message.data(), message.size());
    return false;
  }
  Wait& wait = core.pending[L];
  wait.kind = kind;
  wait.seconds = seconds;
  wait.frames = frames < 1 ? 1 : frames;
  wait.request = request_index ? Ref::FromStack(L, request_index) : Ref();
  return true;
}

int WaitSeconds(lua_State* L) {
  double seconds = luaL_checknumber(L, 1);
  if (!RecordWait(L, Wait::Kind::Seconds, seconds, 1, 0, "wait")) return lua_error(L);
  return lua_yield(L, 0);
}

// Frame counts: 0 (waits one frame, like 1) up to the largest 32-bit integer; a fraction is cut.
int Step(lua_State* L) {
  const lua_Number count = luaL_optnumber(L, 1, 1);
  // Written as a negated range so that NaN, which fails every comparison, is rejected before the
  // cast. A count of 2.9 gives 2 frames; 0.5 is cut to 0, which RecordWait raises to 1.
  if (!(count >= 0 && count < 2147483648.0)) {
    return luaL_argerror(L, 1, "frame count out of range (0 to 2147483647)");
  }
  if (!RecordWait(L, Wait::Kind::Frame, 0, static_cast<int>(count), 0, "step")) return lua_error(L);
  return lua_yield(L, 0);
}

int Www(lua_State* L) {
  luaL_checkany(L, 1);
  if (!RecordWait(L, Wait::Kind::Request, 0, 1, 1, "www")) return lua_error(L);
  return lua_yield(L, 0);
}

int Stop(lua_State* L) {
  if (lua_isnoneornil(L, 1)) return 0;
  luaL_checktype(L, 1, LUA_TTHREAD);
  lua_State* co = lua_tothread(L, 1);
  Core& core = CoreOf(L);
  // A coroutine that has ended has no entry, so stopping it again does nothing.
  auto it = core.routines.find(co);
  if (it != core.routines.end()) {
    if (World* world = World::Current()) world->routines().Stop(it->second);
  }
  return 0;
}

}  // namespace

void InstallScriptRoutines(State& state, std::function<Component*()> host) {
  lua_State* L = state.L();
  auto install = [&] {
    lua_getglobal(L, "coroutine");
    int table = lua_gettop(L);
    void* memory = lua_newuserdata(L, sizeof(CorePtr));
    // Constructed before the metatable is set, so __gc cannot run on raw memory.
    new (memory) CorePtr(std::make_shared<Core>());
    (*static_cast<CorePtr*>(memory))->host = std::move(host);
    lua_newtable(L);
    lua_pushcfunction(L, DestroyCore);
    lua_setfield(L, -2, "__gc");
    lua_pushboolean(L, false);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    int core = lua_gettop(L);
    const std::pair<const char*, lua_CFunction> functions[] = {
        {"start", Start}, {"wait", WaitSeconds}, {"step", Step}, {"www", Www}, {"stop", Stop}};
    for (auto [name, fn] : functions) {
      // The closures share one userdata, which is how stop finds the handles that start recorded.
      lua_pushvalue(L, core);
      lua_pushcclosure(L, fn, 1);
      lua_setfield(L, table, name);
    }
  };
  detail::RunProtected(L, install);
}

}  // namespace engine::lua
