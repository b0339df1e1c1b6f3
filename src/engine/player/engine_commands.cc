/*
 * Registers the commands of the UI, the simulated platform and scenes in the player's table. The
 * scene verb is handled here and answers with one JSON line on success and on failure alike.
 */
#include "engine/player/command_table.h"
#include "engine/player/platform_commands.h"
#include "engine/player/ui_commands.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_dump.h"

namespace engine {
namespace {

// scene dump PATH: the active object's subtree (SceneDump), or {"error": ...}.
void SceneCommand(AppPlayer&, const std::string& args) {
  const std::string verb = "dump ";
  // The size test rejects "dump " with no path; "dump A/B" looks up "A/B".
  if (args.rfind(verb, 0) != 0 || args.size() == verb.size()) {
    PlayerCommands::Answer({{"error", "usage: scene dump PATH"}});
    return;
  }
  std::string path = args.substr(verb.size());
  GameObject* object = GameObject::Find(path);
  if (!object) {
    PlayerCommands::Answer({{"error", "no active object '" + path + "'"}});
    return;
  }
  PlayerCommands::Answer(SceneDump::Dump(*object));
}

}  // namespace

void AddEngineCommands() {
  AddUiCommands();
  AddPlatformCommands();
  PlayerCommands::Add("scene", &SceneCommand);
}

}  // namespace engine
