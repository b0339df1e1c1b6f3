/*
 * Loads assets by two roads, built-in resources by path and bundle assets through the bundle map,
 * and turns loaded templates into scene instances. LoadAsync is the entry to the bundle road: on a
 * miss AsyncLoadCoroutine opens the dependencies and the bundle, LoadABAssets fills loadedAssets,
 * and LoadAssetFinish makes the result and announces it. In a debug build without the local hot
 * fix LoadAsync takes the built-in road instead. Bundles that need not stay open move from
 * loadedAssetbundles to unloadAssetbundles, which Update empties.
 */
#include "content/resources/resource_manager.h"

#include <algorithm>
#include <filesystem>

#include "content/instance_placement.h"
#include "content/call_safely.h"
#include "content/relabel.h"
#include "content/resources/corvana_assetbundle_config.h"
#include "content/update/local_hotfix.h"
#include "core/app/tabla_client.h"
#include "core/base/coroutine_manager.h"
#include "core/base/logger.h"
#include "core/base/text_format.h"
#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/links/ui_links.h"
#include "core/text/localizable.h"
#include "engine/assets/resources.h"
#include "engine/base/files.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace tabla {
namespace {

// The name of a scene-object component that marks a template as a UI screen.
bool IsUiComponent(const std::string& type_name) {
  if (type_name == "CanvasRenderer") return true;
  const engine::TypeInfo* type = engine::TypeRegistry::Find(type_name);
  // A type the registry does not know can only be compared by exact name; a registered one also
  // counts when it derives from one of the three.
  if (!type) return type_name == "UIRect" || type_name == "UIWidget" || type_name == "UIPanel";
  return type->IsA("UIRect") || type->IsA("UIWidget") || type->IsA("UIPanel");
}

// Searches the template's JSON depth first and stops at the first UI component. The is_object test
// has to come first, because value() throws on anything that is not an object.
bool HasUiRect(const nlohmann::json& node) {
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (const auto& component : *it)
      if (component.is_object() && component.value("$type", "") != "" &&
          IsUiComponent(component.value("$type", "")))
        return true;
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& child : *it)
      if (HasUiRect(child)) return true;
  return false;
}

// In this state LoadConfig returns early and the bundle map stays empty, so LoadAsync must not
// consult it.
bool DebugWithoutHotfix() {
  return AppConst::DebugMode && !LocalHotfix::isLocalHotfix;
}

// "dir/Name.ext" -> "dir/Name@@app.ext".
std::string VariantPath(const std::string& path, const std::string& app) {
  const std::filesystem::path p(path);
  std::filesystem::path variant = p.parent_path() / (p.stem().string() + "@@" + app + p.extension().string());
  // generic_string keeps forward slashes on every platform, as resource paths use them. A path
  // without extension works too: "UI/Loading" with "demo" gives "UI/Loading@@demo".
  return variant.generic_string();
}

void StartOnRoot(engine::Routine routine) {
  if (TablaClient* root = TablaClient::Instance()) {
    root->StartCoroutine(std::move(routine), "ResourceManager.GCPrefab");
  } else {
    CoroutineManager::AddCoroutine(std::move(routine), "ResourceManager.GCPrefab");
  }
}

void UnloadUnusedAssets() {
  engine::AssetBundle::UnloadUnusedAssets();
  engine::Resources::UnloadUnusedAssets();
}

}  // namespace

ResourceManager* ResourceManager::getInstance() {
  EnsureStarted();
  static ResourceManager instance;
  return &instance;
}

void ResourceManager::EnsureStarted() {
  if (started_) return;
  // Set before StaticStart runs, so a call that comes back here during the start returns at once,
  // and a start without a channel record is not repeated.
  started_ = true;
  StaticStart();
}

void ResourceManager::StaticStart() {
  if (!AppConst::DebugMode) return;
  auto channel =
      std::dynamic_pointer_cast<ChannelData>(engine::Resources::LoadAsset(AppData::kChannelDataPath));
  if (!channel) {
    TipsManagerLink::Get().Push("VFileNotFound", std::string(Localizable::VFileNotFound),
                                &TablaClient::QuitApplication, &TablaClient::QuitApplication, "", "");
    return;
  }
  std::string name = channel->AppName;
  // "My Game" becomes "mygame". The lambda takes unsigned char because tolower is undefined for
  // negative values, which a plain char outside ASCII can have.
  std::erase(name, ' ');
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  appName = name;
}

void ResourceManager::ResetState() {
  // Unload(true) here, where OnRelease passes false to keep the objects taken out: nothing loaded
  // may survive into the next test.
  for (auto& bundle : unloadAssetbundles) bundle->Unload(true);
  for (auto& [name, bundle] : loadedAssetbundles) bundle->Unload(true);
  unloadAssetbundles.clear();
  loadedAssetbundles.clear();
  loadedAssets.clear();
  InitCallBack.Clear();
  appName.clear();
  started_ = false;
  CorvanaAssetbundleConfig::ResetInstance();
}

// Built-in resources.

std::string ResourceManager::GetRealAssetPath(const std::string& path) {
  EnsureStarted();
  if (!AppConst::DebugMode) return path;
  const std::string variant = VariantPath(path, appName);
  // A plain file on disk is tried first, then the variant as each kind of built-in resource. With
  // the app "demo", "UI/Loading" gives "UI/Loading@@demo" if that exists in any of these forms,
  // else the path as it came.
  if (engine::files::IsFile(variant)) return variant;
  const std::string kinds[] = {"template", "asset", "texture", "audio", "text"};
  for (const auto& kind : kinds)
    if (!engine::Resources::Locate(variant, kind).empty()) return variant;
  return path;
}

std::shared_ptr<engine::Object> ResourceManager::ResourcesLoad(const std::string& path) {
  // The order of the attempts decides which resource wins when several kinds share a path: a
  // template hides the others, and a text is found only when nothing else is there. The typed
  // loaders below cast this one result, so they give null or empty for a path won by another kind.
  const std::string real = GetRealAssetPath(path);
  if (auto t = engine::Resources::LoadTemplate(real)) return t;
  if (auto a = engine::Resources::LoadAsset(real)) return a;
  if (auto t = engine::Resources::LoadTexture(real)) return t;
  if (auto a = engine::Resources::LoadAudioClip(real)) return a;
  return engine::Resources::LoadText(real);
}

std::shared_ptr<engine::Template> ResourceManager::Load(const std::string& path) {
  return std::dynamic_pointer_cast<engine::Template>(ResourcesLoad(path));
}

std::string ResourceManager::LoadTextAsset(const std::string& path) {
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(ResourcesLoad(path));
  return text ? text->text() : std::string();
}

std::optional<std::vector<uint8_t>> ResourceManager::LoadTexture2D(const std::string& path) {
  auto texture = std::dynamic_pointer_cast<engine::Texture2D>(ResourcesLoad(path));
  if (!texture) return std::nullopt;
  return texture->EncodeToJPG(100);
}

engine::GameObject* ResourceManager::LoadAndInstance(const std::string& path) {
  auto prefab = Load(path);
  if (!prefab) {
    Logger::Error(FormatText("[ResourceManager.LoadAndInstance] the game(path =  {0}) is null! ", {path}));
    return nullptr;
  }
  // The empty name leaves the instance with the name Instantiate gave it.
  engine::GameObject* go = InstanceGameObject(prefab.get(), "", nullptr);
  RelabelInstance(go, path);
  return go;
}

engine::GameObject* ResourceManager::LoadAndInstance(const std::string& path, const std::string& name,
                                                     engine::Transform* parent) {
  auto prefab = Load(path);
  if (!prefab) {
    Logger::Error(FormatText("[ResourceManager.LoadAndInstance] the game(path = {0}) is null! ", {path}));
    return nullptr;
  }
  engine::GameObject* go = InstanceGameObject(prefab.get(), name, parent);
  RelabelInstance(go, path);
  return go;
}

engine::GameObject* ResourceManager::LoadAndInstance(const std::string& path, const std::string& name,
                                                     engine::GameObject* parent) {
  return LoadAndInstance(path, name, parent ? parent->transform() : nullptr);
}

engine::GameObject* ResourceManager::InstanceGameObject(const engine::Template* prefab,
                                                        const std::string& name, engine::Transform* parent) {
  if (!prefab) return nullptr;
  engine::GameObject* go = nullptr;
  // Only a TemplateError is turned into a log and null; any other exception passes to the caller.
  try {
    go = prefab->Instantiate(nullptr);
  } catch (const engine::TemplateError& e) {
    Logger::Error(std::string("[ResourceManager.InstanceGameObject] ") + e.what());
  }
  if (!go) return nullptr;
  if (!name.empty()) go->set_name(name);
  PlaceUnder(go, parent);
  // Comes after naming and placing, so a template saved inactive becomes active only with its
  // final name and parent.
  go->SetActive(true);
  return go;
}

engine::AudioClip* ResourceManager::LoadAudio(const std::string& path, bool isAB) {
  // Either way the load ends in LoadAssetFinish and is announced, even if the result is no audio
  // clip and the cast gives null.
  engine::Object* result = isAB ? LoadAsync(path) : LoadAssetFinish(path, ResourcesLoad(path));
  return dynamic_cast<engine::AudioClip*>(result);
}

// Bundles.

engine::Object* ResourceManager::LoadAsync(const std::string& name, const std::string& typeStr) {
  (void)typeStr;
  EnsureStarted();
  if (DebugWithoutHotfix()) return LoadAssetFinish(name, ResourcesLoad(name));
  if (!loadedAssets.contains(name)) {
    CorvanaAssetbundleConfig* config = CorvanaAssetbundleConfig::getInstance();
    // The return value is not needed, since the second lookup decides: it misses both when the
    // bundle did not open and when it opened without yielding this asset. An asset the map does
    // not list opens nothing and goes straight to the error.
    if (config->HasPrefab(name)) AsyncLoadCoroutine(config->GetAssetBundleName(name));
  }
  auto it = loadedAssets.find(name);
  if (it == loadedAssets.end()) {
    Logger::Error("LoadAsync error: no found =" + name);
    return nullptr;
  }
  return LoadAssetFinish(name, it->second);
}

std::shared_ptr<engine::AssetBundle> ResourceManager::OpenBundle(const std::string& bundle) {
  if (bundle.empty()) {
    Logger::Error("[ResourceManager] no bundle name");
    return nullptr;
  }
  std::string error;
  auto loaded = engine::AssetBundle::LoadFromFile(KestroBundleFile(bundle), &error);
  if (!loaded) Logger::Error("[ResourceManager] " + error);
  return loaded;
}

bool ResourceManager::AsyncLoadCoroutine(const std::string& bundle) {
  // Despite the name, the whole load runs before this method returns. An open bundle has already
  // had its assets taken out, so there is nothing left to do.
  if (loadedAssetbundles.contains(bundle)) return true;
  CorvanaAssetbundleConfig* config = CorvanaAssetbundleConfig::getInstance();
  const std::vector<std::string> deps = config->GetAllDependencies(bundle);
  for (const auto& dep : deps) LoadBase(dep);
  auto loaded = OpenBundle(bundle);
  if (!loaded) {
    for (const auto& dep : deps) UnloadBase(dep);
    return false;
  }
  loadedAssetbundles[bundle] = loaded;
  // The exception is held back until the bundle is queued. Otherwise a bundle that is not base
  // would stay in loadedAssetbundles, and later calls would return true at the top without its
  // assets.
  std::exception_ptr failure;
  try {
    LoadABAssets(bundle, *loaded);
  } catch (...) {
    failure = std::current_exception();
  }
  // For "ui", not a base bundle, depending on "base": "base" is opened first and stays in
  // loadedAssetbundles, while "ui" moves to the queue and is closed by the next Update. It stays
  // open until then, and a later request for an asset not yet taken out opens it again.
  if (!config->IsBaseBundle(bundle)) {
    loadedAssetbundles.erase(bundle);
    unloadAssetbundles.push_back(loaded);
  }
  for (const auto& dep : deps) UnloadBase(dep);
  if (failure) std::rethrow_exception(failure);
  return true;
}

void ResourceManager::LoadBase(const std::string& bundle) {
  std::set<std::string> visiting;
  LoadBase(bundle, visiting);
}

// `visiting` holds the bundles entered during one walk from the top. If a needs b and b needs a,
// the walk enters a, then b, then meets a again, logs the cycle and returns; b is then opened, and
// a after it. A dependency shared by two bundles is no cycle, because once open it is caught by
// the first test.
void ResourceManager::LoadBase(const std::string& bundle, std::set<std::string>& visiting) {
  if (loadedAssetbundles.contains(bundle)) return;
  if (!visiting.insert(bundle).second) {
    Logger::Error("LoadBase error: dependency cycle at " + bundle);
    return;
  }
  for (const auto& dep : CorvanaAssetbundleConfig::getInstance()->GetAllDependencies(bundle))
    LoadBase(dep, visiting);
  if (loadedAssetbundles.contains(bundle)) return;
  auto loaded = OpenBundle(bundle);
  if (!loaded) return;
  loaded->LoadAllAssets();
  LoadABAssets(bundle, *loaded);
  // Registered only after its assets are out, so an exception above leaves it unregistered.
  // IsBaseBundle is not asked, since dependencies stay open whatever their kind.
  loadedAssetbundles[bundle] = loaded;
}

// Closes nothing. It only reports a dependency that is not open, for example one whose file could
// not be loaded; such a dependency does not stop the load of the bundle that needs it.
void ResourceManager::UnloadBase(const std::string& bundle) {
  if (!loadedAssetbundles.contains(bundle)) Logger::Error("UnloadBase error:" + bundle + " not found.");
}

void ResourceManager::LoadABAssets(const std::string& bundle, engine::AssetBundle& loaded) {
  for (const auto& path : CorvanaAssetbundleConfig::getInstance()->GetAssetsList(bundle)) {
    // An asset already taken out keeps its object, so pointers handed out earlier stay the ones in
    // use.
    if (loadedAssets.contains(path)) continue;
    // Inside the bundle the asset is asked for by its bare name, "Main" for
    // "Assets/UI/Main.prefab", while loadedAssets is keyed by the full path.
    const std::string name = std::filesystem::path(path).stem().string();
    std::vector<std::shared_ptr<engine::Object>> subs = loaded.LoadAssetWithSubAssets(name);
    std::shared_ptr<engine::Object> found;
    // No sub-assets means a plain load, and a single one is taken as it is. Among several, the
    // first template with a UI component wins; if none has one, nothing is stored and LoadAsync
    // reports the path as not found.
    if (subs.empty()) {
      found = loaded.LoadAsset(name);
    } else if (subs.size() == 1) {
      found = subs.front();
    } else {
      for (const auto& sub : subs) {
        auto prefab = std::dynamic_pointer_cast<engine::Template>(sub);
        if (prefab && HasUiRect(prefab->json())) {
          found = sub;
          break;
        }
      }
    }
    if (found) loadedAssets[path] = std::move(found);
  }
}

engine::Object* ResourceManager::LoadAssetFinish(const std::string& path,
                                                 const std::shared_ptr<engine::Object>& object) {
  engine::Object* result = object.get();
  if (auto* prefab = dynamic_cast<engine::Template*>(object.get())) {
    engine::GameObject* go = InstanceGameObject(prefab, prefab->name(), nullptr);
    RelabelInstance(go, path);
    result = go;
  }
  // Runs last, so listeners get the finished, relabelled instance rather than the template. It is
  // called for a null result as well, as when a built-in path has nothing behind it.
  InitCallBack.InvokeLogged("ResourceManager.InitCallBack", path, ScriptValue(result));
  return result;
}

engine::GameObject* ResourceManager::LoadAndInstanceInBundle(const std::string& path) {
  return dynamic_cast<engine::GameObject*>(LoadAsync(path));
}

engine::GameObject* ResourceManager::LoadAndInstanceInBundle(const std::string& path,
                                                             const std::string& name) {
  engine::GameObject* go = LoadAndInstanceInBundle(path);
  // An empty name is applied as well, whereas the overload with a parent keeps the template's name
  // in that case.
  if (go) go->set_name(name);
  return go;
}

engine::GameObject* ResourceManager::LoadAndInstanceInBundle(const std::string& path, const std::string& name,
                                                             engine::Transform* parent) {
  engine::GameObject* go = LoadAndInstanceInBundle(path);
  if (!go) return nullptr;
  if (!name.empty()) go->set_name(name);
  // InitCallBack has already run inside LoadAsync, so its listeners saw the instance before this
  // name and parent were applied.
  PlaceUnder(go, parent);
  go->SetActive(true);
  return go;
}

engine::Texture2D* ResourceManager::LoadTexture(const std::string& path) {
  return dynamic_cast<engine::Texture2D*>(LoadAsync(path));
}

std::string ResourceManager::LoadTextAssetBundle(const std::string& filePath,
                                                 const std::string& textassetName) {
  // Declared outside the try block so that the bundle is unloaded after a failure too. It is
  // opened from a file path, not a bundle name, and never enters loadedAssetbundles.
  std::shared_ptr<engine::AssetBundle> bundle;
  std::string text;
  try {
    std::string error;
    bundle = engine::AssetBundle::LoadFromFile(filePath, &error);
    if (!bundle) throw std::runtime_error(error);
    if (auto asset = bundle->LoadAsset<engine::TextAsset>(textassetName)) {
      // Copied into a string of its own, because Unload(true) below takes the asset away with the
      // bundle.
      text = asset->text();
    } else {
      Logger::Warning(FormatText("在当前assetbundle（{0}）找不到文本资源{1}!", {filePath, textassetName}));
    }
  } catch (const std::exception& e) {
    Logger::Error(e.what());
    text.clear();
  }
  if (bundle) bundle->Unload(true);
  return text;
}

// Unloading.

void ResourceManager::UnloadAssetbundles() {
  if (unloadAssetbundles.empty()) return;
  for (auto& bundle : unloadAssetbundles) bundle->Unload(false);
  unloadAssetbundles.clear();
}

void ResourceManager::OnRelease() {
  UnloadAssetbundles();
  // Dropping the cache makes the next request for an asset open its bundle again. The bundle map
  // itself is kept, unlike in ResetState.
  loadedAssets = {};
  for (auto& [name, bundle] : loadedAssetbundles) bundle->Unload(false);
  loadedAssetbundles = {};
}

engine::Routine ResourceManager::GCRoutine() {
  co_await engine::WaitForEndOfFrame();
  UnloadUnusedAssets();
}

// The name is taken by value because the routine outlives the call: a reference would dangle
// during the two-second wait.
engine::Routine ResourceManager::GCRoutine(std::string name) {
  co_await engine::WaitForSeconds(2);
  // Must come before the unload, as the cache's shared pointer would otherwise keep the asset
  // alive.
  loadedAssets.erase(name);
  UnloadUnusedAssets();
}

void ResourceManager::GCPrefab() {
  StartOnRoot(GCRoutine());
}

void ResourceManager::GCPrefab(const std::string& name) {
  StartOnRoot(GCRoutine(name));
}

}  // namespace tabla
