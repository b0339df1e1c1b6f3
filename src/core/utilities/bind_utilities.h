// The small utilities the scripts reach: DateUtils and SceneUtils.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindUtilities(engine::lua::State& state);

}  // namespace tabla
