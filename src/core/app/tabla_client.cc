/*
 * Runs the root component's life: Awake claims the single root place, Start queues the routines,
 * Update drives the state machine and OnDestroy takes things down. Two flags gate the machine: the
 * static isInitSDK_, set by InitSDK after the last wrapper, and isInitFSM_, set by InitGameState
 * once the states are in place. Both routines are static and hold the root by Handle, because the
 * routine host can resume them after the root is gone. A refused root returns early from Start,
 * Update, the pause notice and OnDestroy, so it leaves the shared services alone.
 */
#include "core/app/tabla_client.h"

#include <algorithm>

#include "core/app/app_run_state.h"
#include "core/app/app_startup_state.h"
#include "core/app/app_update_state.h"
#include "core/app/startup_failure.h"
#include "core/base/coroutine_manager.h"
#include "core/base/logger.h"
#include "core/base/number_text.h"
#include "core/config/app_const.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/links/content_links.h"
#include "core/links/net_links.h"
#include "core/links/ui_links.h"
#include "core/logs/game_log_util.h"
#include "core/lua/lua_module.h"
#include "core/util/common_utils.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace tabla {
namespace {

// Catches whatever `f` throws, including types not derived from std::exception, so control comes
// back to OnDestroy for the next step; `step` serves only the log line.
template <class F>
void GuardStep(const char* step, F&& f) {
  try {
    f();
  } catch (...) {
    const std::string text = ExceptionText(std::current_exception());
    Logger::Error(std::string("TablaClient.OnDestroy: ") + step + " failed: " + text);
  }
}

}  // namespace

TablaClient::TablaClient() = default;
TablaClient::~TablaClient() = default;

// ---- registry ----

bool TablaClient::AddModule(std::shared_ptr<IGameModule> module) {
  // Names are unique in the registry and the first holder wins: a second module of the same name
  // is not stored. Adding does not initialize the module; AppRunState::InitModules does that
  // later.
  if (FindModule(module->Name())) {
    Logger::Error("TablaClient.AddModule Failed ," + module->Name() + " always added");
    return false;
  }
  modules_.push_back(std::move(module));
  return true;
}

void TablaClient::RemoveModule(const std::string& name) {
  auto it = std::find_if(modules_.begin(), modules_.end(), [&](const auto& m) { return m->Name() == name; });
  if (it == modules_.end()) return;
  // The local share keeps the module alive through OnRelease. Its place is looked up again
  // afterwards because OnRelease may add modules, which would invalidate `it`.
  std::shared_ptr<IGameModule> module = *it;
  module->OnRelease();
  modules_.erase(std::find(modules_.begin(), modules_.end(), module));
}

void TablaClient::RemoveAllModules() {
  // Modules() returns a copy, so an OnRelease that changes the registry cannot break this loop.
  // The modules can still be found by name until the clear. A second call finds an empty list and
  // does nothing.
  for (const auto& module : Modules()) module->OnRelease();
  modules_.clear();
}

// The registry keeps ownership: the pointer is good only until the module is removed, so callers
// look it up again rather than store it.
IGameModule* TablaClient::FindModule(const std::string& name) const {
  for (const auto& module : modules_)
    if (module->Name() == name) return module.get();
  return nullptr;
}

// ---- static entry points ----

void TablaClient::UpdateProgress(const std::string& info, float progress) {
  UpdateProgress(info, progress, false, "", "");
}

void TablaClient::UpdateProgress(const std::string& info, float progress, bool isDownload,
                                 const std::string& sizeStr, const std::string& speedStr) {
  if (!updateProgress.empty())
    updateProgress.InvokeLogged("TablaClient.updateProgress", info, progress, isDownload, sizeStr, speedStr);
}

void TablaClient::AbortErrorHandler(const std::string& tipsStr) {
  TipsManagerLink::Get().Push("AError", tipsStr, &QuitApplication, &QuitApplication, "", "");
  // This also ends InitSDK and InitGameState if they are still waiting. An InitSDK cut off here
  // does not set isInitSDK_, so a first start-up that fails this way does not go on to run the
  // machine.
  CoroutineManager::StopAllCoroutine();
  QuitWithoutDialogs();
}

void TablaClient::QuitWithoutDialogs() {
  // With nothing to show the dialog (its buttons only quit) the host would wait for ever showing
  // nothing: the dialog's text is in the log, and the host quits.
  if (!TipsManagerLink::IsInstalled()) QuitApplication();
}

void TablaClient::QuitApplication() {
  engine::Application::Quit();
}

void TablaClient::ChangeState(unsigned state) {
  // Before InitGameState has built the machine the request is dropped without a log entry.
  if (fsm_) fsm_->ChangeState(state);
}

void TablaClient::ResetProcessState() {
  isInitSDK_ = false;
  updateProgress.Clear();
}

// ---- start ----

void TablaClient::Awake() {
  for (TablaClient* other : engine::World::Require().FindObjectsOfType<TablaClient>(true)) {
    // Only a root that was accepted and is not being destroyed counts. A refused root therefore
    // cannot block a later one, and a root on its way out does not block its successor.
    if (other == this || !other->accepted_ || other->gameObject()->destroy_pending()) continue;  // going away
    // Set before Destroy, so that the other engine callbacks stay inert however long the removal
    // takes.
    refused_ = true;
    Logger::Error("TablaClient on \"" + gameObject()->name() + "\" refused: \"" +
                  other->gameObject()->name() + "\" already holds the root component TablaClient");
    engine::Destroy(this);
    return;
  }
  accepted_ = true;
}

void TablaClient::Start() {
  if (refused_) return;
  CoroutineManager::AddCoroutine(UpdateManagerLink::Get().RequestVersionInfo(false),
                                 "UpdateManager.RequestVersionInfo");
  PanelManagerLink::Get().CreatePanel(TablaConst::LoadingViewPath, "Loading", false);
  instance_ = engine::Handle<TablaClient>(this);
  // The lambda asks Instance() at each call instead of capturing `this`, so after the root is
  // destroyed it yields null, not a stale pointer.
  running_ = [] { return static_cast<IGameModuleManager*>(Instance()); };
  Initialize();
}

void TablaClient::Initialize() {
  // The field starts as true; with false here, a resume notice that arrives before any pause is no
  // change and is not passed to the scripts.
  mIsPause_ = false;
  engine::Log::SetEnabled(true);
  engine::Log::SetFilter(engine::LogType::Error);
  engine::Time::setTargetFrameRate(AppConst::GameFrameRate);
  engine::Application::setSleepTimeout(-1);
  CoroutineManager::AddCoroutine(InitSDK(engine::Handle<TablaClient>(this)), "TablaClient.InitSDK");
  CoroutineManager::AddCoroutine(InitGameState(engine::Handle<TablaClient>(this)),
                                 "TablaClient.InitGameState");
  RequestIP();
  if (PersistentDataMgr::GetInt("fixAndroidO", 0) > 0 && TovenkitLink::Get().GetAPILevel() > 25)
    CoroutineManager::AddCoroutine(BeginFix(), "TablaClient.BeginFix");
}

// A component of a type another layer registers (the daily log, the debug error window); nothing
// while that layer is absent.
void TablaClient::AddNamedComponent(const char* type_name, engine::Handle<engine::Component>* keep) {
  if (!engine::TypeRegistry::Find(type_name)) return;
  engine::Component* added = gameObject()->AddComponent(type_name);
  if (keep) *keep = engine::Handle<engine::Component>(added);
}

// The flag is set only after the last wrapper's gap, so four wrappers hold the machine back for
// about 4 x 0.1 = 0.4 s, and an empty list for none. A wrapper whose OnInit threw still takes its
// gap and stays in the list.
engine::Routine TablaClient::InitSDK(engine::Handle<TablaClient> self) {
  if (self) {
    self->AddNamedComponent("ADLocalLog", nullptr);
    if (AppConst::DebugMode || LocalHotfixLink::Get().isLocalHotfix())
      self->AddNamedComponent("LogManager", &self->logM_);
  }
  if (isInitSDK_) co_await engine::NextFrame();
  // The routine outlives its root when the root is destroyed: it walks its own list.
  const std::vector<ISDKBehaviour*> wrappers = SDKWrappersLink::Get().Wrappers();
  // Pause notices and OnDestroy use this copy; until it is filled they reach no wrapper.
  if (self) self->sdkBehaviourObjs_ = wrappers;
  for (ISDKBehaviour* wrapper : wrappers) {
    // A wrapper that fails to start must not keep the host on the loading screen.
    try {
      wrapper->OnInit();
    } catch (...) {
      const std::string text = ExceptionText(std::current_exception());
      Logger::Error("SDK OnInit failed: " + text);
      CommonUtils::ReportException("SDKInitException", text, "TablaClient.InitSDK");
    }
    engine::WaitForSeconds gap(0.1);
    co_await gap;
  }
  isInitSDK_ = true;
  co_await engine::NextFrame();
}

engine::Routine TablaClient::InitGameState(engine::Handle<TablaClient> self) {
  if (!self) co_return;
  auto fsm = std::make_unique<CorvanaFSMStateMachine>();
  // The states take the machine's raw address. Moving the unique_ptr into fsm_ below does not move
  // the machine itself, so these pointers stay good.
  fsm->AddState(std::make_unique<AppStartupState>(fsm.get()), true);
  fsm->AddState(std::make_unique<AppUpdateState>(fsm.get()), false);
  fsm->AddState(std::make_unique<AppRunState>(self.get()), false);
  self->fsm_ = std::move(fsm);
  // Set after fsm_, because Update dereferences fsm_ on the strength of this flag.
  self->isInitFSM_ = true;
  engine::WaitForSeconds wait(0.1);
  co_await wait;
  // The root may have been destroyed during the wait, so the handle is tested again before fsm_ is
  // touched.
  if (!self) co_return;
  // 2 is the ID that AppRunState's constructor gives itself. CreateModules acts once only, so it
  // does not matter if the state was entered first.
  if (auto* run = dynamic_cast<AppRunState*>(self->fsm_->GetStateByID(2))) run->CreateModules();
  co_await engine::NextFrame();
}

void TablaClient::Update() {
  if (refused_) return;
  if (isInitSDK_ && isInitFSM_) fsm_->Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
  ResourceManagerLink::Get().Update();
}

// ---- pause and resume ----

void TablaClient::OnApplicationPause(bool isPause) {
  if (refused_) return;
  // Wrappers get every notice, repeated ones too; only ApplicationStateChange filters out repeats.
  // The copy keeps the loop valid if sdkBehaviourObjs_ is replaced meanwhile.
  const std::vector<ISDKBehaviour*> wrappers = sdkBehaviourObjs_;
  for (ISDKBehaviour* wrapper : wrappers) wrapper->OnApplicationPause(isPause);
  ApplicationStateChange(isPause);
  if (!isPause) SDKWrappersLink::Get().FacebookActivateApp();
}

void TablaClient::ApplicationStateChange(bool isPause) {
  const bool changed = isPause != mIsPause_;
  Logger::Warning("ApplicationStateChange:" + BoolText(isPause) + BoolText(changed));
  if (!changed) return;
  mIsPause_ = isPause;
  const float now = engine::Time::realtimeSinceStartup();
  auto* lua = FindModule<LuaModule>("LuaModule");
  const bool scripts = lua && lua->lua() && lua->lua()->HasFunction("LuaAPI.Tcp.OnSocket");
  if (isPause) {
    mPauseTime_ = now;
    Logger::Infor("暂停" + FloatText(now));
    if (scripts) lua->lua()->Call("LuaAPI.Tcp.OnSocket", 60004, 0, FloatText(mPauseTime_));
  } else {
    Logger::Infor("运行" + FloatText(now));
    const float away = now - mPauseTime_;
    // A pause at 120.0 and a resume at 150.5 send 30.5 seconds. With no pause recorded mPauseTime_
    // is still -1, so nothing is sent.
    if (mPauseTime_ > 0 && away > 0 && scripts)
      lua->lua()->Call("LuaAPI.Tcp.OnSocket", 60003, 0, FloatText(away));
  }
}

// ---- destroy ----

void TablaClient::OnDestroy() {
  if (refused_) return;
  // Modules go first, so that their OnRelease runs before this method releases the machine and
  // closes the connection.
  GuardStep("RemoveAllModules", [this] { RemoveAllModules(); });
  GuardStep("FSM.Release", [this] {
    // The machine is null if the root is destroyed before InitGameState first ran.
    if (fsm_) fsm_->Release();
  });
  GuardStep("TcpClient.disConnect", [] { TcpClientLink::Get().disConnect(); });
  GuardStep("GameLogUtil.CloseLogFile", [] { GameLogUtil::CloseLogFile(); });
  const std::vector<ISDKBehaviour*> wrappers = sdkBehaviourObjs_;
  for (ISDKBehaviour* wrapper : wrappers) GuardStep("SDK OnDestroy", [wrapper] { wrapper->OnDestroy(); });
}

}  // namespace tabla
