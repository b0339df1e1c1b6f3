#include "engine/player/command_table.h"
#include "engine/player/platform_commands.h"
#include "engine/player/ui_commands.h"

namespace engine {

void AddEngineCommands() {
  AddUiCommands();
  AddPlatformCommands();
}

}  // namespace engine
