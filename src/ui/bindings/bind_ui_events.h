// The script-facing classes of the UI event registry, tween helpers, animation configs, containers
// and real-time players.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindUiEvents(engine::lua::State& state);

}  // namespace tabla
