// The content layer's script-facing classes on a Lua state.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindContent(engine::lua::State& state);

}  // namespace tabla
