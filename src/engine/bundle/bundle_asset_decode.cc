/*
 * Picks a decoder for a bundle entry by its lower-cased extension and names the resulting object
 * after the file's stem. An extension without a decoder gives a TextAsset holding the raw bytes,
 * so an unknown type is not an error. Decoders that fail leave their reason in *error and the
 * caller gets null.
 */
#include "engine/bundle/bundle_asset_decode.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/assets/texture.h"
#include "engine/assets/wav.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

std::string LowerExtension(std::string_view entry_path) {
  std::string ext = std::filesystem::path(entry_path).extension().string();
  // The unsigned char parameter keeps bytes above 0x7F from reaching tolower as negative values,
  // which it does not accept.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

std::string ShortAssetName(std::string_view entry_path) {
  return std::filesystem::path(entry_path).stem().string();
}

std::shared_ptr<Object> DecodeBundleAsset(std::string_view entry_path, std::string bytes,
                                          std::string* error) {
  const std::string ext = LowerExtension(entry_path);
  const std::string name = ShortAssetName(entry_path);
  std::shared_ptr<Object> object;
  if (ext == ".prefab") {
    try {
      // Template::Parse reports by throwing, so its exception is turned into the null and *error
      // that callers expect.
      object = Template::Parse(bytes, std::string(entry_path));
    } catch (const TemplateError& e) {
      *error = e.what();
      return nullptr;
    }
  } else if (ext == ".asset") {
    object = Resources::ParseDataAsset(bytes, name, error);
  } else if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
    auto texture = Texture2D::Create(2, 2);
    if (!texture->LoadImage(bytes, error)) return nullptr;
    object = texture;
  } else if (ext == ".wav") {
    object = LoadWav(bytes, error, name);
  } else if (ext == ".manifest") {
    object = AssetBundleManifest::Parse(bytes, error);
  } else {
    object = std::make_shared<TextAsset>(name, std::move(bytes));
  }
  if (object) object->set_name(name);
  return object;
}

}  // namespace engine
