// Pumps a web request service the way the frame loop would, until a request is done or a bound
// passes.
#pragma once

#include <chrono>
#include <functional>

#include "engine/web/web_request.h"
#include "engine/web/web_request_service.h"

namespace tabla::testing {

// True once `done()` holds; false when `limit` passed first.
bool PumpUntil(engine::WebRequestService& service, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

bool PumpUntilDone(engine::WebRequestService& service, const engine::WebRequest& request,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace tabla::testing
