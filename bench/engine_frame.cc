// Cost of a frame: N objects with an empty Update beside a loop of N virtual calls (N = 1,000, 10,000
// and 100,000), resuming 1,000 routines that wait a frame, and shutting a world of N roots down.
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

// A whole frame (at the default 30 fps and 0.02 s fixed step) of `count` objects.
template <int64_t count>
void BM_Engine_frame(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  for (int64_t i = 0; i < count; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
  world.Step();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Engine_frame<1000>)->Name("BM_Engine/frame_1000");
BENCHMARK(BM_Engine_frame<10000>)->Name("BM_Engine/frame_10000");
BENCHMARK(BM_Engine_frame<100000>)->Name("BM_Engine/frame_100000");

template <int64_t count>
void BM_Baseline_frame(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> objects;
  for (int64_t i = 0; i < count; ++i) {
    if (i % 2) {
      objects.push_back(std::make_unique<EmptyUpdatable>());
    } else {
      objects.push_back(std::make_unique<OtherUpdatable>());
    }
  }
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Baseline_frame<1000>)->Name("BM_Baseline/frame_1000");
BENCHMARK(BM_Baseline_frame<10000>)->Name("BM_Baseline/frame_10000");
BENCHMARK(BM_Baseline_frame<100000>)->Name("BM_Baseline/frame_100000");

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
  for (int i = 0; i < 1000; ++i) host->StartCoroutine(WaitForever(&resumed));
  for (auto _ : state) world.routines().ResumeFrameWaits(), ++world.frame_time().frame_count;
  benchmark::DoNotOptimize(resumed);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Engine_routines1000)->Name("BM_Engine/routines1000");

// Shutting down `count` root objects: the time per object stays flat as the count grows.
template <int64_t count>
void BM_Engine_shutdown(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::World world(engine::WorldOptions{.virtual_clock = true});
      for (int64_t i = 0; i < count; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
      world.Step();
      state.ResumeTiming();
      world.Shutdown();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Engine_shutdown<10000>)->Name("BM_Engine/shutdown_10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_shutdown<100000>)->Name("BM_Engine/shutdown_100000")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
