// TablaClient: the root component of the first scene. It starts the host, owns the application state
// machine and the registry of game modules, starts the SDK wrappers, drives the machine every frame,
// forwards pause and resume to the wrappers and the scripts, keeps the IP country record fresh and
// shuts everything down in order.
//
// Start: the version request starts, the loading panel opens, Instance is published, then: the
// engine log is filtered to errors, 30 frames per second, the screen never sleeps; InitSDK (each
// wrapper's OnInit, 0.1 s apart) and InitGameState (the machine and its three states, then after
// 0.1 s the four modules) start on the routine host; the IP record is checked; the Android 8
// workaround starts when "fixAndroidO" > 0 and the API level > 25.
//
// Every frame: once the SDK start-up has finished (at least 0.4 s after start) and the machine
// exists, FSM.Update(delta, unscaled delta); then ResourceManager.Update (skipped for a frame in
// which the machine threw).
//
// Pause and resume: each wrapper's OnApplicationPause; a change of state logs "暂停"/"运行" with the
// real time and sends "LuaAPI.Tcp.OnSocket"(60004, 0, pause time) or (60003, 0, seconds away) while
// the Lua module and that function exist; every resume calls FBToolKit.FacebookActivateApp.
//
// Destroy, each step guarded so that one failure does not skip the others: the modules are
// released, the current state is left, the connection is closed, each wrapper's OnDestroy.
//
// One root at a time: a TablaClient created while another live one exists is refused when it awakes
// (an error naming both scene objects) and destroys itself without touching the running root's state.
//
// The registry keeps modules in the order they were added. isInitSDK is process-wide: a root made
// after an earlier one was destroyed waits a frame and starts the wrappers again. Each root walks its
// own copy of the wrapper list, so a routine of a destroyed root never walks a list another replaced.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/corvana_fsm_state_machine.h"
#include "core/base/corvana_delegates.h"
#include "core/links/platform_links.h"
#include "core/modules/i_game_module.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace tabla {

class TablaClient final : public engine::Component, public IGameModuleManager {
 public:
  ENGINE_OBJECT_TYPE("TablaClient")

  TablaClient();
  ~TablaClient() override;

  // The running root (set when it starts); null before and once it is destroyed.
  static TablaClient* Instance() { return instance_.get(); }

  static inline CorvanaDelegates::UpdateProgressDelegate updateProgress;

  // The module registry.
  bool AddModule(std::shared_ptr<IGameModule> module) override;
  void RemoveModule(const std::string& name) override;
  void RemoveAllModules() override;
  IGameModule* FindModule(const std::string& name) const override;
  using IGameModuleManager::FindModule;
  bool HasModule(const std::string& name) const override { return FindModule(name) != nullptr; }
  int ModuleCount() const override { return static_cast<int>(modules_.size()); }
  std::vector<std::shared_ptr<IGameModule>> Modules() const override { return modules_; }

  // Captions and download progress for the loading view; nothing without listeners.
  static void UpdateProgress(const std::string& info, float progress);
  static void UpdateProgress(const std::string& info, float progress, bool isDownload,
                             const std::string& sizeStr, const std::string& speedStr);
  // The fatal dialog "AError" whose buttons quit; then every routine of the routine host stops.
  // Without a dialog layer the text goes to the error log and the host quits.
  static void AbortErrorHandler(const std::string& tipsStr);
  // Quits when no dialog layer is installed (after a fatal dialog nothing can show).
  static void QuitWithoutDialogs();
  static void QuitApplication();
  void ChangeState(unsigned state);
  void OnRelease() {}

  // The engine's pause and resume notice.
  void OnApplicationPause(bool isPause) override;
  void ApplicationStateChange(bool isPause);

  CorvanaFSMStateMachine* FSM() const { return fsm_.get(); }
  engine::Component* logM() const { return logM_.get(); }
  bool mIsPause() const { return mIsPause_; }
  float mPauseTime() const { return mPauseTime_; }
  bool isInitFSM() const { return isInitFSM_; }
  const std::string& ipStr() const { return ipStr_; }
  const std::string& ipUrl() const { return ipUrl_; }
  const std::string& ipCountryCode() const { return ipCountryCode_; }
  double ipTime() const { return ipTime_; }
  static bool isInitSDK() { return isInitSDK_; }
  const std::vector<ISDKBehaviour*>& sdkBehaviourObjs() const { return sdkBehaviourObjs_; }
  // True for a second root that was refused when it awoke.
  bool refused() const { return refused_; }

  // Back to the process's start: no SDK start-up seen, no listeners (tests).
  static void ResetProcessState();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void RequestIP();
  void StartGetIPInfo();
  void AddNamedComponent(const char* type_name, engine::Handle<engine::Component>* keep);
  static engine::Routine InitSDK(engine::Handle<TablaClient> self);
  static engine::Routine InitGameState(engine::Handle<TablaClient> self);
  static engine::Routine GetIPInfo(std::string url);
  static engine::Routine BeginFix();

  std::unique_ptr<CorvanaFSMStateMachine> fsm_;
  engine::Handle<engine::Component> logM_;
  bool mIsPause_ = true;
  float mPauseTime_ = -1;
  bool isInitFSM_ = false;
  std::string ipStr_;
  std::string ipUrl_;
  std::string ipCountryCode_;
  double ipTime_ = 0;
  std::vector<std::shared_ptr<IGameModule>> modules_;
  std::vector<ISDKBehaviour*> sdkBehaviourObjs_;
  bool accepted_ = false;  // awoke as the one root
  bool refused_ = false;

  static inline engine::Handle<TablaClient> instance_;
  static inline bool isInitSDK_ = false;
};

}  // namespace tabla
