/*
 * Makes an instance of a content template from its path, turning a refused path, an unreadable
 * file and a parse error alike into a log line and null.
 */
#include "scenes/scene_templates.h"

#include "content/version_manager.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"

namespace tabla {
namespace {

// The file of a content path, or nothing for a path that would leave the content folder.
std::optional<std::filesystem::path> ContentFile(const std::string& path) {
  std::filesystem::path relative(path);
  // The test for a leading slash is separate because on Windows a path such as "/x" has no drive
  // and does not count as absolute.
  if (path.empty() || path.find('\0') != std::string::npos || relative.is_absolute() || path.front() == '/')
    return std::nullopt;
  // Compares whole components: "Assets/../x" is refused, while "Assets/a..b" passes.
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  return VersionManager::ContentFolder() / relative;
}

}  // namespace

engine::GameObject* SceneTemplates::LoadAndInstance(const std::string& path) {
  // A set `load` replaces the whole lookup, path check and file read included.
  if (load) return load(path);
  auto file = ContentFile(path);
  auto text = file ? engine::files::TryReadBytes(*file) : std::nullopt;
  if (!text) {
    engine::Log::Error("LoadAndInstance: no asset " + path);
    return nullptr;
  }
  try {
    return engine::Template::Parse(*text, path)->Instantiate();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("LoadAndInstance: ") + e.what());
    return nullptr;
  }
}

}  // namespace tabla
