#include "core/app/app_run_state.h"

#include <memory>
#include <string>

#include "core/app/startup_failure.h"
#include "core/app/tabla_client.h"
#include "core/base/logger.h"
#include "core/config/game_state_type.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/links/content_links.h"
#include "core/links/net_links.h"
#include "core/lua/lua_module.h"
#include "core/lua/net_module.h"
#include "core/modules/input_module.h"
#include "core/modules/native_module.h"
#include "core/text/localizable.h"

namespace tabla {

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
  for (const auto& module : owner_->Modules()) module->OnUpdate(deltaTime, unscaledDeltaTime);
  TcpClientLink::Get().TickClient();
  CorvanaHttpClientLink::Get().releaseMessage();
}

void AppRunState::OnLeave(CorvanaFSMState*) {
  owner_->RemoveAllModules();
}

}  // namespace tabla
