// The platform layer's part of the composition: its component types (SDKMgr, Tovenkit, the
// attribution components), the core's links (SDK wrappers, device plugin, device facade), the crash
// reporter as the sink of crash reports, the system language, the app's Java helper class and the
// microphones' record-permission gate.
#pragma once

namespace tabla {

void RegisterPlatformTypes();
void InstallPlatformLinks();

}  // namespace tabla
