// The script-facing classes of the engine and its UI toolkit: scene objects and transforms (the
// members the UI scripts use), the math records, and every toolkit class the UI Parts name, with
// their added members, enumerations (nested as the classes hold them, crossing as integers) and
// callback types.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindToolkit(engine::lua::State& state);

}  // namespace tabla
