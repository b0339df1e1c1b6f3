// Cost of a frame: 1,000 objects with an empty Update beside a loop of 1,000 virtual calls, and
// resuming 1,000 routines that wait a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace {

class Empty : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("Empty")

 protected:
  void Update() override { benchmark::ClobberMemory(); }
};

struct Updatable {
  virtual ~Updatable() = default;
  virtual void Update() = 0;
};
struct EmptyUpdatable : Updatable {
  void Update() override { benchmark::ClobberMemory(); }
};
// A second type keeps the compiler from turning the calls into direct ones.
struct OtherUpdatable : Updatable {
  void Update() override { benchmark::ClobberMemory(); }
};

constexpr int kObjects = 1000;

void BM_Engine_frame1000(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  for (int i = 0; i < kObjects; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Engine_frame1000)->Name("BM_Engine/frame1000");

void BM_Baseline_frame1000(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> objects;
  for (int i = 0; i < kObjects; ++i) {
    if (i % 2) {
      objects.push_back(std::make_unique<EmptyUpdatable>());
    } else {
      objects.push_back(std::make_unique<OtherUpdatable>());
    }
  }
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Baseline_frame1000)->Name("BM_Baseline/frame1000");

engine::Routine WaitForever(long* resumed) {
  for (;;) {
    co_await engine::NextFrame();
    ++*resumed;
  }
}

void BM_Engine_routines1000(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  auto* host = engine::GameObject::Create("host")->AddComponent<Empty>();
  long resumed = 0;
  for (int i = 0; i < kObjects; ++i) host->StartCoroutine(WaitForever(&resumed));
  for (auto _ : state) world.routines().ResumeFrameWaits(), ++world.frame_time().frame_count;
  benchmark::DoNotOptimize(resumed);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Engine_routines1000)->Name("BM_Engine/routines1000");

}  // namespace

BENCHMARK_MAIN();
