// The platform layer's part of the composition: its component types (Tovenkit), the core's SDK
// wrapper and device plugin links, the crash-report file and the system language.
#pragma once

namespace tabla {

void RegisterPlatformTypes();
void InstallPlatformLinks();

}  // namespace tabla
