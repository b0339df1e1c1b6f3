/*
 * Alternates short waits with deliveries on the calling thread until a condition holds or a
 * steady-clock deadline passes.
 */
#include "support/web_pump.h"

namespace tabla::testing {

bool PumpUntil(engine::WebRequestService& service, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // zero limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    service.WaitForDelivery(std::chrono::milliseconds(20));
    service.Deliver();
  }
  return true;
}

bool PumpUntilDone(engine::WebRequestService& service, const engine::WebRequest& request,
                   std::chrono::milliseconds limit) {
  return PumpUntil(
      service, [&] { return request.isDone(); }, limit);
}

}  // namespace tabla::testing
