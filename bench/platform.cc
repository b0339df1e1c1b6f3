// The native event road, on the demo app's running host (desktop, virtual clock).
//
// BM_NativeEvent/java_to_lua: an "AndroidNotifyHandle" message from the Java side as the frame
// delivers it (the object found by name, the message to SDKMgr), through NativeModule to
// LuaAPI.Native.OnNotify for two registered ids, beside BM_Baseline/java_to_lua: an nlohmann parse
// of the text and the two Lua calls as the host makes them.
// BM_NativeEvent/callback_to_lua: NativeUtils.CallBackToLua with a six-key map, beside
// BM_Baseline/callback_to_lua: the same ordered JSON written with nlohmann and the two Lua calls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/host_composition.h"
#include "core/app/tabla_client.h"
#include "core/lua/lua_module.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/lua/binding.h"
#include "engine/player/app_player.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "platform/native/native_utils.h"
#include "platform/native/sdk_mgr.h"

namespace {

constexpr const char* kEvent = R"({"Method":"BenchEvent","stateCode":"0","info":"signed in","uid":"10086"})";

// The demo's host, run until its scripts started, with two ids under "BenchEvent" and a counting
// LuaAPI.Native.OnNotify.
class RunningHost {
 public:
  RunningHost() {
    engine::Log::SetStderrSink(false);
    tabla::ComposeHost();
    tabla::TablaClient::ResetProcessState();
    folders_ = std::filesystem::temp_directory_path() / "tabla-bench-platform";
    engine::files::RemoveAll(folders_);
    engine::PlayerOptions options;
    options.app = std::filesystem::path(TABLA_SOURCE_DIR) / "examples/demo";
    options.data = folders_ / "data";
    options.cache = folders_ / "cache";
    options.platform = engine::Platform::Desktop;
    options.virtual_clock = true;
    player_ = std::make_unique<engine::AppPlayer>(options);
    player_->LoadFirstScene();
    for (int i = 0; i < 600 && !Lua(); ++i) player_->Tick();
    for (int i = 0; i < 30; ++i) player_->Tick();
    if (!Lua()) return;
    Lua()->DoString(R"(
      bench_calls = 0
      function LuaAPI.Native.OnNotify(id, arg) bench_calls = bench_calls + 1 end
      SDKMgr.Instance:RegisterOperateType("BenchEvent", "bench.a")
      SDKMgr.Instance:RegisterOperateType("BenchEvent", "bench.b"))",
                    "=bench");
  }
  ~RunningHost() {
    player_->world().Shutdown();
    player_.reset();
    engine::files::RemoveAll(folders_);
  }
  engine::lua::State* Lua() const {
    tabla::TablaClient* root = tabla::TablaClient::Instance();
    auto* module = root ? root->FindModule<tabla::LuaModule>("LuaModule") : nullptr;
    return module ? module->lua() : nullptr;
  }

 private:
  std::filesystem::path folders_;
  std::unique_ptr<engine::AppPlayer> player_;
};

void BM_NativeEvent_JavaToLua(benchmark::State& state) {
  RunningHost host;
  if (!host.Lua()) return state.SkipWithError("the demo's scripts did not start");
  const std::string text = kEvent;
  tabla::SDKMgr::Instance();
  for (auto _ : state) {
    engine::GameObject* target = engine::GameObject::Find("SDKMgr");
    benchmark::DoNotOptimize(target->SendMessage("AndroidNotifyHandle", text));
  }
}

void BM_Baseline_JavaToLua(benchmark::State& state) {
  RunningHost host;
  if (!host.Lua()) return state.SkipWithError("the demo's scripts did not start");
  engine::lua::State& lua = *host.Lua();
  const std::string text = kEvent;
  for (auto _ : state) {
    nlohmann::json parsed = nlohmann::json::parse(text);
    const std::string& name = parsed["Method"].get_ref<const std::string&>();
    benchmark::DoNotOptimize(name);
    lua.Call<void>("LuaAPI.Native.OnNotify", std::string("bench.a"), text);
    lua.Call<void>("LuaAPI.Native.OnNotify", std::string("bench.b"), text);
  }
}

tabla::NativeEventArgs SixKeys() {
  return {
      {"Method", std::string("BenchEvent")}, {"res", true},         {"path", std::string("/data/shot.png")},
      {"stateCode", std::string("0")},       {"count", int64_t{3}}, {"longitude", 121.0f}};
}

void BM_NativeEvent_CallbackToLua(benchmark::State& state) {
  RunningHost host;
  if (!host.Lua()) return state.SkipWithError("the demo's scripts did not start");
  const std::optional<tabla::NativeEventArgs> args = SixKeys();
  for (auto _ : state) tabla::NativeUtils::CallBackToLua(args);
}

void BM_Baseline_CallbackToLua(benchmark::State& state) {
  RunningHost host;
  if (!host.Lua()) return state.SkipWithError("the demo's scripts did not start");
  engine::lua::State& lua = *host.Lua();
  for (auto _ : state) {
    nlohmann::ordered_json map;
    map["Method"] = "BenchEvent";
    map["res"] = true;
    map["path"] = "/data/shot.png";
    map["stateCode"] = "0";
    map["count"] = 3;
    map["longitude"] = 121.0f;
    const std::string text = map.dump();
    lua.Call<void>("LuaAPI.Native.OnNotify", std::string("bench.a"), text);
    lua.Call<void>("LuaAPI.Native.OnNotify", std::string("bench.b"), text);
  }
}

}  // namespace

BENCHMARK(BM_NativeEvent_JavaToLua)->Name("BM_NativeEvent/java_to_lua");
BENCHMARK(BM_Baseline_JavaToLua)->Name("BM_Baseline/java_to_lua");
BENCHMARK(BM_NativeEvent_CallbackToLua)->Name("BM_NativeEvent/callback_to_lua");
BENCHMARK(BM_Baseline_CallbackToLua)->Name("BM_Baseline/callback_to_lua");
BENCHMARK_MAIN();
