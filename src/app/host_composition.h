// ComposeHost: makes one host out of the layers. It registers every layer's component and data types
// (so scenes can hold TablaClient and the rest), installs the links through which the core reaches
// the content, UI, network and platform layers, connects the core services to the root, and adds
// the other layers' script bindings to every Lua state the host makes.
// Idempotent; call it before the first scene loads.
#pragma once

namespace tabla {

void ComposeHost();

}  // namespace tabla
