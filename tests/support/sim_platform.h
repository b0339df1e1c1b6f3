// SimPlatform: a fresh simulated Android for a test: app, data and cache folders in a temporary
// folder, empty settings, the Java side's fixture, rules and objects reset, the journal captured in
// memory, the device and the SDK stand-ins reset, the engine log captured, and a virtual-clock world.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/java/bridge.h"
#include "engine/java/journal.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "engine/device/network.h"
#include "engine/sdk/app_platform.h"
#include "engine/sdk/attribution.h"
#include "engine/sdk/crash_reporter.h"
#include "engine/sdk/haptics.h"
#include "engine/sdk/social.h"
#include "engine/storage/settings.h"
#include "support/temp_dir.h"

namespace tabla::testing {

inline void ResetSimulatedPlatform() {
  engine::java::Bridge::Get().Reset();
  engine::java::Fixture::Global().Reset();
  engine::java::Journal::Global().Reset();
  engine::Device::Reset();
  engine::sdk::Attribution::Reset();
  engine::sdk::CrashReporter::Reset();
  engine::sdk::AppPlatform::Reset();
  engine::sdk::Social::Reset();
  engine::sdk::Haptics::Reset();
  engine::Ping::Simulate(nullptr);
}

class SimPlatform {
 public:
  explicit SimPlatform(engine::Platform platform = engine::Platform::Android, bool make_world = true) {
    engine::Log::Reset();
    engine::Log::SetStderrSink(false);
    engine::Log::AddListener([this](const engine::LogEntry& e) { logs.push_back(e); });
    engine::Application::Configure({dir / "app", dir / "data", dir / "cache"}, platform);
    engine::Settings::SetGlobal(engine::Settings());
    engine::Screen::Reset();
    ResetSimulatedPlatform();
    engine::java::Journal::Global().SetCapture(true);
    if (make_world) world = std::make_unique<engine::World>(engine::WorldOptions{.virtual_clock = true});
  }
  ~SimPlatform() {
    world.reset();
    ResetSimulatedPlatform();
    engine::Settings::SetGlobal(engine::Settings());
    engine::Screen::Reset();
    engine::Log::Reset();
  }

  std::vector<nlohmann::ordered_json> Journal() const { return engine::java::Journal::Global().Captured(); }
  // The captured journal entries of one kind.
  std::vector<nlohmann::ordered_json> Journal(const std::string& kind) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : Journal())
      if (e["kind"] == kind) out.push_back(e);
    return out;
  }
  std::vector<std::string> Messages(engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : logs)
      if (e.type == type) out.push_back(e.message);
    return out;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }

  TempDir dir;
  std::vector<engine::LogEntry> logs;
  std::unique_ptr<engine::World> world;
};

}  // namespace tabla::testing
