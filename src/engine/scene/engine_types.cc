/*
 * Puts Heartbeat into the type registry and binds two of its members to field names, guarded by a
 * process-wide flag.
 */
#include "engine/scene/engine_types.h"

#include "engine/scene/heartbeat.h"
#include "engine/scene/type_registry.h"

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
