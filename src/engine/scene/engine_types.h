// Registers the engine's own component and asset types with the type registry. Idempotent; the world
// calls it when it is made.
#pragma once

namespace engine {
void RegisterEngineTypes();
}
