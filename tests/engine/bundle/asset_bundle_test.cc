/*
 * Checks how assets are found, decoded and released in a zip-based bundle, and how a manifest
 * resolves dependencies. The bundle tests write a real archive with Python, open it through
 * AssetBundle and compare the objects as "type:name" text in entry order. Decoding happens once
 * per entry and the object is shared afterwards, so lifetime is tested with weak and strong
 * pointers.
 */
#include "engine/bundle/asset_bundle.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/texture.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "engine/scene/template.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/zip_python.h"

namespace engine {
namespace {

using tabla::testing::LogCapture;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;
using tabla::testing::WriteZipWithPython;
using tabla::testing::ZipEntries;
using Names = std::vector<std::string>;

// Encodes a real image, because the entry has to decode as a texture for the lookup tests to find
// it.
std::string Png() {
  Texture2D texture(3, 2);
  auto bytes = texture.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// Reduces objects to type and name, so one comparison covers which assets were found and in what
// order.
Names NamesOf(const std::vector<std::shared_ptr<Object>>& objects) {
  Names names;
  for (const auto& o : objects) names.push_back(std::string(o->type_name()) + ":" + o->name());
  return names;
}

class AssetBundleTest : public ::testing::Test {
 protected:
  // Writes the entries to a file and opens it. EXPECT_TRUE reports a failure but does not stop the
  // test, so callers check the pointer with ASSERT_TRUE before using it. A second call in the same
  // test writes to the same path.
  std::shared_ptr<AssetBundle> Open(const ZipEntries& entries) {
    const auto file = dir_ / "b.bundle";
    WriteZipWithPython(file, entries);
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(file, &error);
    EXPECT_TRUE(bundle) << error;
    return bundle;
  }
  TempDir dir_;
};

TEST_F(AssetBundleTest, LoadsByFullPathOrShortNameWithSubAssetsInEntryOrder) {
  // The folder entry must not show up among the asset names. The prefab calls itself MainRoot
  // inside, yet the loaded object takes the name Main from its entry.
  auto bundle = Open({{"Assets/UI/", ""},
                      {"Assets/UI/Main.prefab", R"({"name": "MainRoot"})"},
                      {"Assets/UI/Main.png", Png()},
                      {"Assets/Config/Main.txt", "hello"},
                      {"Assets/Scripts_lua/Other.lua", "return 1"}});
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetAllAssetNames(), (Names{"Assets/UI/Main.prefab", "Assets/UI/Main.png",
                                               "Assets/Config/Main.txt", "Assets/Scripts_lua/Other.lua"}));
  struct Case {
    std::string name;
    Names sub_assets;
  };
  // A name matches as a full path or as the file name without folder and extension, with case
  // respected. So "Main" finds three entries in two folders, while "other", a folder path and
  // "Main.txt" find nothing.
  const std::vector<Case> cases = {
      {"Main", {"Template:Main", "Texture2D:Main", "TextAsset:Main"}},
      {"Assets/Config/Main.txt", {"TextAsset:Main"}},
      {"Other", {"TextAsset:Other"}},
      {"other", {}},
      {"Assets/UI", {}},
      {"Main.txt", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesOf(bundle->LoadAssetWithSubAssets(c.name)), c.sub_assets) << c.name;
    EXPECT_EQ(bundle->Contains(c.name), !c.sub_assets.empty()) << c.name;
  }
  EXPECT_EQ(bundle->LoadAsset("Main")->type_name(), "Template");
  // The untyped call returns the first entry of that name, the prefab; the typed calls pass over
  // it to the entry of the requested type.
  EXPECT_TRUE(bundle->LoadAsset<Texture2D>("Main"));
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Main")->text(), "hello");
  EXPECT_EQ(bundle->LoadAsset("Main"), bundle->LoadAsset("Assets/UI/Main.prefab")) << "one object per entry";
  EXPECT_EQ(NamesOf(bundle->LoadAllAssets()),
            (Names{"Template:Main", "Texture2D:Main", "TextAsset:Main", "TextAsset:Other"}));
}

TEST_F(AssetBundleTest, AnEntryThatDoesNotDecodeIsLoggedAndTheOthersStillLoad) {
  LogCapture log;
  auto bundle = Open({{"Assets/A.prefab", "{not json"}, {"Assets/A.txt", "text"}});
  ASSERT_TRUE(bundle);
  EXPECT_EQ(NamesOf(bundle->LoadAssetWithSubAssets("A")), (Names{"TextAsset:A"}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].message.find("Assets/A.prefab"), std::string::npos) << log[0].message;
  // A single load does not fall back to the text asset of the same name, unlike the list above,
  // which leaves out the broken entry.
  EXPECT_EQ(bundle->LoadAsset("A"), nullptr) << "the first entry of the name is the broken one";
  EXPECT_EQ(log.size(), 1u) << "an entry decodes once";
}

TEST_F(AssetBundleTest, FilesThatAreNoBundleGiveNullAndSayWhy) {
  WriteFile(dir_ / "text.bundle", "no zip archive here");
  WriteZipWithPython(dir_ / "whole.bundle", {{"Assets/A.txt", std::string(4000, 'a')}});
  const std::string whole = tabla::testing::ReadFile(dir_ / "whole.bundle");
  // A zip keeps its central directory at the end, so the first half of the file has lost it.
  WriteFile(dir_ / "cut.bundle", whole.substr(0, whole.size() / 2));
  for (const char* name : {"missing.bundle", "text.bundle", "cut.bundle"}) {
    std::string error;
    EXPECT_EQ(AssetBundle::LoadFromFile(dir_ / name, &error), nullptr) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST_F(AssetBundleTest, UnloadKeepsOrDropsTheLoadedObjects) {
  for (bool drop : {false, true}) {
    auto bundle = Open({{"Assets/A.txt", "a"}, {"Assets/B.txt", "b"}});
    ASSERT_TRUE(bundle);
    // The weak pointer watches A without keeping it alive, while b is a real holder. This lets one
    // pass show both what unloading releases and what it must leave alone.
    std::weak_ptr<Object> a = bundle->LoadAsset("A");
    std::shared_ptr<Object> b = bundle->LoadAsset("B");
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), std::vector<AssetBundle*>{bundle.get()});
    bundle->Unload(drop);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_EQ(bundle->LoadAsset("A"), nullptr);
    EXPECT_FALSE(bundle->Contains("A"));
    // With drop false the object outlives the unload although the test holds no strong pointer to
    // it; UnloadUnusedAssets is what then frees it.
    EXPECT_EQ(a.expired(), drop) << "drop=" << drop;
    AssetBundle::UnloadUnusedAssets();
    EXPECT_TRUE(a.expired()) << "nobody holds it";
    EXPECT_EQ(std::static_pointer_cast<TextAsset>(b)->text(), "b") << "a holder keeps its object";
  }
}

TEST(AssetBundleManifestTest, AllDependenciesAreDepthFirstOnceAndSurviveCycles) {
  std::string error;
  auto manifest = AssetBundleManifest::Parse(
      R"({"ui": ["widgets", "fonts"], "widgets": ["atlas", "fonts"], "atlas": ["base"],
          "fonts": ["base"], "base": [], "loop_a": ["loop_b"], "loop_b": ["loop_a", "base"]})",
      &error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->GetAllAssetBundles(),
            (Names{"ui", "widgets", "atlas", "fonts", "base", "loop_a", "loop_b"}));
  EXPECT_EQ(manifest->GetDirectDependencies("widgets"), (Names{"atlas", "fonts"}));
  // The walk lists a bundle before its own dependencies: widgets, then atlas, then base, then
  // fonts. The later mentions of base and fonts are skipped as already listed.
  EXPECT_EQ(manifest->GetAllDependencies("ui"), (Names{"widgets", "atlas", "base", "fonts"}));
  // loop_b leads back to loop_a, which is the starting bundle and is left out of its own result,
  // so the walk ends with base.
  EXPECT_EQ(manifest->GetAllDependencies("loop_a"), (Names{"loop_b", "base"}));
  EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
  // The root must be an object whose values are arrays of strings; the last input is cut off in
  // the middle of the JSON.
  for (const char* bad : {"[]", R"({"a": "b"})", R"({"a": [1]})", "{"}) {
    EXPECT_EQ(AssetBundleManifest::Parse(bad, &error), nullptr) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace engine
