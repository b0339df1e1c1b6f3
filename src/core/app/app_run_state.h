// AppRunState (id 2, "AppRun"): creates, initialises and ticks the game modules, which start the
// scripts.
//
// CreateModules (once: NotStart -> Created) adds "NativeModule", "InputModule", "LuaModule" and
// "NetModule" to the registry; creating the Lua module binds the host classes but runs no script.
// Entering the state shows the run caption, starts the automatic group downloads, stores
// "RunningKey" 1, logs "游戏开始运行", creates the modules when still missing and initialises them in
// registry order (Created -> Done; a module answering false is logged and the pass goes on). Every
// frame in Done: each module's OnUpdate in registry order, then the connection tick, then the HTTP
// delivery; an exception from a module ends that frame's pass. Leaving removes every module.
//
// An exception while entering (a missing "Main.lua", a failing "Main") shows the "InitFaild" dialog
// "Run:" + date and time + "Failed initialization! Code:".
#pragma once

#include "core/app/corvana_fsm_state.h"

namespace tabla {

class IGameModuleManager;

enum class ModulesInitState { NotStart = 0, Created = 1, Done = 2 };

class AppRunState final : public CorvanaFSMState {
 public:
  explicit AppRunState(IGameModuleManager* owner);

  void Update(float deltaTime, float unscaledDeltaTime) override;
  void OnEnter(CorvanaFSMState* pre) override;
  void OnLeave(CorvanaFSMState* next) override;

  void CreateModules();
  void InitModules();

  ModulesInitState isInitModules() const { return is_init_modules_; }

 private:
  IGameModuleManager* owner_;
  ModulesInitState is_init_modules_ = ModulesInitState::NotStart;
};

}  // namespace tabla
