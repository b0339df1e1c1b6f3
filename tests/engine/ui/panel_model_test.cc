// The panel rules (geometry, culling, batching, render queues, clip vectors) of a small tree with
// nested clipping panels, against an independent Python model of the same rules (ui_model.py).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/ui/dump/ui_dump.h"
#include "engine/ui/ui_fixture.h"

namespace engine::ui::testing {
namespace {

using json = nlohmann::json;

// Builds the path from the source directory set at compile time, so the test does not depend on
// the folder it is run from.
std::string Here(const std::string& file) {
  return std::string(TABLA_SOURCE_DIR) + "/tests/engine/ui/" + file;
}

// Sets the layer on the whole subtree. The camera's culling mask of 32 has only bit 5 set, so a
// node left on another layer would not be seen by it.
void SetLayer(json& node, int layer) {
  node["layer"] = layer;
  if (node.contains("children"))
    for (auto& c : node["children"]) SetLayer(c, layer);
}

void ExpectNear(const json& actual, const json& expected, const std::string& where) {
  ASSERT_EQ(actual.size(), expected.size()) << where;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].is_array()) {
      ExpectNear(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
    } else {
      double e = expected[i].get<double>(), a = actual[i].get<double>();
      EXPECT_NEAR(a, e, 1e-4 * std::max(1.0, std::fabs(e))) << where << "[" << i << "]";
    }
  }
}

class PanelModelTest : public UiFixture {};

TEST_F(PanelModelTest, DrawCallsQueuesAndClipVectorsMatchTheModel) {
  json fixture = json::parse(std::ifstream(Here("fixtures/panel_tree.json")));
  SetUpApp(fixture["screen"][0], fixture["screen"][1]);
  for (auto& [path, atlas] : fixture["atlases"].items()) {
    // Works on a copy, because the type entry is meant for the engine's asset alone and the model
    // must get the fixture unchanged.
    json asset = atlas;
    asset["$type"] = "UIAtlas";
    WriteResource(path + ".asset", asset.dump());
  }
  json tree = fixture["tree"];
  json camera = {{"name", "Camera"},
                 {"components",
                  {{{"$type", "Camera"}, {"orthographic", true}, {"orthographicSize", 1.0}, {"cullingMask", 32},
                    {"nearClipPlane", -10.0}, {"farClipPlane", 10.0}},
                   {{"$type", "UICamera"}}}}};
  // The camera goes in before SetLayer runs, so it gets the layer as well.
  tree["children"].insert(tree["children"].begin(), camera);
  SetLayer(tree, 5);
  Build(tree);
  Frames(2);
  json dump = DumpUI({.geometry = true});

  std::string model_out;
  std::string input = (dir_ / "fixture.json").string();
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Python reads it.
  std::ofstream(input) << fixture.dump();
  ASSERT_EQ(tabla::testing::RunCommand("python3 " + Here("ui_model.py") + " < " + input, &model_out), 0);
  json model = json::parse(model_out);

  const json& calls = dump["drawCalls"];
  const json& expected = model["drawCalls"];
  // The sizes must agree before the loop indexes both lists; on failure the engine's own draw
  // calls are printed.
  ASSERT_EQ(calls.size(), expected.size()) << calls.dump(1);
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string where = "draw call " + std::to_string(i);
    EXPECT_EQ(calls[i]["panel"], expected[i]["panel"]) << where;
    EXPECT_EQ(calls[i]["queue"], expected[i]["queue"]) << where;
    EXPECT_EQ(calls[i]["shader"], expected[i]["shader"]) << where;
    EXPECT_EQ(calls[i]["widgets"], expected[i]["widgets"]) << where;
    ASSERT_EQ(calls[i]["clipLevels"].size(), expected[i]["clipLevels"].size()) << where;
    for (size_t l = 0; l < expected[i]["clipLevels"].size(); ++l) {
      ExpectNear(calls[i]["clipLevels"][l]["range"], expected[i]["clipLevels"][l]["range"], where + " range");
      ExpectNear(calls[i]["clipLevels"][l]["args"], expected[i]["clipLevels"][l]["args"], where + " args");
    }
    ExpectNear(calls[i]["vertices"], expected[i]["vertices"], where + " vertices");
    ExpectNear(calls[i]["uvs"], expected[i]["uvs"], where + " uvs");
  }
  // Nodes the model does not list, such as the camera, are skipped. The count makes up for that:
  // without it, a widget absent from the dump would go unnoticed.
  int checked = 0;
  for (const json& node : dump["nodes"]) {
    auto it = model["widgets"].find(node["path"].get<std::string>());
    if (it == model["widgets"].end()) continue;
    ++checked;
    EXPECT_EQ(node["visible"], (*it)["visible"]) << node["path"];
    ExpectNear(node["screenRect"], (*it)["screenRect"], node["path"].get<std::string>());
  }
  EXPECT_EQ(checked, static_cast<int>(model["widgets"].size()));
}

}  // namespace
}  // namespace engine::ui::testing
