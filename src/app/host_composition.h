// ComposeHost: makes one host out of the layers. It registers every layer's component and data types
// (so scenes can hold TablaClient and the rest), installs the links through which the core reaches
// the content, UI, network and platform layers, and connects the core services to the root.
// Idempotent; call it before the first scene loads.
#pragma once

namespace tabla {

void ComposeHost();

}  // namespace tabla
