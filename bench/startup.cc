// The host's start and its run-state frame, on the demo app under the virtual clock.
//
// BM_Startup/<road>: the whole start as a user sees it, on the default platform (streaming assets
// read through file:// web requests): composing the host, making the player (settings, folders,
// preferences, the world) and loading the first scene, then the frames up to the scripts' "Main"; on
// a first start (new build: data wipe and language copy) and on a start of the same build. The
// counters give the frames and the virtual seconds it took (the start-up states' own waits come to
// about 0.4 s); the measured time is the host's real work beside those waits.
// BM_Frame/demo: one run-state frame of the demo (four modules, the demo's LuaAPI.GameUpdate, the
// network ticks), beside BM_Frame/empty: a frame of an engine world without objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host_composition.h"
#include "core/app/tabla_client.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/player/app_player.h"
#include "engine/scene/world.h"

namespace {

const std::filesystem::path kDemo = std::filesystem::path(TABLA_SOURCE_DIR) / "examples/demo";

// A player on the demo app with its own data folders under /tmp; a log listener watches for "demo Main".
class DemoHost {
 public:
  explicit DemoHost(const std::filesystem::path& folders) {
    engine::Log::SetStderrSink(false);
    tabla::ComposeHost();
    tabla::TablaClient::ResetProcessState();  // each host as in a fresh process
    engine::PlayerOptions options;
    options.app = kDemo;
    options.data = folders / "data";
    options.cache = folders / "cache";
    options.platform = engine::Platform::Android;
    // The IP lookup goes to a closed port here rather than to a name the resolver must give up on:
    // under the virtual clock the frame after it waits for its answer.
    options.settings_file = folders / "settings.json";
    engine::files::WriteText(options.settings_file,
                             R"({"player": {"firstScene": "Init"}, "core": {"ipHost": "127.0.0.1:1"}})");
    options.virtual_clock = true;
    options.log_all = true;  // the root filters the log to errors; the listener must see "demo Main"
    player_ = std::make_unique<engine::AppPlayer>(options);
    listener_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
      if (e.message.rfind("demo Main", 0) == 0) main_ran_ = true;
    });
    player_->LoadFirstScene();
  }
  ~DemoHost() {
    engine::Log::RemoveListener(listener_);
    player_->world().Shutdown();
    player_.reset();
    engine::Log::SetPassAll(false);
  }

  // Frames until "Main" has run; -1 when it does not within `limit`.
  int RunToMain(int limit = 600) {
    for (int frames = 1; frames <= limit; ++frames) {
      player_->Tick();
      if (main_ran_) return frames;
    }
    return -1;
  }
  void Quiet() { engine::Log::SetPassAll(false); }
  engine::World& world() { return player_->world(); }

 private:
  std::unique_ptr<engine::AppPlayer> player_;
  int listener_ = 0;
  bool main_ran_ = false;
};

std::filesystem::path Folders(const char* name) {
  return std::filesystem::temp_directory_path() / ("tabla-bench-startup-" + std::string(name));
}

void BM_Startup(benchmark::State& state, bool same_build) {
  const std::filesystem::path folders = Folders(same_build ? "same" : "first");
  engine::files::RemoveAll(folders);
  if (same_build) {
    DemoHost warm(folders);  // leaves the stamp and the language files behind
    if (warm.RunToMain() < 0) state.SkipWithError("the demo's Main did not run");
  }
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!same_build) engine::files::RemoveAll(folders);
    state.ResumeTiming();
    auto host = std::make_unique<DemoHost>(folders);
    const int ran = host->RunToMain();
    state.PauseTiming();
    if (ran < 0) {
      state.SkipWithError("the demo's Main did not run");
      break;
    }
    frames += ran;
    seconds += host->world().frame_time().time;
    host.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["virtual_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
  engine::files::RemoveAll(folders);
}
BENCHMARK_CAPTURE(BM_Startup, first_start, false)
    ->Name("BM_Startup/first_start")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, same_build, true)->Name("BM_Startup/same_build")->Unit(benchmark::kMillisecond);

void BM_Frame_demo(benchmark::State& state) {
  const std::filesystem::path folders = Folders("frame");
  engine::files::RemoveAll(folders);
  {
    DemoHost host(folders);
    if (host.RunToMain() < 0) state.SkipWithError("the demo's Main did not run");
    host.Quiet();
    for (auto _ : state) host.world().Step();
  }
  engine::files::RemoveAll(folders);
}
BENCHMARK(BM_Frame_demo)->Name("BM_Frame/demo");

void BM_Frame_empty(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  world.Step();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_Frame_empty)->Name("BM_Frame/empty");

}  // namespace

BENCHMARK_MAIN();
