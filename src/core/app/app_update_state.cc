#include "core/app/app_update_state.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/app/corvana_fsm_state_machine.h"
#include "core/app/startup_failure.h"
#include "core/base/coroutine_manager.h"
#include "core/config/app_data.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/links/content_links.h"
#include "core/links/net_links.h"

namespace tabla {

AppUpdateState::AppUpdateState(CorvanaFSMStateMachine* machine)
    : CorvanaFSMState(1, "AppUpdate"), machine_(machine) {}

AppUpdateState::~AppUpdateState() {
  if (listening_)
    CorvanaHttpClientLink::Get().ReceiveNetDetectionHandler.Remove(this,
                                                                   &AppUpdateState::HttpDetectionHandler);
}

void AppUpdateState::OnEnter(CorvanaFSMState*) {
  try {
    auto channel = AppData::ChannelData();
    if (!channel) throw std::runtime_error("AppUpdateState: no channel record");
    channel->Svn = PersistentDataMgr::GetInt(TablaConst::SvnVersionKey, 0);
    CorvanaHttpClientLink::Get().ReceiveNetDetectionHandler.Add(this, &AppUpdateState::HttpDetectionHandler);
    listening_ = true;
    StartHotUpdate();
  } catch (...) {
    ReportStartupFailure("Update:", std::current_exception(), "AppUpdateState.OnEnter");
  }
}

void AppUpdateState::OnLeave(CorvanaFSMState*) {
  if (!listening_) return;
  CorvanaHttpClientLink::Get().ReceiveNetDetectionHandler.Remove(this, &AppUpdateState::HttpDetectionHandler);
  listening_ = false;
}

void AppUpdateState::StartHotUpdate() {
  // The update manager lives for the whole process and may call the finish action after this state.
  auto finish = [this, life = LifeToken()] {
    if (!life.expired()) UpdateFinish();
  };
  CoroutineManager::AddCoroutine(UpdateManagerLink::Get().HotUpdateHandle(finish),
                                 "UpdateManager.HotUpdateHandle");
}

void AppUpdateState::HttpDetectionHandler(const std::string& res) {
  if (res.empty()) return;
  const nlohmann::json result = nlohmann::json::parse(res);
  const auto btn = result.find("btn");
  if (btn == result.end() || !btn->is_string()) return;
  const std::string pressed = btn->get<std::string>();
  if (pressed == "retry" || pressed == "close") {
    StartHotUpdate();
  } else if (pressed == "skip") {
    UpdateManagerLink::Get().SkipHotUpdate();
  }
}

void AppUpdateState::UpdateFinish() {
  machine_->ChangeState(2);
}

}  // namespace tabla
