// A small app folder with a world for toolkit tests: settings (screen size, platform), resources
// written by the test, the toolkit's types registered, and helpers to build a template and run
// frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/resources.h"
#include "engine/render/layer_mask.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/ui_types.h"
#include "support/temp_dir.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
 protected:
  void SetUpApp(int width, int height, Platform platform = Platform::Desktop) {
    Settings::SetGlobal(Settings::FromJson(nlohmann::json{{"player", {{"screenWidth", width}, {"screenHeight", height}}}}.dump()));
    Screen::Reset();
    LayerMask::Reset();
    Application::Configure({dir_.path(), dir_ / "data", dir_ / "cache"}, platform);
    Resources::ClearCache();
    RegisterUiToolkitTypes();
    UICamera::Reset();
    world_ = std::make_unique<World>(WorldOptions{.virtual_clock = true});
  }
  void TearDown() override {
    world_.reset();
    UICamera::Reset();
    Resources::ClearCache();
    Settings::SetGlobal(Settings());
    Screen::Reset();
  }
  void WriteResource(const std::string& path, const std::string& text) {
    tabla::testing::WriteFile(dir_ / ("Resources/" + path), text);
  }
  GameObject* Build(const nlohmann::json& tree) {
    auto t = Template::FromJson(tree, "test");
    GameObject* go = t->Instantiate();
    go->set_name(tree.value("name", std::string("Root")));
    return go;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step();
  }

  tabla::testing::TempDir dir_;
  std::unique_ptr<World> world_;
};

// A UI root with a camera that sees the UI layer, for a screen of the given height.
inline nlohmann::json UiRoot(nlohmann::json children, int manual_height = 720) {
  nlohmann::json camera = {{"name", "Camera"},
                           {"layer", 5},
                           {"components",
                            {{{"$type", "Camera"}, {"orthographic", true}, {"orthographicSize", 1.0}, {"cullingMask", 32},
                              {"nearClipPlane", -10.0}, {"farClipPlane", 10.0}},
                             {{"$type", "UICamera"}}}}};
  children.insert(children.begin(), camera);
  return {{"name", "UIRoot"},
          {"layer", 5},
          {"components", {{{"$type", "UIRoot"}, {"manualHeight", manual_height}, {"manualWidth", 1280}}}},
          {"children", children}};
}

}  // namespace engine::ui::testing
