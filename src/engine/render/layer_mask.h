// LayerMask: the table of the 32 layer names. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; the setting "player.layers" (an object of number to name,
// {"8": "3DUI"}) adds the app's own, read on first use after Reset. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  // -1 for an unknown or empty name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Names a layer (8..31 are the app's); false for an index out of range.
  static bool SetLayerName(int layer, std::string name);
  static void Reset();
};

}  // namespace engine
