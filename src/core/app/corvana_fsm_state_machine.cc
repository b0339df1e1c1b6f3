#include "core/app/corvana_fsm_state_machine.h"

#include <string>

#include "core/base/logger.h"

namespace tabla {

bool CorvanaFSMStateMachine::AddState(std::unique_ptr<CorvanaFSMState> state, bool isStart) {
  const std::uint32_t id = state->ID();
  if (state_map_.count(id)) {
    Logger::Error("FSMStateMachine:AddState Already have state id=" + std::to_string(id));
    return false;
  }
  CorvanaFSMState* added = state.get();
  state_map_.emplace(id, std::move(state));
  if (isStart) cur_state_ = added;
  return true;
}

CorvanaFSMState* CorvanaFSMStateMachine::GetStateByID(std::uint32_t id) const {
  auto it = state_map_.find(id);
  return it == state_map_.end() ? nullptr : it->second.get();
}

void CorvanaFSMStateMachine::Update(float delta, float unscale) {
  if (!is_init_) {
    is_init_ = true;
    if (cur_state_) cur_state_->OnEnter(nullptr);
  }
  if (cur_state_) cur_state_->Update(delta, unscale);
}

bool CorvanaFSMStateMachine::ChangeState(std::uint32_t id) {
  if (cur_state_ && cur_state_->ID() == id) {
    Logger::Error("FSMStateMachine:ChangeState error. the state is same CurState=" + std::to_string(id));
    return false;
  }
  CorvanaFSMState* next = GetStateByID(id);
  if (!next) {
    Logger::Error("FSMStateMachine:ChangeState error. next state is null =" + std::to_string(id));
    return false;
  }
  if (cur_state_) {
    pre_state_ = cur_state_;
    Logger::Warning("FSMState change " + pre_state_->Name() + " --> " + next->Name());
    pre_state_->OnLeave(next);
  }
  cur_state_ = next;
  cur_state_->OnEnter(pre_state_);
  return true;
}

void CorvanaFSMStateMachine::Release() {
  if (!cur_state_) return;
  CorvanaFSMState* leaving = cur_state_;
  cur_state_ = nullptr;
  leaving->OnLeave(nullptr);
}

}  // namespace tabla
