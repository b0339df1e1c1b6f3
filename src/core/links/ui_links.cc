#include "core/links/ui_links.h"

#include <set>

#include "core/base/logger.h"

namespace tabla {

void TipsManagerLink::Push(const std::string& id, const std::string& content, std::function<void()>,
                           std::function<void()>, const std::string&, const std::string&) {
  static std::set<std::string> logged;
  if (!logged.insert(id).second) return;
  Logger::Error("No dialog layer: the dialog \"" + id + "\" cannot be shown: " + content);
}

}  // namespace tabla
