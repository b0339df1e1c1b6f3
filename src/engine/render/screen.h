// Screen: the size of the (headless) screen in pixels. It starts from the settings
// "player.screenWidth" and "player.screenHeight" (default 1920 x 1080), read the first time the
// size is asked for after Reset; SetResolution changes it and tells the resize listeners (the UI
// toolkit's onScreenResize rides on it). Main thread only.
#pragma once

#include <functional>

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Sizes below 1 are raised to 1. Listeners run when the size changes.
  static void SetResolution(int width, int height);
  // Forgets the size so that the next read takes it from the settings again; keeps the listeners.
  static void Reset();

  using ResizeListener = std::function<void(int width, int height)>;
  static int AddResizeListener(ResizeListener listener);
  static void RemoveResizeListener(int id);
};

}  // namespace engine
