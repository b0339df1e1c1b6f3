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

// "static TovenkitCtr.sendEmail(String:t, int:7)" for each journal entry from `from` on.
inline std::vector<std::string> CallLines(const PlatformEnv& env, size_t from = 0) {
  std::vector<std::string> out;
  auto journal = env.sim.Journal();
  for (size_t i = from; i < journal.size(); ++i) {
    const auto& e = journal[i];
    std::string cls = e["class"].get<std::string>();
    cls = cls.substr(cls.rfind('.') + 1);
    std::string line = e["kind"].get<std::string>() + " " + cls + "." + e["method"].get<std::string>() + "(";
    bool first = true;
    for (const auto& a : e["args"]) {
      line += first ? "" : ", ";
      first = false;
      std::string type = a["type"].get<std::string>();
      if (type == "object") {
        line +=
            "object:" + a["class"].get<std::string>().substr(a["class"].get<std::string>().rfind('.') + 1);
      } else if (a.contains("value")) {
        line += type + ":" + (a["value"].is_string() ? a["value"].get<std::string>() : a["value"].dump());
      } else {
        line += type;
      }
    }
    out.push_back(line + ")");
  }
  return out;
}

}  // namespace tabla::testing
