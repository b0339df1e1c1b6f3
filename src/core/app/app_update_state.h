// AppUpdateState (id 1, "AppUpdate"): the hot update. Entering it replaces the channel record's Svn
// by the stored "SvnVersionKey" (default 0) for the rest of the run, listens to the network
// diagnosis results and starts UpdateManager.HotUpdateHandle, whose end moves to the run state.
// A diagnosis result with "btn" "retry" or "close" starts the hot update again; "skip" skips it.
// Leaving stops listening. An exception while entering shows the "InitFaild" dialog with "Update:".
#pragma once

#include <string>

#include "core/app/corvana_fsm_state.h"

namespace tabla {

class CorvanaFSMStateMachine;

class AppUpdateState final : public CorvanaFSMState {
 public:
  explicit AppUpdateState(CorvanaFSMStateMachine* machine);
  ~AppUpdateState() override;

  void Update(float, float) override {}
  void OnEnter(CorvanaFSMState* pre) override;
  void OnLeave(CorvanaFSMState* next) override;

  void HttpDetectionHandler(const std::string& res);
  void UpdateFinish();

 private:
  void StartHotUpdate();

  CorvanaFSMStateMachine* machine_;
  bool listening_ = false;
};

}  // namespace tabla
