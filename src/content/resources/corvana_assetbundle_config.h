// The bundle map of the resource manager: which self-described bundle holds each asset, which
// bundles are base bundles, and (from the engine's bundle manifest) their dependencies.
//
// The map is the text asset "AssetBundles" of the bundle "Info_Local.assetbundle"
// (TablaConst::LocalInfoBundleName); the manifest is the asset "AssetBundleManifest" of the bundle
// "AssetBundle". Both are read from the bundle folder (Util::BundleDirectory), else from the
// streaming bundle folder, as every bundle of this road is. The map text:
//
//   {"assetbundle": {"ui": {"name": "ui", "isbase": false, "depend": ["base"],
//                           "assets": ["Assets/UI/Main.prefab", ...]}, ...}}
//
// The first bundle (in the map's order) that lists an asset holds it. "depend" is carried; the
// dependencies come from the manifest. LoadConfig does nothing in a debug build without the local hot
// fix; a map or manifest that is missing or broken gives an error log and leaves that part empty.
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/asset_bundle_manifest.h"

namespace tabla {

class U4AssetBundle {
 public:
  U4AssetBundle() = default;
  U4AssetBundle(std::string name, bool isbase) : name(std::move(name)), isbase(isbase) {}
  void AddDepend(const std::string& bundle) { depend.push_back(bundle); }
  void AddAssets(const std::string& asset) { assets.push_back(asset); }

  std::string name;
  bool isbase = false;
  std::vector<std::string> depend;
  std::vector<std::string> assets;
};

class U4AssetbundleRoot {
 public:
  // In the map file's order.
  std::vector<std::pair<std::string, std::shared_ptr<U4AssetBundle>>> assetbundle;

  const U4AssetBundle* Find(const std::string& name) const;
  // Null (and *error says why) for a text that is not the map's JSON.
  static std::shared_ptr<U4AssetbundleRoot> Parse(const std::string& text, std::string* error);
};

class CorvanaAssetbundleConfig {
 public:
  virtual ~CorvanaAssetbundleConfig() = default;
  // The CorvanaU4AssetbundleConfig form, made and loaded on first use and kept.
  static CorvanaAssetbundleConfig* getInstance();
  // Forgets the kept form (tests; a process reads its map once).
  static void ResetInstance();

  virtual void LoadConfig() = 0;
  virtual std::vector<std::string> GetAllDependencies(const std::string& name) = 0;
  virtual bool HasPrefab(const std::string& prefab) = 0;
  virtual std::string GetAssetBundleName(const std::string& prefab) = 0;
  virtual std::vector<std::string> GetAssetsList(const std::string& assetbundle) = 0;
  virtual bool IsBaseBundle(const std::string& assetbundle) = 0;
};

class CorvanaU4AssetbundleConfig final : public CorvanaAssetbundleConfig {
 public:
  void LoadConfig() override;
  std::vector<std::string> GetAllDependencies(const std::string& name) override;
  bool HasPrefab(const std::string& prefab) override;
  std::string GetAssetBundleName(const std::string& prefab) override;
  std::vector<std::string> GetAssetsList(const std::string& assetbundle) override;
  bool IsBaseBundle(const std::string& assetbundle) override;

  std::shared_ptr<engine::AssetBundleManifest> mainfest;
  std::shared_ptr<U4AssetbundleRoot> assetbundles;
  std::map<std::string, std::string> assetMap;
};

// Never made by the host: no map, no dependencies, every asset present in the bundle "", no asset
// lists, every bundle a base bundle.
class U5AssetbundleConfig final : public CorvanaAssetbundleConfig {
 public:
  void LoadConfig() override {}
  std::vector<std::string> GetAllDependencies(const std::string&) override { return {}; }
  bool HasPrefab(const std::string&) override { return true; }
  std::string GetAssetBundleName(const std::string&) override { return ""; }
  std::vector<std::string> GetAssetsList(const std::string&) override { return {}; }
  bool IsBaseBundle(const std::string&) override { return true; }
};

// The file of the self-described bundle `name`: the bundle folder's when it exists, else the
// streaming bundle folder's.
std::string KestroBundleFile(const std::string& name);

}  // namespace tabla
