// SceneUtils.LoadScene replaces the current scene at the end of the frame.
#include "core/utilities/scene_utils.h"

#include <gtest/gtest.h>

#include "core/utilities/bind_utilities.h"
#include "engine/lua/state.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "support/core_env.h"

namespace tabla {
namespace {

TEST(SceneUtilsTest, AScriptLoadsASceneThatReplacesTheCurrentOneAtTheFramesEnd) {
  testing::CoreEnv env;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  world.scenes().SetSource([](std::string_view name) -> std::optional<std::string> {
    if (name == "Lobby") return R"({"objects": [{"name": "LobbyRoot"}]})";
    return std::nullopt;
  });
  engine::Handle<engine::GameObject> old(engine::GameObject::Create("Old"));
  engine::lua::State state;
  BindUtilities(state);
  state.DoString("SceneUtils.LoadScene('Lobby')");
  EXPECT_TRUE(old);
  world.Step();
  EXPECT_FALSE(old);
  EXPECT_NE(engine::GameObject::Find("LobbyRoot"), nullptr);
}

}  // namespace
}  // namespace tabla
