/*
 * Makes and initializes the game modules, then ticks them and the network clients every frame.
 * is_init_modules_ moves one way, from NotStart through Created to Done, and each method acts on
 * its own step only. So TablaClient::InitGameState can create the modules early and OnEnter can
 * safely ask again.
 */
#include "core/app_run_state.h"

#include <memory>
#include <string>

#include "core/content_links.h"
#include "core/game_state_type.h"
#include "core/input_module.h"
#include "core/localizable.h"
#include "core/logger.h"
#include "core/lua_module.h"
#include "core/native_module.h"
#include "core/net_links.h"
#include "core/net_module.h"
#include "core/persistent_data_mgr.h"
#include "core/startup_failure.h"
#include "core/tabla_client.h"
#include "core/tabla_const.h"

namespace tabla {

// `owner` is not owned and must outlive this state.
AppRunState::AppRunState(IGameModuleManager* owner) : CorvanaFSMState(2, "AppRun"), owner_(owner) {}

void AppRunState::CreateModules() {
  if (is_init_modules_ != ModulesInitState::NotStart) return;
  owner_->AddModule(std::make_shared<NativeModule>());
  owner_->AddModule(std::make_shared<InputModule>());
  owner_->AddModule(std::make_shared<LuaModule>());
  owner_->AddModule(std::make_shared<NetModule>());
  is_init_modules_ = ModulesInitState::Created;
}

void AppRunState::InitModules() {
  if (is_init_modules_ != ModulesInitState::Created) return;
  for (const auto& module : owner_->Modules()) {
    // A module that returns false is only logged: it stays registered and is updated like the
    // others. An exception instead leaves the flag at Created, so Update does nothing.
    if (!module->Initialize(owner_))
      Logger::Error("Error : GameModule(" + module->Name() + ") Initialize false.");
  }
  is_init_modules_ = ModulesInitState::Done;
}

void AppRunState::OnEnter(CorvanaFSMState*) {
  try {
    TablaClient::UpdateProgress(Localizable::GetGameStateStr(GameStateType::AppRun), 1);
    VersionManagerLink::Get().HandleAutoDownload();
    PersistentDataMgr::SetInt(TablaConst::RunningKey, 1);
    Logger::Infor("游戏开始运行");
    CreateModules();
    InitModules();
  } catch (...) {
    ReportStartupFailure("Run:", std::current_exception(), "AppRunState.OnEnter", Localizable::InitFaild);
  }
}

void AppRunState::Update(float deltaTime, float unscaledDeltaTime) {
  if (is_init_modules_ != ModulesInitState::Done) return;
  // Iterates over a copy, so a module may change the registry during its update.
  for (const auto& module : owner_->Modules()) module->OnUpdate(deltaTime, unscaledDeltaTime);
  TcpClientLink::Get().TickClient();
  CorvanaHttpClientLink::Get().releaseMessage();
}

void AppRunState::OnLeave(CorvanaFSMState*) {
  owner_->RemoveAllModules();
}

}  // namespace tabla
