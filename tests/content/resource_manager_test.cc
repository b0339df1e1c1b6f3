// The resource manager's bundle road over bundles written by Python's zipfile, and its built-in
// resources with their debug variants.
#include "content/resources/resource_manager.h"

#include <gtest/gtest.h>

#include "content/bind_content.h"
#include "content/resources/corvana_assetbundle_config.h"
#include "core/config/core_data_types.h"
#include "core/links/ui_links.h"
#include "core/lua/lua_bindings.h"
#include "core/util/util.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "support/core_env.h"
#include "support/lua_test_util.h"
#include "support/zip_python.h"

namespace tabla {
namespace {

using Names = std::vector<std::string>;
using testing::ZipEntries;

// Stands for the UI toolkit's panel, which marks a template as a UI screen.
class FakePanel final : public engine::Component {
 public:
  // Has to match the "$type" that Prefab writes for a UI template.
  ENGINE_OBJECT_TYPE("UIPanel")
};

// The name is spliced into the JSON unescaped, so it must not contain quotes or backslashes. The
// panel sits on a child and not on the root, so a UI template is recognised only if its children
// are searched.
std::string Prefab(const std::string& name, bool ui = false) {
  if (!ui) return R"({"name": ")" + name + R"("})";
  return R"({"name": ")" + name +
         R"(", "children": [{"name": "Panel", "components": [{"$type": "UIPanel"}]}]})";
}

class RecordingTips final : public TipsManagerLink {
 public:
  void Push(const std::string& id, const std::string& content, std::function<void()>, std::function<void()>,
            const std::string&, const std::string&) override {
    // Keeps the id and the content as one string; the callbacks are dropped, so no button is ever
    // pressed.
    shown.push_back(id + ": " + content);
  }
  std::vector<std::string> shown;
};

class ResourceManagerTest : public ::testing::Test {
 protected:
  // The manager's state is static, so it is reset here and again in TearDown to keep bundles and
  // assets from passing between tests. The panel type is registered before any template that names
  // it is loaded.
  void SetUp() override {
    RegisterCoreDataTypes();
    engine::TypeRegistry::AddComponent<FakePanel>();
    ResourceManager::ResetState();
    ResourceManager::InitCallBack.Add(
        CorvanaDelegates::ObjectDelegate::BindCallable([this](const std::string& id, const ScriptValue& v) {
          // One entry for each announced load, the path and then the object's text form, such as
          // "Assets/UI/Shared.txt <TextAsset 'Shared'>".
          announced.push_back(id + " " + v.ToString());
        }));
  }
  void TearDown() override { ResourceManager::ResetState(); }

  // A bundle of this road, in the bundle folder or the streaming one.
  void WriteBundle(const std::string& name, const ZipEntries& entries, bool streaming = false) {
    const std::string file =
        streaming ? Util::GetKestroBundleStreamingPath(name) : Util::GetKestroBundleLocalPath(name);
    testing::WriteZipWithPython(file, entries);
  }
  // The map tells which bundle holds an asset, the manifest which bundles depend on which. Only
  // the map's file carries the .assetbundle suffix. Both must be written before the first load
  // that looks something up.
  void WriteMap(const std::string& map_json, const std::string& manifest_json) {
    WriteBundle(TablaConst::LocalInfoBundleName + ".assetbundle", {{"Assets/AssetBundles.json", map_json}});
    WriteBundle("AssetBundle", {{"AssetBundleManifest.manifest", manifest_json}});
  }
  std::vector<std::string> Errors() const { return env.Messages(engine::LogType::Error); }
  static Names Loaded() {
    Names names;
    for (const auto& [name, bundle] : ResourceManager::loadedAssetbundles) names.push_back(name);
    return names;
  }
  // Counts every bundle the engine has open, including those queued for unloading, which Loaded
  // leaves out.
  static size_t OpenBundles() { return engine::AssetBundle::GetAllLoadedAssetBundles().size(); }

  testing::CoreEnv env;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  std::vector<std::string> announced;
};

// Shared.txt is listed by two bundles on purpose. The bundle ghost is in the map, but no test
// writes a file for it, so it stands for a missing bundle.
const char* kMap = R"({"assetbundle": {
  "ui":    {"name": "ui", "isbase": false, "depend": ["base"], "assets": ["Assets/UI/Main.prefab", "Assets/UI/Shared.txt"]},
  "other": {"name": "other", "isbase": false, "depend": [], "assets": ["Assets/UI/Shared.txt", "Assets/Other/Note.txt"]},
  "base":  {"name": "base", "isbase": true, "depend": [], "assets": ["Assets/Base/Font.txt"]},
  "ghost": {"name": "ghost", "isbase": false, "depend": [], "assets": ["Assets/Ghost/Gone.txt"]}}})";
const char* kManifest = R"({"ui": ["base"], "other": [], "base": [], "ghost": []})";

TEST_F(ResourceManagerTest, TheMapKnowsTheFirstBundleOfEachAssetAndTheManifestTheDependencies) {
  WriteMap(kMap, kManifest);
  CorvanaAssetbundleConfig* config = CorvanaAssetbundleConfig::getInstance();
  // The order of the map's text decides: ui comes before other there, although other sorts first
  // by name.
  EXPECT_EQ(config->GetAssetBundleName("Assets/UI/Shared.txt"), "ui");
  EXPECT_EQ(config->GetAssetBundleName("Assets/Other/Note.txt"), "other");
  EXPECT_EQ(config->GetAssetBundleName("Assets/Nowhere.txt"), "");
  EXPECT_TRUE(config->HasPrefab("Assets/Base/Font.txt"));
  EXPECT_FALSE(config->HasPrefab("Assets/Nowhere.txt"));
  EXPECT_EQ(config->GetAssetsList("other"), (Names{"Assets/UI/Shared.txt", "Assets/Other/Note.txt"}));
  EXPECT_TRUE(config->GetAssetsList("nothing").empty());
  EXPECT_TRUE(config->IsBaseBundle("base"));
  EXPECT_FALSE(config->IsBaseBundle("ui"));
  // A name the map does not know counts as not base, so it gives no error and no special
  // treatment.
  EXPECT_FALSE(config->IsBaseBundle("nothing"));
  EXPECT_EQ(config->GetAllDependencies("ui"), Names{"base"});
  EXPECT_EQ(OpenBundles(), 0u) << "the map and the manifest are read and closed";

  // This config needs no map: it claims every asset, names no bundle and treats every bundle as
  // base.
  U5AssetbundleConfig u5;
  EXPECT_TRUE(u5.HasPrefab("anything"));
  EXPECT_EQ(u5.GetAssetBundleName("anything"), "");
  EXPECT_TRUE(u5.IsBaseBundle("anything"));
}

TEST_F(ResourceManagerTest, ANonBaseBundleIsUnloadedNextFrameAndItsDependencyStays) {
  WriteMap(kMap, kManifest);
  WriteBundle("ui", {{"Assets/UI/Main.prefab", Prefab("Main")}, {"Assets/UI/Shared.txt", "shared"}});
  // ui depends on base, so base has to be on disk before anything from ui is loaded.
  WriteBundle("base", {{"Assets/Base/Font.txt", "font"}});

  auto* text = dynamic_cast<engine::TextAsset*>(ResourceManager::LoadAsync("Assets/UI/Shared.txt"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "shared");
  EXPECT_EQ(Loaded(), Names{"base"}) << "the dependency stays, the bundle itself is queued";
  EXPECT_EQ(ResourceManager::unloadAssetbundles.size(), 1u);
  // The loaded base and the queued ui, which stays open until the next Update.
  EXPECT_EQ(OpenBundles(), 2u);
  EXPECT_TRUE(ResourceManager::loadedAssets.contains("Assets/Base/Font.txt")) << "a base bundle's assets";
  // Asking for one asset caches everything the bundle lists, so the template is here without
  // having been requested.
  EXPECT_TRUE(ResourceManager::loadedAssets.contains("Assets/UI/Main.prefab"));

  // Update stands for the next frame and closes the queued bundle; its cached assets remain.
  ResourceManager::Update();
  EXPECT_EQ(OpenBundles(), 1u);
  EXPECT_TRUE(ResourceManager::unloadAssetbundles.empty());

  // With the file gone, only the cache can answer the two loads below.
  std::filesystem::remove(Util::GetKestroBundleLocalPath("ui"));
  auto* first = dynamic_cast<engine::GameObject*>(ResourceManager::LoadAsync("Assets/UI/Main.prefab"));
  auto* second = dynamic_cast<engine::GameObject*>(ResourceManager::LoadAsync("Assets/UI/Main.prefab"));
  ASSERT_TRUE(first && second) << "from the cache, without the bundle";
  EXPECT_NE(first, second) << "each load of a template is a new instance";
  EXPECT_EQ(first->name(), "Main");
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(OpenBundles(), 1u);
  // One announcement per LoadAsync call, also when the answer comes from the cache. The font,
  // cached along with the dependency, is not announced.
  EXPECT_EQ(announced,
            (Names{"Assets/UI/Shared.txt <TextAsset 'Shared'>", "Assets/UI/Main.prefab <GameObject 'Main'>",
                   "Assets/UI/Main.prefab <GameObject 'Main'>"}));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ResourceManagerTest, UnknownAssetsAndMissingBundlesOpenNothing) {
  WriteMap(kMap, kManifest);
  EXPECT_EQ(ResourceManager::LoadAsync("Assets/Nowhere.txt"), nullptr);
  // The map knows this asset, but its bundle has no file, so the load fails one step later than
  // the one above.
  EXPECT_EQ(ResourceManager::LoadAsync("Assets/Ghost/Gone.txt"), nullptr);
  EXPECT_EQ(ResourceManager::LoadTexture("Assets/Ghost/Gone.txt"), nullptr);
  EXPECT_TRUE(ResourceManager::loadedAssetbundles.empty());
  EXPECT_TRUE(ResourceManager::unloadAssetbundles.empty());
  const auto errors = Errors();
  // The unknown path logs one error. The ghost asset logs two per call, one naming the bundle and
  // one for the asset, and it is asked for twice: 1 + 2 + 2 = 5.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0], "LoadAsync error: no found =Assets/Nowhere.txt");
  EXPECT_NE(errors[1].find("ghost"), std::string::npos) << errors[1];
  EXPECT_EQ(errors[2], "LoadAsync error: no found =Assets/Ghost/Gone.txt");
  // Must cope with an empty queue after the failed loads.
  ResourceManager::Update();
}

TEST_F(ResourceManagerTest, ADependencyCycleIsLoggedAndSkipped) {
  // Loading a needs b, b needs c, and c needs b again while b is still being loaded. The second
  // visit to b is the one that gets logged.
  WriteMap(R"({"assetbundle": {
    "a": {"name": "a", "isbase": false, "assets": ["Assets/A.txt"]},
    "b": {"name": "b", "isbase": true, "assets": ["Assets/B.txt"]},
    "c": {"name": "c", "isbase": true, "assets": ["Assets/C.txt"]}}})",
           R"({"a": ["b"], "b": ["c"], "c": ["b"]})");
  WriteBundle("a", {{"Assets/A.txt", "a"}});
  WriteBundle("b", {{"Assets/B.txt", "b"}});
  WriteBundle("c", {{"Assets/C.txt", "c"}});
  ASSERT_TRUE(ResourceManager::LoadAsync("Assets/A.txt"));
  // Both base bundles load despite the cycle; a is not a base bundle and is already queued for
  // unloading.
  EXPECT_EQ(Loaded(), (Names{"b", "c"}));
  EXPECT_EQ(Errors(), Names{"LoadBase error: dependency cycle at b"});
}

TEST_F(ResourceManagerTest, BundlesComeFromTheStreamingFolderWhenTheLocalOneLacksThem) {
  // Nothing is written to the local folder, so the map, the manifest and the bundle all have to be
  // found in the streaming one. The map's entry is a .txt here and a .json in WriteMap, and both
  // are read.
  WriteBundle(TablaConst::LocalInfoBundleName + ".assetbundle",
              {{"AssetBundles.txt",
                R"({"assetbundle": {"s": {"name": "s", "isbase": true, "assets": ["Assets/S.txt"]}}})"}},
              true);
  WriteBundle("AssetBundle", {{"AssetBundleManifest.manifest", "{}"}}, true);
  WriteBundle("s", {{"Assets/S.txt", "streamed"}}, true);
  auto* text = dynamic_cast<engine::TextAsset*>(ResourceManager::LoadAsync("Assets/S.txt"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "streamed");
  EXPECT_EQ(Loaded(), Names{"s"});
}

TEST_F(ResourceManagerTest, OfSeveralSubAssetsOnlyAUiTemplateIsTaken) {
  WriteMap(R"({"assetbundle": {"p": {"name": "p", "isbase": true,
              "assets": ["Assets/P/Card.png", "Assets/P/Deck.prefab", "Assets/P/Solo.txt"]}}})",
           "{}");
  // Sub-assets are matched by file name without folder and extension. Card therefore has three
  // candidates, of which the one under Assets/Q holds a panel; Deck has two and neither is a UI
  // template; Solo has one, which is taken as it is.
  WriteBundle("p", {{"Assets/P/Card.txt", "a text first"},
                    {"Assets/P/Card.prefab", Prefab("CardPlain")},
                    {"Assets/Q/Card.prefab", Prefab("CardUi", true)},
                    {"Assets/P/Deck.txt", "deck"},
                    {"Assets/P/Deck.prefab", Prefab("Deck")},
                    {"Assets/P/Solo.txt", "solo"}});
  // Loads the whole bundle, so the results for Card and Deck can be read from the cache.
  ASSERT_TRUE(ResourceManager::LoadAsync("Assets/P/Solo.txt"));
  auto& assets = ResourceManager::loadedAssets;
  // Indexing adds an empty entry when the path is absent, and the assertion below catches that as
  // well.
  auto card = std::dynamic_pointer_cast<engine::Template>(assets["Assets/P/Card.png"]);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->json()["name"], "CardUi");
  EXPECT_FALSE(assets.contains("Assets/P/Deck.prefab")) << "two sub-assets and no UI template among them";
}

TEST_F(ResourceManagerTest, TextFromABundleFileNeverFailsOutward) {
  const std::string file = (env.dir / "texts.bundle").string();
  testing::WriteZipWithPython(file, {{"Assets/Hello.txt", "hello"}});
  EXPECT_EQ(ResourceManager::LoadTextAssetBundle(file, "Hello"), "hello");
  // An asset missing from a readable bundle gives a warning, a missing bundle file gives an error,
  // and the caller gets an empty string either way.
  EXPECT_EQ(ResourceManager::LoadTextAssetBundle(file, "Absent"), "");
  EXPECT_EQ(env.Messages(engine::LogType::Warning),
            Names{"在当前assetbundle（" + file + "）找不到文本资源Absent!"});
  EXPECT_EQ(ResourceManager::LoadTextAssetBundle((env.dir / "none.bundle").string(), "Hello"), "");
  EXPECT_EQ(Errors().size(), 1u);
  // The bundle is closed again on each of these paths, also when the text was not found.
  EXPECT_EQ(OpenBundles(), 0u);
}

TEST_F(ResourceManagerTest, DebugBuildsPreferTheApplicationsVariantOfABuiltInResource) {
  // The name "De Mo" becomes the suffix "@@demo", in lower case and without the space.
  env.WriteChannel("1", "", "De Mo");
  env.WriteResource("UI/Loading.prefab", Prefab("Plain"));
  env.WriteResource("UI/Loading@@demo.prefab", Prefab("Variant"));
  env.WriteResource("UI/Tips.prefab", Prefab("Tips"));
  for (bool debug : {false, true}) {
    // Starts each pass afresh, so that nothing resolved with debug off is reused with debug on.
    ResourceManager::ResetState();
    AppConst::DebugMode = debug;
    EXPECT_EQ(ResourceManager::GetRealAssetPath("UI/Loading"), debug ? "UI/Loading@@demo" : "UI/Loading");
    EXPECT_EQ(ResourceManager::Load("UI/Loading")->name(), debug ? "Variant" : "Plain");
    // Tips has no variant, so even a debug build falls back to the plain path.
    EXPECT_EQ(ResourceManager::GetRealAssetPath("UI/Tips"), "UI/Tips");
  }
  // The flag is static and would otherwise stay on for the tests that follow.
  AppConst::DebugMode = false;
}

TEST_F(ResourceManagerTest, BuiltInTemplatesAreInstancedUnderTheirParentAtTheOrigin) {
  // Inactive, moved and scaled, so each value checked below shows that instancing overrides the
  // template.
  env.WriteResource("UI/Panel.prefab",
                    R"({"name": "Panel", "active": false, "position": [3, 4, 5], "scale": [2, 2, 2]})");
  auto* parent = engine::GameObject::Create("Parent");
  // Away from the origin, so that a local position of zero differs from a world position of zero.
  parent->transform()->set_localPosition(engine::Vector3(10, 0, 0));
  engine::GameObject* go = ResourceManager::LoadAndInstance("UI/Panel", "Named", parent);
  ASSERT_TRUE(go);
  EXPECT_EQ(go->name(), "Named");
  EXPECT_EQ(go->transform()->parent(), parent->transform());
  EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_TRUE(go->activeSelf());
  // Without a given name the instance is called after the template with "(Clone)" added.
  EXPECT_EQ(ResourceManager::LoadAndInstance("UI/Panel")->name(), "Panel(Clone)");

  EXPECT_EQ(ResourceManager::LoadAndInstance("UI/Missing"), nullptr);
  // The cast selects the overload that takes a transform. The two overloads word their errors
  // differently, with two spaces after "path =" in the first and one in the second.
  EXPECT_EQ(ResourceManager::LoadAndInstance("UI/Missing", "x", static_cast<engine::Transform*>(nullptr)),
            nullptr);
  EXPECT_EQ(Errors(), (Names{"[ResourceManager.LoadAndInstance] the game(path =  UI/Missing) is null! ",
                             "[ResourceManager.LoadAndInstance] the game(path = UI/Missing) is null! "}));
  EXPECT_EQ(ResourceManager::LoadTextAsset("UI/Missing"), "");
  EXPECT_FALSE(ResourceManager::LoadTexture2D("UI/Missing"));
}

TEST_F(ResourceManagerTest, DebugBuildsWithoutAChannelRecordShowTheVersionFileDialog) {
  // Held here as well, so that what was shown can still be read after the link is uninstalled.
  auto tips = std::make_shared<RecordingTips>();
  TipsManagerLink::Install(tips);
  AppConst::DebugMode = true;
  // No channel record has been written, and SetUp has reset the manager, so asking for the
  // instance is enough to raise the dialog.
  ResourceManager::getInstance();
  AppConst::DebugMode = false;
  TipsManagerLink::Install(nullptr);
  EXPECT_EQ(tips->shown, Names{"VFileNotFound: Version file not found"});
}

TEST_F(ResourceManagerTest, ScriptsReachTheManagerAndHearItsLoads) {
  WriteMap(kMap, kManifest);
  // Lists both assets the map gives for this bundle, which has no dependencies to load first.
  WriteBundle("other", {{"Assets/UI/Shared.txt", "s"}, {"Assets/Other/Note.txt", "note"}});
  env.WriteResource("UI/Hello.txt", "hello");
  env.WriteResource("UI/Box.prefab", Prefab("Box"));
  engine::lua::State state;
  BindCoreModules(state);
  BindContent(state);
  // Adds a Lua function to the delegate, then loads by each road. R.Update() runs after the bundle
  // load so that the queued bundle is closed before the script ends.
  state.DoString(R"(
    local R = Dravik.ResourceManager
    heard = {}
    R.InitCallBack = R.InitCallBack + CorvanaDelegates.ObjectDelegate(function(id, obj) heard[#heard + 1] = id end)
    text = R.LoadTextAsset("UI/Hello")
    box = R.LoadAndInstance("UI/Box", "Boxed", nil).name
    note = R.LoadAsync("Assets/Other/Note.txt").name
    same = R.getInstance() == R.getInstance()
    R.Update()
    missing = R.LoadAsync("Assets/Nowhere.txt")
  )");
  using testing::LuaEval;
  EXPECT_EQ(LuaEval<std::string>(state, "text"), "hello");
  EXPECT_EQ(LuaEval<std::string>(state, "box"), "Boxed");
  EXPECT_EQ(LuaEval<std::string>(state, "note"), "Note");
  EXPECT_TRUE(LuaEval<bool>(state, "same"));
  EXPECT_TRUE(LuaEval<bool>(state, "missing == nil"));
  // Only the successful bundle load is heard: neither the two built-in resources nor the failed
  // lookup is announced.
  EXPECT_EQ(LuaEval<std::string>(state, "table.concat(heard, ',')"), "Assets/Other/Note.txt");
  EXPECT_EQ(OpenBundles(), 0u);
}

}  // namespace
}  // namespace tabla
