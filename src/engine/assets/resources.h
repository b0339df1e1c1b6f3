// Resources: built-in resources loaded by path without extension from the app's Resources folder
// ("Data/ChannelData" finds Resources/Data/ChannelData.asset).
//
// By extension: ".prefab" is a template, ".asset" a data asset (JSON with "$type"), ".png", ".jpg" and
// ".jpeg" textures, ".wav" audio clips, anything else a text asset. Loaded assets are cached until
// UnloadUnusedAssets finds nobody else holding them. A missing resource gives null; a broken one gives
// null and an error log naming the file. Paths that climb out of the folder ("..", absolute) are refused.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/texture.h"
#include "engine/scene/template.h"

namespace engine {

class Resources {
 public:
  static std::shared_ptr<TextAsset> LoadText(std::string_view path);
  static std::shared_ptr<Template> LoadTemplate(std::string_view path);
  static std::shared_ptr<Object> LoadAsset(std::string_view path);
  template <class T>
  static std::shared_ptr<T> LoadAsset(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path));
  }
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
  static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

  static void UnloadUnusedAssets();
  static void ClearCache();

  // Parses a data asset from JSON text; null with *error set on failure.
  static std::shared_ptr<Object> ParseDataAsset(std::string_view json_text, const std::string& origin,
                                                std::string* error);

  // The file for a resource path with one of the extensions of `kind`, or empty.
  static std::filesystem::path Locate(std::string_view path, std::string_view kind);
};

}  // namespace engine
