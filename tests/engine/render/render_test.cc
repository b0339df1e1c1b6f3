// The render library: screen size from settings, layers, shaders and materials, own material
// instances, camera mapping, and the render phase's pre-draw hooks once per camera that sees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/layer_mask.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

// Settings, Screen and LayerMask are global state, so each test installs its own values and puts
// the defaults back afterwards; otherwise the size and layer names would leak into later tests.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::SetGlobal(Settings::FromJson(R"({"player": {"screenWidth": 800, "screenHeight": 600, "layers": {"8": "3DUI"}}})"));
    // The resets follow SetGlobal, so that the screen size and layer names come from these
    // settings and not from an earlier test.
    Screen::Reset();
    LayerMask::Reset();
    RegisterRenderTypes();
  }
  void TearDown() override {
    Settings::SetGlobal(Settings());
    Screen::Reset();
    LayerMask::Reset();
  }
};

TEST_F(RenderTest, ScreenLayersAndResize) {
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  std::vector<std::pair<int, int>> seen;
  // The listener holds a reference to the local vector, so it must be removed before the test
  // returns: Screen outlives it.
  int id = Screen::AddResizeListener([&](int w, int h) { seen.emplace_back(w, h); });
  Screen::SetResolution(800, 600);  // unchanged: no notice
  Screen::SetResolution(1024, 0);   // at least 1 pixel
  Screen::RemoveResizeListener(id);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1024, 1}}));
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("3DUI"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  // An unknown name adds no bit: 32 for layer 5 plus 256 for layer 8.
  EXPECT_EQ(LayerMask::GetMask({"UI", "3DUI", "Nope"}), (1 << 5) | (1 << 8));
}

TEST_F(RenderTest, MaterialsQueuesAndOwnInstances) {
  Shader* shader = Shader::Find("Unlit/Transparent Colored");
  ASSERT_TRUE(shader);
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  auto shared = std::make_shared<Material>(shader, "ui");
  EXPECT_EQ(shared->renderQueue(), 3000);  // -1: the shader's queue
  shared->set_renderQueue(3100);
  shared->EnableKeyword("CLIP");
  World world{WorldOptions{.virtual_clock = true}};
  GameObject* go = GameObject::Create("mesh");
  auto* r = go->AddComponent<MeshRenderer>();
  // Both slots hold the same material. Asking for material() gives the renderer its own copy for
  // slot 0 and leaves slot 1 alone.
  r->set_sharedMaterials({shared, shared});
  auto own = r->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(r->material(), own);  // made once
  // The copy takes over the queue and keywords set on the shared material so far; from then on,
  // changes to the copy do not reach the original.
  EXPECT_EQ(own->renderQueue(), 3100);
  EXPECT_TRUE(own->IsKeywordEnabled("CLIP"));
  own->set_renderQueue(3200);
  EXPECT_EQ(shared->renderQueue(), 3100);
  EXPECT_EQ(r->sharedMaterials()[1], shared);  // the others stay shared until materials()
  EXPECT_NE(r->materials()[1], shared);
}

// Records the name of each camera that is about to draw the object, in call order.
class CountingHook : public Component, public RenderObjectHook {
 public:
  ENGINE_OBJECT_TYPE("CountingHook")
  std::vector<std::string> cameras;
  void OnWillRenderObject(Camera& camera) override { cameras.push_back(camera.gameObject()->name()); }
};

TEST_F(RenderTest, CamerasMapPointsAndDrawInDepthOrder) {
  World world{WorldOptions{.virtual_clock = true}};
  auto make_camera = [](const char* name, float depth, int mask) {
    GameObject* go = GameObject::Create(name);
    auto* c = go->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 3;
    c->depth = depth;
    c->cullingMask = mask;
    return c;
  };
  // The later camera in depth is made first, so the expected order can only come from sorting by
  // depth. The third camera's mask holds just layer 8, so it must not call the hook of an object
  // on layer 5.
  Camera* late = make_camera("late", 5, 1 << 5);
  Camera* early = make_camera("early", -1, 1 << 5);
  make_camera("other", 0, 1 << 8);
  GameObject* go = GameObject::Create("seen");
  go->set_layer(5);
  go->AddComponent<MeshRenderer>();
  auto* hook = go->AddComponent<CountingHook>();
  world.Step();
  EXPECT_EQ(hook->cameras, (std::vector<std::string>{"early", "late"}));
  // Orthographic size 3 on an 800 x 600 screen: 4 units across half the width.
  Vector3 world_point = early->ScreenToWorldPoint({600, 450, 0});
  // Six units over 600 pixels make 100 pixels per unit, measured from the centre: (600 - 400) /
  // 100 = 2 and (450 - 300) / 100 = 1.5.
  EXPECT_NEAR(world_point.x, 2.0f, 1e-5f);
  EXPECT_NEAR(world_point.y, 1.5f, 1e-5f);
  Vector3 back = early->WorldToScreenPoint(world_point);
  EXPECT_NEAR(back.x, 600, 1e-3f);
  EXPECT_NEAR(back.y, 450, 1e-3f);
  // The rect is in fractions of the screen: x and width are 0.5 * 800 = 400, and the height is the
  // full 600.
  late->rect = Rect(0.5f, 0, 0.5f, 1);
  EXPECT_EQ(late->pixelRect(), Rect(400, 0, 400, 600));
}

}  // namespace
}  // namespace engine
