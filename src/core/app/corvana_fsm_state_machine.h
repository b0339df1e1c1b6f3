// CorvanaFSMStateMachine: the application state machine. States are kept by id; one is current.
//
// The first Update enters the start state (OnEnter(null)) and then updates it in the same call.
// ChangeState refuses the current id and unknown ids with an error log; otherwise the current state
// becomes PreState, "FSMState change A --> B" is logged as a warning, A.OnLeave(B) runs, B becomes
// current and B.OnEnter(A) runs. Release leaves the current state with OnLeave(null).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/app/corvana_fsm_state.h"

namespace tabla {

class CorvanaFSMStateMachine {
 public:
  // False with an error log when the id is taken; `isStart` makes the state current.
  bool AddState(std::unique_ptr<CorvanaFSMState> state, bool isStart);
  CorvanaFSMState* GetStateByID(std::uint32_t id) const;
  void Update(float delta, float unscale);
  bool ChangeState(std::uint32_t id);
  void Release();

  bool IsInit() const { return is_init_; }
  CorvanaFSMState* CurState() const { return cur_state_; }
  CorvanaFSMState* PreState() const { return pre_state_; }
  const std::map<std::uint32_t, std::unique_ptr<CorvanaFSMState>>& StateMap() const { return state_map_; }

 private:
  std::map<std::uint32_t, std::unique_ptr<CorvanaFSMState>> state_map_;
  bool is_init_ = false;
  CorvanaFSMState* cur_state_ = nullptr;
  CorvanaFSMState* pre_state_ = nullptr;
};

}  // namespace tabla
