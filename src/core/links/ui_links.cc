/*
 * Fallbacks that work with no UI layer: a dialog becomes a log entry, a path comes from parent
 * links.
 */
#include "core/links/ui_links.h"

#include <set>

#include "core/base/logger.h"
#include "engine/scene/game_object.h"

namespace tabla {

void TipsManagerLink::Push(const std::string& id, const std::string& content, std::function<void()>,
                           std::function<void()>, const std::string&, const std::string&) {
  // Lives as long as the process, so a repeated id stays silent even with new content.
  static std::set<std::string> logged;
  if (!logged.insert(id).second) return;
  Logger::Error("No dialog layer: the dialog \"" + id + "\" cannot be shown: " + content);
}

std::string UIToolsLink::GetGameObjectPath(engine::GameObject* go) {
  if (!go) return {};
  std::string path = go->name();
  // Parents are prepended: c under b under a gives "a/b/c".
  for (engine::GameObject* p = go->parent_object(); p; p = p->parent_object()) path = p->name() + "/" + path;
  return path;
}

}  // namespace tabla
