// The dump of what the UI shows, as one JSON object (the player's `ui dump`, and tests):
//   {"frame": N, "time": T, "screen": [W, H],
//    "nodes": [...every object under each UI root, pre-order...],
//    "drawCalls": [...in render order...]}
// A node: "path" (names from the UI root, joined by "/"), "active" [self, in hierarchy], "layer",
// "components" (type names), and as they apply: "depth", "color" (the final colour), "size",
// "pivot", "screenRect" [x0, y0, x1, y1] (screen pixels, bottom-left origin), "worldCorners",
// "visible", "drawCall" (its index below), "text", "atlas", "sprite", "collider" (its screen
// rectangle inside the clipping panels), "panel" {depth, clipping, clipRegion, clipOffset,
// clipSoftness, renderQueue}, and the state the scripts read: "scrollView" {sprState, momentum,
// position, contentToDirection}, "toggle", "slider"/"progress", "input" {value, selected, open},
// "tween" {type: factor}.
// A draw call: "panel", "queue", "material", "shader", "texture", "clipLevels" [{range, args}],
// "legacyClip", "modifyClipLv", "widgets" (paths), and with `geometry` its "vertices", "uvs" and
// "colors" in the panel's space.
// Floats are written as the shortest text that reads back to the same single-precision value.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace engine::ui {

struct DumpOptions {
  std::string path;  // only this subtree ("UIRoot/Loading(Clone)"); empty: everything
  bool geometry = false;
};

nlohmann::json DumpUI(const DumpOptions& options);
// A number for the dump: the shortest decimal of the float.
nlohmann::json FloatValue(float v);
// The object's path from the top of its hierarchy.
std::string ObjectPath(const GameObject* go);
// The object at a path from a top-level object ("UIRoot/Panel/Button"), active or not; null when
// missing.
GameObject* FindByPath(const std::string& path);

}  // namespace engine::ui
