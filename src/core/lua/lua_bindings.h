// LuaBindings: what makes host classes reachable by the scripts. Every new Lua state gets the core's
// classes and delegate types first (BindCoreModules, BindCoreServices), then the binders of the other layers
// in the order they were added (the composition root adds them at start-up).
//
// Main thread only.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

class LuaBindings {
 public:
  using Binder = void (*)(engine::lua::State& state);

  // A binder already added is not added again.
  static void Add(Binder binder);
  static void BindAll(engine::lua::State& state);
  // Forgets the added binders.
  static void Clear();
};

// The core's own script-facing classes of the modules and the root: the callback types, InputManager,
// GuestureCheck and LuaGameObjectBridge.
void BindCoreModules(engine::lua::State& state);

}  // namespace tabla
