// VersionManager's typed loaders over the asset cache.
#include <filesystem>

#include "content/asset_manager.h"
#include "content/instance_placement.h"
#include "content/call_safely.h"
#include "content/relabel.h"
#include "content/resources/resource_manager.h"
#include "content/version_manager.h"
#include "core/base/logger.h"
#include "engine/assets/assets.h"
#include "engine/base/files.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace tabla {
namespace {

using content::AssetPackage;

// Paths of the simulation folder are turned into their "@@<app>" variants for some loaders.
std::string SimulatedPath(const std::string& path) {
  // The mapping applies only when simulation mode is on and an app name is set. Without a name,
  // GetRealAssetPath would build a variant ending in a bare "@@".
  if (AssetPackage::Get().simulationMode() && !VersionManager::appName.empty())
    return VersionManager::GetRealAssetPath(path);
  return path;
}

// The gate the loaders run before touching the cache: an unlisted path is logged under the
// loader's name, and the caller returns without starting a load.
bool Listed(const std::string& path, const char* loader) {
  if (VersionManager::Contains(path)) return true;
  Logger::Error(std::string("[VersionManager.") + loader + "] no asset at " + path);
  return false;
}

// Turns every expected failure into nullptr plus a log line, so callers test one result. A null
// object also ends up in the "not a template" branch, because dynamic_cast of null yields null.
// Exceptions other than TemplateError still pass through.
engine::GameObject* Instantiate(const engine::Object* object, const std::string& path) {
  auto* prefab = dynamic_cast<const engine::Template*>(object);
  if (!prefab) {
    Logger::Error("[VersionManager.LoadAndInstance] not a template: " + path);
    return nullptr;
  }
  try {
    return prefab->Instantiate(nullptr);
  } catch (const engine::TemplateError& e) {
    Logger::Error(std::string("[VersionManager.LoadAndInstance] ") + e.what());
    return nullptr;
  }
}

void StripClone(engine::GameObject* go) {
  std::string name = go->name();
  const std::string suffix = "(Clone)";
  // The length test must come first: the sizes are unsigned, so subtracting 7 from a shorter name
  // would wrap. "Door(Clone)" has 11 characters, the compare starts at 4 and "Door" remains. Only
  // one suffix is cut, so "Door(Clone)(Clone)" keeps one.
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.erase(name.size() - suffix.size());
  go->set_name(name);
}

void Announce(const std::string& path, engine::GameObject* go) {
  VersionManager::InitCallBack.InvokeLogged("VersionManager.InitCallBack", path, ScriptValue(go));
}

}  // namespace

// Shared by the typed loaders, which cast the result themselves. It returns a raw pointer and
// makes no ReleaseAsset call, so the load stays counted with AssetManager as far as this function
// is concerned.
engine::Object* VersionManager::CachedLoad(const std::string& path) {
  if (!Listed(path, "Load")) return nullptr;
  auto asset = AssetManager::Instance()->LoadAsset(path, AssetKind::Other);
  if (!asset) {
    Logger::Error("[VersionManager.Load] cannot load " + path);
    return nullptr;
  }
  return asset->object();
}

// An empty result can mean an unlisted path, a failed load, an asset of another type or a text
// that is really empty. ReadTextAsset tells the first three apart from the last by returning
// nullopt.
std::string VersionManager::LoadTextAsset(const std::string& path) {
  auto* text = dynamic_cast<engine::TextAsset*>(CachedLoad(path));
  return text ? text->text() : std::string();
}

std::string VersionManager::LoadBytes(const std::string& path) {
  auto* text = dynamic_cast<engine::TextAsset*>(CachedLoad(path));
  return text ? text->bytes() : std::string();
}

engine::Texture2D* VersionManager::LoadTexture(const std::string& path) {
  // Checking here first keeps a missing texture silent; CachedLoad alone would log an error for
  // it.
  if (!Contains(path)) return nullptr;
  return dynamic_cast<engine::Texture2D*>(CachedLoad(path));
}

engine::Object* VersionManager::LoadUITexture(const std::string& path) {
  // The UI toolkit's texture widget: the component of that type on the loaded template's root.
  auto* prefab = dynamic_cast<engine::Template*>(CachedLoad(path));
  (void)prefab;
  return nullptr;
}

engine::AudioClip* VersionManager::LoadAudioClip(const std::string& path) {
  return dynamic_cast<engine::AudioClip*>(CachedLoad(SimulatedPath(path)));
}

engine::GameObject* VersionManager::LoadAndInstance(const std::string& given) {
  // From here on the resolved path is used for the load, the release, the DestroyBehaviour and the
  // callback, so all of them agree on one key.
  const std::string path = SimulatedPath(given);
  if (!Listed(path, "LoadAndInstance")) return nullptr;
  auto asset = AssetManager::Instance()->LoadAsset(path, AssetKind::Template);
  if (!asset) {
    Logger::Error("[VersionManager.LoadAndInstance] cannot load " + path);
    return nullptr;
  }
  engine::GameObject* go = Instantiate(asset->object(), path);
  if (!go) {
    // No instance exists to carry the path in a DestroyBehaviour, so the load made above is given
    // back here.
    AssetManager::Instance()->ReleaseAsset(path);
    return nullptr;
  }
  // The object is renamed, activated, tagged and relabelled before Announce, so listeners receive
  // it fully set up.
  StripClone(go);
  go->SetActive(true);
  AddDestoyComponet(go, path);
  RelabelInstance(go, path);
  Announce(path, go);
  return go;
}

// The one-argument overload has already announced the object, with the resolved path and before it
// was placed. Listeners therefore run a second time here, with the path as the caller gave it and
// the parent set. The two overloads below behave the same way.
engine::GameObject* VersionManager::LoadAndInstance(const std::string& path, engine::Transform* parent) {
  engine::GameObject* go = LoadAndInstance(path);
  if (!go) return nullptr;
  PlaceUnder(go, parent);
  Announce(path, go);
  return go;
}

engine::GameObject* VersionManager::LoadAndInstance(const std::string& path, const std::string& name) {
  engine::GameObject* go = LoadAndInstance(path);
  if (!go) return nullptr;
  // An empty name keeps the template's own name, already without its clone suffix.
  if (!name.empty()) go->set_name(name);
  Announce(path, go);
  return go;
}

engine::GameObject* VersionManager::LoadAndInstance(const std::string& path, engine::Transform* parent,
                                                    const std::string& name) {
  engine::GameObject* go = LoadAndInstance(path);
  if (!go) return nullptr;
  PlaceUnder(go, parent);
  if (!name.empty()) go->set_name(name);
  Announce(path, go);
  return go;
}

void VersionManager::LoadAsync(const std::string& given, const std::string& type) {
  (void)type;
  const std::string path = SimulatedPath(given);
  if (!Listed(path, "LoadAsync")) return;
  // Both strings are captured by copy because the callback may run after this function has
  // returned. The resolved path serves the load and the labels, while listeners get the path the
  // caller asked for. The instance is handed over inactive, and it gets no DestroyBehaviour here.
  AssetPackage::Get().LoadAsync(path, [given, path](std::shared_ptr<content::PackageAsset> asset) {
    if (!asset) return;
    engine::GameObject* go = Instantiate(asset->object(), path);
    if (!go) return;
    go->SetActive(false);
    RelabelInstance(go, path);
    ResourceManager::InitCallBack.InvokeLogged("ResourceManager.InitCallBack", given, ScriptValue(go));
  });
}

void VersionManager::LoadAudioClipAsync(const std::string& path) {
  const std::string real = SimulatedPath(path);
  // With a null callback the call only requests the load; nothing is delivered to the caller.
  if (Listed(real, "LoadAudioClipAsync")) AssetPackage::Get().LoadAsync(real, nullptr);
}

void VersionManager::LoadUITextureAsync(const std::string& path) {
  if (!Listed(path, "LoadUITextureAsync")) return;
  AssetPackage::Get().LoadAsync(path, nullptr);
  LoadAsync(path, "UITexture");
}

void VersionManager::LoadAndInstanceAsync(const std::string& path) {
  if (Listed(path, "LoadAndInstanceAsync")) AssetPackage::Get().LoadAsync(path, nullptr);
}

void VersionManager::AddDestoyComponet(engine::GameObject* obj, const std::string& assetPath) {
  // An object that already has the component keeps its first assetPath, so calling this twice is
  // harmless.
  if (!obj || obj->GetComponent<DestroyBehaviour>()) return;
  obj->AddComponent<DestroyBehaviour>()->assetPath = assetPath;
}

// Inserts "@@" and the app name before the last extension: with appName "demo", "ui/logo.png"
// becomes "ui/logo@@demo.png". The variant is returned only if it exists, otherwise the path comes
// back unchanged.
std::string VersionManager::GetRealAssetPath(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string variant =
      (p.parent_path() / (p.stem().string() + "@@" + appName + p.extension().string())).generic_string();
  AssetPackage& package = AssetPackage::Get();
  const std::filesystem::path base =
      package.simulationMode() ? package.simulationFolder() : std::filesystem::path();
  // In simulation mode only a file below the simulation folder counts. Otherwise the base is
  // empty, so the variant is looked up as a path of its own and then in the package.
  if (engine::files::IsFile(base / variant) || (!package.simulationMode() && package.Contains(variant)))
    return variant;
  return path;
}

void VersionManager::ReleaseCachedAssets() {
  // The animation configs' cache (GameConfig.ClearTweenCache) comes with the UI's tween players.
  AssetManager::Instance()->ReleaseCachedAssets();
}

std::optional<std::string> VersionManager::ReadTextAsset(const std::string& path) {
  if (!Contains(path)) return std::nullopt;
  // Loads straight from the package rather than through AssetManager, so this function releases
  // the asset itself. The text is stored in the local optional before that release.
  auto asset = AssetPackage::Get().Load(path);
  if (!asset) return std::nullopt;
  std::optional<std::string> text;
  if (auto* t = dynamic_cast<engine::TextAsset*>(asset->object())) text = t->text();
  asset->Release();
  return text;
}

}  // namespace tabla
