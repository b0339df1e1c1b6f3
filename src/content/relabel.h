// Relabels a new instance of a template in the player's language, as loaded from `path`
// (MultiLanguageUtil::ChangeGameObjectLanuage).
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace tabla {

void RelabelInstance(engine::GameObject* instance, const std::string& path);

}  // namespace tabla
