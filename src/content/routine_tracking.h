// Routines whose end the caller can see: Tracked marks a flag when the routine's frame goes (it
// ended, failed or was stopped); StartOnHost starts one on the host's routine object.
#pragma once

#include <memory>
#include <string>

#include "core/base/coroutine_manager.h"
#include "engine/scene/routine.h"

namespace tabla {

inline engine::Routine Tracked(engine::Routine inner, std::shared_ptr<bool> done) {
  struct Mark {
    std::shared_ptr<bool> done;
    ~Mark() {
      if (done) *done = true;
    }
  } mark{std::move(done)};
  co_await std::move(inner);
}

// Starts `routine` on the CoroutineManager; the flag turns true when it has ended.
inline std::shared_ptr<bool> StartOnHost(engine::Routine routine, std::string label) {
  auto done = std::make_shared<bool>(false);
  CoroutineManager::AddCoroutine(Tracked(std::move(routine), done), std::move(label));
  return done;
}

}  // namespace tabla
