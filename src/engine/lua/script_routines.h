// Script routines: Lua coroutines resumed by the engine's routine host, so that their waits follow
// the frame loop and the time scale.
//
//   local co = coroutine.start(function(a)
//     coroutine.wait(0.5)        -- seconds of game time
//     coroutine.step()           -- one frame (coroutine.step(3): three frames)
//     coroutine.www(request)     -- until request.isDone
//   end, 1)
//   coroutine.stop(co)
//
// coroutine.start runs the function at once up to its first wait and returns the coroutine. A plain
// coroutine.yield() inside such a coroutine waits one frame. An error inside one ends it and is logged
// as an exception entry with the Lua traceback. The waits may only be called inside a coroutine made
// by coroutine.start.
#pragma once

#include <functional>

namespace engine {
class Component;
}

namespace engine::lua {

class State;

// Adds the functions to the state's `coroutine` table; `host` gives the component the routines run on.
void InstallScriptRoutines(State& state, std::function<Component*()> host);

}  // namespace engine::lua
