// The log files' script-facing classes, ADLocalLog and GameLogUtil, and the component type the
// root adds by name.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void RegisterLogTypes();
void BindLogs(engine::lua::State& state);

}  // namespace tabla
