// Reachability: how the device reaches the internet, as the engines report it. Headless, it is the
// setting "platform.reachability" ("none", "carrier" or "lan"; default "lan") until something sets
// it (the player's `network` command).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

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
