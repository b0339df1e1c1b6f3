// CorvanaFSMState: base of the application states, with an id and a name set once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tabla {

class CorvanaFSMState {
 public:
  CorvanaFSMState(std::uint32_t id, std::string name) : id_(id), name_(std::move(name)) {}
  virtual ~CorvanaFSMState() = default;
  CorvanaFSMState(const CorvanaFSMState&) = delete;
  CorvanaFSMState& operator=(const CorvanaFSMState&) = delete;

  std::uint32_t ID() const { return id_; }
  const std::string& Name() const { return name_; }

  virtual void Update(float deltaTime, float unscaleTime) = 0;
  // `pre` is null when the machine enters its start state.
  virtual void OnEnter(CorvanaFSMState* pre) = 0;
  // `next` is null when the machine is released.
  virtual void OnLeave(CorvanaFSMState* next) = 0;

 protected:
  // Expires when the state goes. Routines a state starts outlive it on the routine host; they hold
  // the token and end once it has expired.
  std::weak_ptr<void> LifeToken() const { return life_; }

 private:
  std::uint32_t id_;
  std::string name_;
  std::shared_ptr<void> life_ = std::make_shared<char>(0);
};

}  // namespace tabla
