// One frame of 1,000 running tweens of the tween library beside the same 1,000 eased moves written
// straight into the transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweeners.h"

namespace {

namespace tween = engine::tween;
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60;

std::vector<engine::Transform*> Objects() {
  std::vector<engine::Transform*> out;
  for (int i = 0; i < kTweens; ++i) out.push_back(engine::GameObject::Create("o")->transform());
  return out;
}

void BM_Tween_update_1000(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  tween::Manager::Clear();
  for (engine::Transform* t : Objects())
    tween::LocalMove(t, {100, 50, 0}, 2)->SetLoops(-1, tween::LoopType::Yoyo).SetEase(tween::Ease::OutQuad);
  for (auto _ : state) tween::Manager::Update(kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
  tween::Manager::Clear();
}
BENCHMARK(BM_Tween_update_1000)->Name("BM_Tween/update_1000");

void BM_Baseline_update_1000(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  const std::vector<engine::Transform*> objects = Objects();
  const engine::Vector3 from{0, 0, 0}, to{100, 50, 0};
  double elapsed = 0;
  for (auto _ : state) {
    elapsed += kFrame;
    // The same back-and-forth as the tweens (a yoyo of 2 s runs), each object on its own clock.
    for (size_t i = 0; i < objects.size(); ++i) {
      const double run = std::fmod(elapsed + static_cast<double>(i) * 1e-6, 4.0);
      const double t = run < 2 ? run / 2 : (4 - run) / 2;
      const float e = static_cast<float>(tween::EaseValue(tween::Ease::OutQuad, t));
      objects[i]->set_localPosition(engine::Vector3::LerpUnclamped(from, to, e));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Baseline_update_1000)->Name("BM_Baseline/update_1000");

}  // namespace

BENCHMARK_MAIN();
