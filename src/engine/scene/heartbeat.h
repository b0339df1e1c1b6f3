// Heartbeat: logs a line at a fixed interval of game time ("<message> <count>"). The engine's own
// component for smoke runs and demos.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {

class Heartbeat final : public Component {
 public:
  ENGINE_OBJECT_TYPE("Heartbeat")

  double interval = 1.0;
  std::string message = "heartbeat";

  int beats() const { return beats_; }

 protected:
  void Update() override;

 private:
  double elapsed_ = 0;
  int beats_ = 0;
};

}  // namespace engine
