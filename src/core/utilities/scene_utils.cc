/*
 * Forwards a scene name unchanged to the engine's SceneManager and returns nothing.
 */
#include "core/utilities/scene_utils.h"

#include "engine/scene/scene_manager.h"

namespace tabla {

void SceneUtils::LoadScene(const std::string& scneneName) {
  engine::SceneManager::LoadScene(scneneName);
}

}  // namespace tabla
