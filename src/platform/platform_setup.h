// The platform layer's part of the composition: its component types (SDKMgr, Tovenkit, the
// attribution components), the core's links (SDK wrappers, device plugin, device facade), the crash
// reporter as the sink of crash reports and the system language.
#pragma once

namespace tabla {

void RegisterPlatformTypes();
void InstallPlatformLinks();

}  // namespace tabla
