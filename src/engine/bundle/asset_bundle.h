// AssetBundle: a zip container whose entries are assets named by their full project paths
// ("Assets/UI/Prefabs/Loading.prefab"). Entries are read on first load and decoded by extension:
// ".prefab" a template, ".asset" a data asset, ".png" ".jpg" ".jpeg" a texture, ".wav" an audio clip,
// ".manifest" an AssetBundleManifest, anything else a text asset (its bytes). An asset's name is its
// file name without the extension.
//
// Loads by name take a full entry path or a short name (the file name without extension, exact
// case). Entries sharing a short name are the sub-assets of that name, in entry order: LoadAsset gives
// the first (of the asked type), LoadAssetWithSubAssets all of them. Each entry decodes once; later
// loads give the same object. An entry that does not decode gives null and an error log naming the
// bundle and the entry; the other entries still load.
//
// Unload(false) closes the file and hands the loaded objects to the engine, which keeps them until
// UnloadUnusedAssets finds nobody else holding them; Unload(true) closes the file and lets them go at
// once. After Unload every load gives null.
//
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class AssetBundle final : public Object {
 public:
  ENGINE_OBJECT_TYPE("AssetBundle")

  // Null (and *error says why) when the file is missing or no zip archive.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file,
                                                   std::string* error = nullptr);
  // Every bundle that is open now, in the order they were opened.
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  // Releases the objects of unloaded bundles that nobody else holds.
  static void UnloadUnusedAssets();

  ~AssetBundle() override;

  const std::filesystem::path& file() const { return file_; }
  bool loaded() const { return archive_ != nullptr; }

  bool Contains(std::string_view name) const;
  // Full entry paths in entry order (folders left out).
  std::vector<std::string> GetAllAssetNames() const;

  std::shared_ptr<Object> LoadAsset(std::string_view name);
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view name) {
    for (auto& object : LoadAssetWithSubAssets(name))
      if (auto typed = std::dynamic_pointer_cast<T>(object)) return typed;
    return nullptr;
  }
  // The decoded objects of every entry with that name; entries that fail to decode are left out.
  std::vector<std::shared_ptr<Object>> LoadAssetWithSubAssets(std::string_view name);
  std::vector<std::shared_ptr<Object>> LoadAllAssets();

  void Unload(bool unloadAllLoadedObjects);

  struct Archive;  // the open zip file

 private:
  struct Entry {
    std::string path;
    std::string short_name;
    unsigned long long index = 0;
    std::shared_ptr<Object> object;
    bool decoded = false;
  };

  AssetBundle(std::filesystem::path file, std::unique_ptr<Archive> archive, std::vector<Entry> entries);
  bool Matches(const Entry& entry, std::string_view name) const;
  std::shared_ptr<Object> Decode(Entry& entry);

  std::filesystem::path file_;
  std::unique_ptr<Archive> archive_;
  std::vector<Entry> entries_;
};

}  // namespace engine
