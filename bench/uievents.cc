// A click through the event listener, the registry's handle and the Lua host's handler to the
// script's "LuaAPI.UI.OnEvent", beside the same Lua call made directly; one frame of 1,000 running
// tweens of the tween library beside the same 1,000 eased moves written straight into the transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/links/content_links.h"
#include "core/lua/lua_bindings.h"
#include "core/lua/lua_module.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweeners.h"
#include "engine/ui/input/ui_event_listener.h"
#include "ui/bindings/bind_toolkit.h"
#include "ui/bindings/bind_ui_events.h"
#include "ui/facade/ui_tools.h"
#include "ui/ui_events_setup.h"
#include "ui/ui_setup.h"

namespace {

namespace tween = engine::tween;

// The scripts: Main.lua with a handler that counts.
class ScriptPackage final : public tabla::VersionManagerLink {
 public:
  bool Contains(const std::string& path) override { return path == kMain; }
  // Main.lua is the one path served here, in step with Contains; a request for another path gets
  // nullopt. The handler in the chunk only bumps a global, so nearly all the measured time is the
  // way to it.
  std::optional<std::string> LoadTextAsset(const std::string& path) override {
    if (path != kMain) return std::nullopt;
    return "LuaAPI = { UI = {} } clicks = 0 function Main() end "
           "function LuaAPI.UI.OnEvent(id, go) clicks = clicks + 1 end";
  }
  static constexpr const char* kMain = "Assets/Scripts_lua/Main.lua";
};

// The host's UI layer and the Lua module with its handlers subscribed, and one button.
struct ClickHost {
  // The order matters: the script package is installed and the three binding functions are added
  // before the module is created and initialized. The button comes last, and the id from AddEvtArg
  // is kept for the direct Lua call.
  ClickHost() {
    engine::Log::SetStderrSink(false);
    tabla::VersionManagerLink::Install(std::make_shared<ScriptPackage>());
    tabla::RegisterUiTypes();
    tabla::InstallUiLinks();
    tabla::LuaBindings::Add(&tabla::BindToolkit);
    tabla::LuaBindings::Add(&tabla::BindUi);
    tabla::LuaBindings::Add(&tabla::BindUiEvents);
    module = std::make_unique<tabla::LuaModule>();
    module->Initialize(nullptr);
    button = engine::GameObject::Create("Button");
    id = tabla::UITools::AddEvtArg(button, "", "button", "onClick");
  }
  // Members are destroyed after this body, so the module is released and freed while `world` still
  // exists. Installing nullptr then takes the script package out of the process-wide link.
  ~ClickHost() {
    module->OnRelease();
    module.reset();
    tabla::VersionManagerLink::Install(nullptr);
  }
  // Declared first, so it is built before the constructor's body creates the button.
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  std::unique_ptr<tabla::LuaModule> module;
  engine::GameObject* button = nullptr;
  int id = 0;
};

void BM_UIEvent_click(benchmark::State& state) {
  ClickHost host;
  // Fetched once outside the loop, so the lookup on the button is not part of a click's time.
  engine::ui::UIEventListener* listener = engine::ui::UIEventListener::Get(host.button);
  for (auto _ : state) listener->OnClick();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UIEvent_click)->Name("BM_UIEvent/click");

void BM_Baseline_click(benchmark::State& state) {
  ClickHost host;
  engine::lua::State& lua = *host.module->lua();
  for (auto _ : state) lua.Call("LuaAPI.UI.OnEvent", host.id, host.button);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_click)->Name("BM_Baseline/click");
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60;

// Returns borrowed pointers; both callers construct their World before calling this.
std::vector<engine::Transform*> Objects() {
  std::vector<engine::Transform*> out;
  for (int i = 0; i < kTweens; ++i) out.push_back(engine::GameObject::Create("o")->transform());
  return out;
}

void BM_Tween_update_1000(benchmark::State& state) {
  engine::Log::SetStderrSink(false);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  // The manager is static, not part of the world: clearing here drops tweens left by an earlier
  // run, and clearing at the end drops these before the world with their transforms goes away.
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
    // One 60th of a second per iteration, so a one-way run of 2 s takes about 120 iterations.
    elapsed += kFrame;
    // The same back-and-forth as the tweens (a yoyo of 2 s runs), each object on its own clock.
    for (size_t i = 0; i < objects.size(); ++i) {
      // The period is 4 s, 2 s out and 2 s back. At elapsed 3 object 0 has run 3, t = (4 - 3) / 2
      // = 0.5, which OutQuad eases to 0.75, giving (75, 37.5, 0). The offset of a microsecond per
      // index gives each object its own ease to compute.
      const double run = std::fmod(elapsed + static_cast<double>(i) * 1e-6, 4.0);
      const double t = run < 2 ? run / 2 : (4 - run) / 2;
      const float e = static_cast<float>(tween::EaseValue(tween::Ease::OutQuad, t));
      objects[i]->set_localPosition(engine::Vector3::LerpUnclamped(from, to, e));
    }
    // Makes the compiler treat the written positions as observed, so the stores cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Baseline_update_1000)->Name("BM_Baseline/update_1000");

}  // namespace

BENCHMARK_MAIN();
