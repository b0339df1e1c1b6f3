/*
 * Forwards both calls to the singleton component; the Routine is moved, so the caller gives it up.
 */
#include "core/base/coroutine_manager.h"

namespace tabla {

engine::RoutineHandle CoroutineManager::AddCoroutine(engine::Routine routine, std::string label) {
  return Instance()->StartCoroutine(std::move(routine), std::move(label));
}

void CoroutineManager::StopAllCoroutine() {
  Instance()->StopAllCoroutines();
}

}  // namespace tabla
