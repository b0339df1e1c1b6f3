// GameStateType: the ids of the application's start-up states.
#pragma once

namespace tabla {

enum class GameStateType { AppStartup = 0, AppUpdate = 1, AppRun = 2 };

}  // namespace tabla
