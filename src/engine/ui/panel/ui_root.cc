/*
 * Derives a virtual screen height from the scaling style and applies it as a uniform local scale,
 * again on each Update so that a changed screen size is followed.
 */
#include "engine/ui/panel/ui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine::ui {

int UIRoot::activeHeight() const {
  int sw = Screen::width(), sh = Screen::height();
  if (scalingStyle == Scaling::Flexible) return std::clamp(sh, minimumHeight, maximumHeight);
  float screen_aspect = static_cast<float>(sw) / static_cast<float>(sh);
  float initial_aspect = static_cast<float>(manualWidth) / static_cast<float>(manualHeight);
  auto by_width = [&] { return static_cast<int>(std::lround(static_cast<float>(manualWidth) / screen_aspect)); };
  // With both fits and 1280 x 720, a 1024 x 768 screen has aspect 1.333 against 1.778, so the
  // height is 1280 / 1.333 = 960.
  if (fitWidth && fitHeight) return screen_aspect < initial_aspect ? by_width() : manualHeight;
  if (fitWidth) return by_width();
  return manualHeight;
}

float UIRoot::pixelSizeAdjustment() const {
  return static_cast<float>(activeHeight()) / static_cast<float>(Screen::height());
}

void UIRoot::UpdateScale() {
  int h = activeHeight();
  // A height of zero or less has no usable scale; the old one stays.
  if (h <= 0) return;
  float s = 2.0f / static_cast<float>(h);
  Transform* t = transform();
  Vector3 current = t->localScale();
  // Skips writing the transform on frames where the scale has not changed.
  if (std::fabs(current.x - s) > 1e-9f || std::fabs(current.y - s) > 1e-9f || std::fabs(current.z - s) > 1e-9f)
    t->set_localScale({s, s, s});
}

std::vector<UIRoot*> UIRoot::list() {
  World* world = World::Current();
  return world ? world->FindObjectsOfType<UIRoot>() : std::vector<UIRoot*>{};
}

}  // namespace engine::ui
