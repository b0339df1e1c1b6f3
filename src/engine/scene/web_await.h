// Waiting for a web request inside a routine:
//
//   auto request = WebRequest::Get(url);
//   request->Send();
//   co_await WaitForRequest(request);
//
// The world delivers finished requests at the start of a frame, so the routine resumes in the routine
// phase of the frame in which the result arrived.
#pragma once

#include <memory>

#include "engine/scene/routine.h"
#include "engine/web/web_request.h"

namespace engine {

inline WaitUntil WaitForRequest(std::shared_ptr<WebRequest> request) {
  return WaitUntil([request = std::move(request)] { return request->isDone(); });
}

}  // namespace engine
