/*
 * Logs the message with a rising number once per interval of frame time, catching up after long
 * frames.
 */
#include "engine/heartbeat.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/time.h"

namespace engine {

void Heartbeat::Update() {
  if (interval <= 0) return;
  elapsed_ += Time::deltaTime();
  while (elapsed_ + 1e-6 >= interval) {
    elapsed_ -= interval;
    Log::Info(fmt::format("{} {}", message, ++beats_));
  }
}

}  // namespace engine
