/*
 * Reads the bundle map and the engine's dependency manifest out of two bundles and answers lookups
 * from them. getInstance makes the object and runs LoadConfig, which fills mainfest, assetbundles
 * and assetMap; the queries only read these, and give an empty or false answer when their part is
 * missing. Both bundles are located through KestroBundleFile, which the resource manager uses for
 * the bundles it opens too.
 */
#include "content/resources/corvana_assetbundle_config.h"

#include <nlohmann/json.hpp>

#include "content/update/local_hotfix.h"
#include "core/base/logger.h"
#include "core/config/app_const.h"
#include "core/config/tabla_const.h"
#include "core/util/util.h"
#include "engine/assets/assets.h"
#include "engine/base/files.h"
#include "engine/bundle/asset_bundle.h"

namespace tabla {
namespace {

// getInstance and ResetInstance share this one pointer; it is returned by reference so that either
// can replace what it holds.
std::unique_ptr<CorvanaAssetbundleConfig>& Kept() {
  static std::unique_ptr<CorvanaAssetbundleConfig> config;
  return config;
}

std::vector<std::string> Texts(const nlohmann::ordered_json& value, const char* key) {
  std::vector<std::string> out;
  auto it = value.find(key);
  if (it == value.end()) return out;
  // A missing key is an empty list, but a wrong type throws here or in get; Parse catches it and
  // rejects the whole map.
  if (!it->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
  for (const auto& item : *it) out.push_back(item.get<std::string>());
  return out;
}

// Opens a bundle of this road, takes one asset out of it and unloads it keeping that asset.
template <class T>
std::shared_ptr<T> ReadOneAsset(const std::string& bundle_name, const std::string& asset) {
  const std::string file = KestroBundleFile(bundle_name);
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromFile(file, &error);
  if (!bundle) {
    Logger::Error("[CorvanaU4AssetbundleConfig.LoadConfig] " + error);
    return nullptr;
  }
  auto object = bundle->LoadAsset<T>(asset);
  // Comes before the null check, so the bundle is closed whether or not the asset was found.
  bundle->Unload(false);
  if (!object) Logger::Error("[CorvanaU4AssetbundleConfig.LoadConfig] no " + asset + " in " + file);
  return object;
}

}  // namespace

std::string KestroBundleFile(const std::string& name) {
  const std::string local = Util::GetKestroBundleLocalPath(name);
  if (engine::files::IsFile(local)) return local;
  // Returned without a test; a bundle found in neither folder shows up as the error of
  // LoadFromFile.
  return Util::GetKestroBundleStreamingPath(name);
}

const U4AssetBundle* U4AssetbundleRoot::Find(const std::string& name) const {
  // Compares the map's key, not the bundle's name field, which the map may set to something else.
  for (const auto& [key, bundle] : assetbundle)
    if (key == name) return bundle.get();
  return nullptr;
}

std::shared_ptr<U4AssetbundleRoot> U4AssetbundleRoot::Parse(const std::string& text, std::string* error) {
  try {
    // ordered_json keeps the file's key order. A sorting parser would put "base" before "ui" and
    // so change which of them holds an asset that both list.
    auto json = nlohmann::ordered_json::parse(text);
    auto root = std::make_shared<U4AssetbundleRoot>();
    const auto& bundles = json.at("assetbundle");
    if (!bundles.is_object()) throw std::runtime_error("\"assetbundle\" is not an object");
    for (const auto& [key, entry] : bundles.items()) {
      auto bundle = std::make_shared<U4AssetBundle>(entry.value("name", key), entry.value("isbase", false));
      for (auto& dep : Texts(entry, "depend")) bundle->AddDepend(dep);
      for (auto& asset : Texts(entry, "assets")) bundle->AddAssets(asset);
      root->assetbundle.emplace_back(key, std::move(bundle));
    }
    return root;
  } catch (const std::exception& e) {
    *error = e.what();
    return nullptr;
  }
}

CorvanaAssetbundleConfig* CorvanaAssetbundleConfig::getInstance() {
  auto& kept = Kept();
  if (!kept) {
    kept = std::make_unique<CorvanaU4AssetbundleConfig>();
    // The object is stored before it loads, so a failed load is not tried again until
    // ResetInstance.
    kept->LoadConfig();
  }
  return kept.get();
}

void CorvanaAssetbundleConfig::ResetInstance() {
  Kept().reset();
}

void CorvanaU4AssetbundleConfig::LoadConfig() {
  if (AppConst::DebugMode && !LocalHotfix::isLocalHotfix) return;
  auto map_text =
      ReadOneAsset<engine::TextAsset>(TablaConst::LocalInfoBundleName + ".assetbundle", "AssetBundles");
  // Read before the map text is checked, so dependencies still work when the map is missing.
  mainfest = ReadOneAsset<engine::AssetBundleManifest>("AssetBundle", "AssetBundleManifest");
  if (!map_text) return;
  std::string error;
  assetbundles = U4AssetbundleRoot::Parse(map_text->text(), &error);
  if (!assetbundles) {
    Logger::Error("[CorvanaU4AssetbundleConfig.LoadConfig] AssetBundles: " + error);
    return;
  }
  // emplace leaves an existing entry alone, which is what makes the first bundle listing an asset
  // its holder.
  for (const auto& [key, bundle] : assetbundles->assetbundle)
    for (const auto& asset : bundle->assets) assetMap.emplace(asset, key);
}

std::vector<std::string> CorvanaU4AssetbundleConfig::GetAllDependencies(const std::string& name) {
  return mainfest ? mainfest->GetAllDependencies(name) : std::vector<std::string>{};
}

bool CorvanaU4AssetbundleConfig::HasPrefab(const std::string& prefab) {
  return assetMap.contains(prefab);
}

std::string CorvanaU4AssetbundleConfig::GetAssetBundleName(const std::string& prefab) {
  auto it = assetMap.find(prefab);
  return it == assetMap.end() ? std::string() : it->second;
}

std::vector<std::string> CorvanaU4AssetbundleConfig::GetAssetsList(const std::string& assetbundle) {
  const U4AssetBundle* bundle = assetbundles ? assetbundles->Find(assetbundle) : nullptr;
  return bundle ? bundle->assets : std::vector<std::string>{};
}

bool CorvanaU4AssetbundleConfig::IsBaseBundle(const std::string& assetbundle) {
  const U4AssetBundle* bundle = assetbundles ? assetbundles->Find(assetbundle) : nullptr;
  // An unknown bundle counts as not base, so the resource manager queues it for unloading.
  return bundle && bundle->isbase;
}

}  // namespace tabla
