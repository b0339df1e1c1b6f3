#include "engine/player/command_table.h"
#include "engine/player/ui_commands.h"

namespace engine {

void AddEngineCommands() {
  AddUiCommands();
}

}  // namespace engine
