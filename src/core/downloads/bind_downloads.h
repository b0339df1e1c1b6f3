// WWWFileUtil as the scripts reach it.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla {

void BindDownloads(engine::lua::State& state);

}  // namespace tabla
