#include "engine/engine_types.h"

#include "engine/heartbeat.h"
#include "engine/type_registry.h"

namespace engine {

void RegisterEngineTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::AddComponent<Heartbeat>()
      .Field("interval", &Heartbeat::interval)
      .Field("message", &Heartbeat::message);
}

}  // namespace engine
