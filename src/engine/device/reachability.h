// Reachability: how the device reaches the internet now. The player's `network` command (Set) and
// the setting "platform.reachability" ("none", "carrier" or "lan") decide it when given; otherwise
// the simulated device's own answer (Device::internetReachability, from its fixture) holds.
#pragma once

#include <optional>
#include <string_view>

#include "engine/device/device.h"

namespace engine {

class Reachability {
 public:
  static NetworkReachability Current();
  static void Set(std::optional<NetworkReachability> value) { override_ = value; }
  // "none", "carrier", "lan"; nullopt for anything else.
  static std::optional<NetworkReachability> Parse(std::string_view text);
  static std::string_view Name(NetworkReachability value);

 private:
  static inline std::optional<NetworkReachability> override_;
};

}  // namespace engine
