#include <string>

#include "core/links/content_links.h"
#include "core/links/ui_links.h"
#include "core/text/multi_language_util.h"
#include "engine/scene/game_object.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/text/ui_label.h"

namespace tabla {
namespace {

std::string WithoutExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

engine::GameObject* MultiLanguageUtil::ChangeGameObjectLanuage(const std::string& path, engine::GameObject* go,
                                                               const std::string& language) {
  if (!go) return go;
  std::string asset = WithoutExtension(ResourceManagerLink::Get().GetRealAssetPath(path));
  TextMap labels = FindLableInfoByPath(asset, language);
  std::string name = FileName(asset);
  if (!labels.empty()) {
    for (auto* label : go->GetComponentsInChildren<engine::ui::UILabel>(true)) {
      std::string object_path = UIToolsLink::Get().GetGameObjectPath(label->gameObject());
      std::string first = object_path.substr(0, object_path.find('/'));
      object_path = ReplaceAll(object_path, first, name);
      auto it = labels.find(object_path);
      if (it != labels.end()) label->set_text(ReplaceAll(it->second, "\\n", "\n"));
    }
  }
  for (auto* sprite : go->GetComponentsInChildren<engine::ui::UISprite>(true))
    if (sprite->isMulitLanguage()) sprite->InitLanguageList();
  return go;
}

}  // namespace tabla
