// PlatformEnv: the core's services and the simulated Android for tests of the platform layer, with
// its types registered and its links installed, and a world under the virtual clock.
#pragma once

#include "platform/platform_setup.h"
#include "platform/sdk/adjust_toolkit.h"
#include "platform/sdk_utils.h"
#include "support/core_env.h"
#include "support/sim_platform.h"

namespace tabla::testing {

class PlatformEnv {
 public:
  explicit PlatformEnv(engine::Platform platform = engine::Platform::Android) : sim(platform) {
    RegisterPlatformTypes();
    InstallPlatformLinks();
    SDKUtils::Reset();
    AdjustToolKit::Instance()->Reset();
  }
  ~PlatformEnv() {
    SDKUtils::Reset();
    AdjustToolKit::Instance()->Reset();
  }
  std::vector<std::string> Warnings() const { return sim.Messages(engine::LogType::Warning); }
  // The native events raised so far where no native module runs: they reach the log as the
  // "not intit SDKMoudle" warning, which carries their text.
  std::vector<std::string> Raised() const {
    std::vector<std::string> out;
    const std::string head = "AndroidNotifyHandle :: not intit SDKMoudle ? notifyInfo = ";
    for (const auto& w : Warnings())
      if (w.rfind(head, 0) == 0) out.push_back(w.substr(head.size(), w.size() - head.size() - 1));
    return out;
  }
  std::vector<std::string> Errors() const { return sim.Messages(engine::LogType::Error); }

  CoreEnv core;
  SimPlatform sim;
};

}  // namespace tabla::testing
