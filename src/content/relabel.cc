/*
 * Forwards a non-null instance to the language utility with the player's short language; null does
 * nothing.
 */
#include "content/relabel.h"

#include "core/text/multi_language_util.h"

namespace tabla {

void RelabelInstance(engine::GameObject* instance, const std::string& path) {
  if (!instance) return;
  MultiLanguageUtil::ChangeGameObjectLanuage(path, instance, MultiLanguageUtil::GetPlayerLanguageShort());
}

}  // namespace tabla
