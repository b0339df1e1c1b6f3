// The UI toolkit's two hot paths beside plain baselines:
//  - BM_UIPanel/fill_2000: a panel of 2,000 widgets (four materials in runs) whose one widget
//    changes depth, re-sorted and re-batched; beside BM_Baseline/fill_2000, a std::stable_sort of
//    2,000 records by depth and one batching pass over them. Goal: at most 3x.
//  - BM_UICamera/hit_1000: a hit test among 1,000 colliders; beside BM_Baseline/hit_1000, a linear
//    scan of 1,000 rectangles for the deepest that holds the point. Goal: at most 2x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/panel/ui_root.h"
#include "engine/ui/ui_types.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int kWidgets = 2000;
constexpr int kColliders = 1000;

// The fixture shared by the panel and hit-test benchmarks: a UI root with a camera and an empty
// panel below it, to which each benchmark adds its own objects. The raw pointers are borrowed from
// the world.
struct Scene {
  Scene() {
    Log::SetStderrSink(false);
    Screen::Reset();
    RegisterUiToolkitTypes();
    world = std::make_unique<World>(WorldOptions{.virtual_clock = true});
    root = GameObject::Create("UIRoot");
    root->set_layer(5);
    root->AddComponent<UIRoot>();
    GameObject* cam = GameObject::Create("UICamera");
    cam->set_layer(5);
    cam->transform()->SetParent(root->transform());
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    // A bit mask: 32 is 1 << 5, matching layer 5, which every object here is given. Changing one
    // without the other would leave the objects outside the camera's mask.
    camera->cullingMask = 32;
    cam->AddComponent<UICamera>();
    panel_go = GameObject::Create("Panel");
    panel_go->set_layer(5);
    panel_go->transform()->SetParent(root->transform());
    panel = panel_go->AddComponent<UIPanel>();
    // Each atlas gets a material of its own, so a change of atlas between widgets is also a change
    // of material.
    for (int i = 0; i < 4; ++i) {
      auto atlas = std::make_shared<UIAtlas>();
      atlas->spriteMaterial = std::make_shared<Material>(Shader::Find("Unlit/Transparent Colored"));
      atlas->spriteList.push_back({"s", 0, 0, 8, 8});
      atlases.push_back(atlas);
    }
  }
  // Members are destroyed in reverse order, which would release `atlases` before the world; the
  // explicit reset ends the world first.
  ~Scene() { world.reset(); }

  std::unique_ptr<World> world;
  GameObject* root;
  GameObject* panel_go;
  UIPanel* panel;
  std::vector<std::shared_ptr<UIAtlas>> atlases;
};

void BM_UIPanel(benchmark::State& state) {
  Scene scene;
  std::vector<UISprite*> sprites;
  for (int i = 0; i < kWidgets; ++i) {
    GameObject* go = GameObject::Create("w");
    go->set_layer(5);
    go->transform()->SetParent(scene.panel_go->transform());
    auto* s = go->AddComponent<UISprite>();
    // Runs of 50 widgets share an atlas: 0-49 take atlas 0, 50-99 atlas 1, and 200-249 are back at
    // atlas 0, which makes 40 runs. With ten widgets to a depth, each run spans five depths.
    s->set_atlas(scene.atlases[static_cast<size_t>((i / 50) % 4)]);
    s->set_spriteName("s");
    s->set_depth(i / 10);
    sprites.push_back(s);
  }
  scene.world->Step();
  int flip = 0;
  for (auto _ : state) {
    // Widget 1000 starts at depth 100 with atlas 0. The first iteration moves it to depth 3, among
    // widgets 30-39 that also use atlas 0, and the next moves it back, so every iteration has a
    // real change to sort.
    sprites[1000]->set_depth((flip++ & 1) ? 100 : 3);
    scene.panel->BatchingChanged();
    scene.panel->FillAllDrawCalls();
    benchmark::DoNotOptimize(scene.panel->drawCalls().size());
  }
}
BENCHMARK(BM_UIPanel)->Name("BM_UIPanel/fill_2000");

struct Record {
  int depth;
  int material;
  int index;
};

void BM_BaselineFill(benchmark::State& state) {
  std::vector<Record> records;
  for (int i = 0; i < kWidgets; ++i) records.push_back({i / 10, (i / 50) % 4, i});
  int flip = 0;
  for (auto _ : state) {
    records[1000].depth = (flip++ & 1) ? 100 : 3;
    // Sorting a copy keeps `records` in index order, so each iteration pays for the whole sort
    // rather than meeting an already sorted list.
    std::vector<Record> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a.depth < b.depth; });
    std::vector<std::vector<int>> batches;
    // No material is -1, so the first record always opens a batch and batches.back() below is
    // valid. The 2,000 records come to 40 batches at either depth of record 1000.
    int current = -1;
    for (const Record& r : sorted) {
      if (r.material != current) {
        batches.emplace_back();
        current = r.material;
      }
      batches.back().push_back(r.index);
    }
    benchmark::DoNotOptimize(batches.size());
  }
}
BENCHMARK(BM_BaselineFill)->Name("BM_Baseline/fill_2000");

void BM_UICamera(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kColliders; ++i) {
    GameObject* go = GameObject::Create("c");
    go->set_layer(5);
    go->transform()->SetParent(scene.panel_go->transform());
    // A grid of 40 columns and 25 rows, 30 by 25 apart: collider 0 sits at (-600, -300) and
    // collider 999 at (570, 300). The 28 by 23 boxes leave gaps of 2, so neighbours do not
    // overlap.
    go->transform()->set_localPosition({static_cast<float>((i % 40) * 30 - 600), static_cast<float>((i / 40) * 25 - 300), 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {28, 23, 1};
  }
  scene.world->Step();
  UICamera::Hit hit;
  // One untimed query, so that work done only on the first one stays out of the loop.
  UICamera::Raycast({640, 360}, hit);
  float x = 0;
  for (auto _ : state) {
    // The point sweeps right in steps of 7, up to 1204, then restarts at 0, so it meets both boxes
    // and gaps.
    x = x > 1200 ? 0 : x + 7;
    UICamera::Raycast({x, 360}, hit);
    benchmark::DoNotOptimize(hit.object);
  }
}
BENCHMARK(BM_UICamera)->Name("BM_UICamera/hit_1000");

struct Box {
  float x0, y0, x1, y1;
  int depth;
};

void BM_BaselineHit(benchmark::State& state) {
  std::vector<Box> boxes;
  for (int i = 0; i < kColliders; ++i) {
    // The same grid moved by (640, 360) into the point's coordinates. Row 12 is centred on y =
    // 360, the height of the sweep: at x = 28 the point is in box 480, which spans 26 to 54.
    float cx = static_cast<float>((i % 40) * 30 - 600 + 640), cy = static_cast<float>((i / 40) * 25 - 300 + 360);
    boxes.push_back({cx - 14, cy - 11.5f, cx + 14, cy + 11.5f, i % 7});
  }
  float x = 0;
  for (auto _ : state) {
    x = x > 1200 ? 0 : x + 7;
    const Box* best = nullptr;
    // The scan has no early exit, so it costs 1,000 tests whether or not a box is hit; on equal
    // depth the later box would win.
    for (const Box& b : boxes)
      if (x >= b.x0 && x <= b.x1 && 360 >= b.y0 && 360 <= b.y1 && (!best || b.depth >= best->depth)) best = &b;
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_BaselineHit)->Name("BM_Baseline/hit_1000");

}  // namespace

BENCHMARK_MAIN();
