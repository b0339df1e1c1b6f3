// CoroutineManager: the persistent component on which the host's routines run, so that they survive
// scene loads and can be stopped all at once.
#pragma once

#include <string>

#include "core/base/singleton_component.h"
#include "engine/scene/routine.h"

namespace tabla {

class CoroutineManager final : public SingletonComponent<CoroutineManager> {
 public:
  ENGINE_OBJECT_TYPE("CoroutineManager")

  // Starts `routine` on the host object, making it on first use.
  static engine::RoutineHandle AddCoroutine(engine::Routine routine, std::string label = {});
  static void StopAllCoroutine();
};

}  // namespace tabla
