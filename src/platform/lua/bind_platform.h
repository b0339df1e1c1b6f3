// BindPlatform: makes the platform bridge reachable by the scripts: SDKMgr, NativeUtils, SDKUtils,
// GoogleLoginUtil, Tovenkit (with Tovenkit.ImageType and Tovenkit.SaveStatus), AdjustToolKit and the
// texture class the image operations take. The Lua host calls it once per new state.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindPlatform(engine::lua::State& state);

}  // namespace tabla
