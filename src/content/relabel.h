// Relabels a new instance of a template in the player's language, as loaded from `path`. The labels
// and sprites belong to the UI toolkit; until its relabelling (MultiLanguageUtil's
// ChangeGameObjectLanuage) is part of the host this leaves the instance as it is.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace tabla {

void RelabelInstance(engine::GameObject* instance, const std::string& path);

}  // namespace tabla
