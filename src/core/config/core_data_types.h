// Registers the core's data-asset types (ChannelData, SDKConfigData) with the type registry.
// Idempotent; the services that load these assets call it themselves.
#pragma once

namespace tabla {

void RegisterCoreDataTypes();

}  // namespace tabla
