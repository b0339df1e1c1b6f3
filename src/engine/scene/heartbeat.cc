/*
 * Turns accumulated frame time into one numbered log line per full interval.
 */
#include "engine/scene/heartbeat.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace engine {

void Heartbeat::Update() {
  // With a zero interval the loop below could spin forever.
  if (interval <= 0) return;
  elapsed_ += Time::deltaTime();
  while (elapsed_ + 1e-6 >= interval) {
    elapsed_ -= interval;
    Log::Info(fmt::format("{} {}", message, ++beats_));
  }
}

}  // namespace engine
