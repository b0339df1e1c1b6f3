/*
 * Settles the reachability from three sources, the first with an answer winning: the override, the
 * setting, then the device.
 */
#include "engine/device/reachability.h"

#include "engine/storage/settings.h"

namespace engine {

NetworkReachability Reachability::Current() {
  if (override_) return *override_;
  // Text that Parse does not know falls through to the device. That includes the fixture's own
  // word "wifi", which is "lan" here.
  if (auto set = Parse(Settings::Global().GetString("platform.reachability", ""))) return *set;
  return Device::internetReachability();
}

std::optional<NetworkReachability> Reachability::Parse(std::string_view text) {
  if (text == "none") return NetworkReachability::NotReachable;
  if (text == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (text == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
  return std::nullopt;
}

std::string_view Reachability::Name(NetworkReachability value) {
  switch (value) {
    case NetworkReachability::NotReachable:
      return "none";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "carrier";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "lan";
  }
  // Reached only by a value outside the enumerators.
  return "lan";
}

}  // namespace engine
