#include "content/version_manager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "engine/storage/settings.h"

namespace tabla {
namespace {

bool IsTextAsset(const std::filesystem::path& file) {
  static constexpr std::array<const char*, 6> kOther = {".prefab", ".asset", ".png", ".jpg", ".jpeg", ".wav"};
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::none_of(kOther.begin(), kOther.end(), [&](const char* other) { return ext == other; });
}

}  // namespace

std::filesystem::path VersionManager::ContentFolder() {
  const std::filesystem::path folder = engine::Settings::Global().GetString(kContentFolderSetting, "content");
  return folder.is_absolute() ? folder : engine::Application::appFolder() / folder;
}

std::optional<std::filesystem::path> VersionManager::FileOf(const std::string& assetPath) {
  if (assetPath.empty() || assetPath.find('\0') != std::string::npos || assetPath.front() == '/')
    return std::nullopt;
  const std::filesystem::path relative(assetPath);
  if (relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  return ContentFolder() / relative;
}

engine::Routine VersionManager::Init() {
  co_return;
}

bool VersionManager::Contains(const std::string& assetPath) {
  auto file = FileOf(assetPath);
  return file && engine::files::IsFile(*file);
}

std::optional<std::string> VersionManager::LoadTextAsset(const std::string& assetPath) {
  auto file = FileOf(assetPath);
  if (!file || !IsTextAsset(*file)) return std::nullopt;
  return engine::files::TryReadBytes(*file);
}

void VersionManager::ClearDownloadData() {
  const std::filesystem::path bundles =
      std::filesystem::path(engine::Application::persistentDataPath()) / "Bundles";
  engine::files::RemoveAll(bundles);
  engine::files::CreateDirectories(bundles);
}

}  // namespace tabla
