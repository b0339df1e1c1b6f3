/*
 * Holds one process-wide size and its listeners behind State(), which loads the size from the
 * settings whenever known is false. Each public call goes through State(), so even adding a
 * listener can trigger that load. Reset only clears the flag; the reload it causes later tells no
 * listener.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

struct ScreenState {
  bool known = false;
  int width = 1920;
  int height = 1080;
  int next_listener = 1;
  std::map<int, Screen::ResizeListener> listeners;
};

ScreenState& State() {
  static ScreenState state;
  if (!state.known) {
    state.known = true;
    const Settings& settings = Settings::Global();
    // The floor applies before narrowing to int, so a setting of 0 or -5 gives 1.
    state.width = static_cast<int>(std::max<std::int64_t>(1, settings.GetInt("player.screenWidth", 1920)));
    state.height = static_cast<int>(std::max<std::int64_t>(1, settings.GetInt("player.screenHeight", 1080)));
  }
  return state;
}

}  // namespace

int Screen::width() {
  return State().width;
}

int Screen::height() {
  return State().height;
}

void Screen::SetResolution(int width, int height) {
  ScreenState& s = State();
  width = std::max(1, width);
  height = std::max(1, height);
  // Compared after clamping: asking for 0 x 0 on a 1 x 1 screen notifies no one.
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  // Looping over a copy lets a listener add or remove listeners without breaking the iteration;
  // one removed midway still gets this call.
  auto listeners = s.listeners;
  for (auto& [id, listener] : listeners) {
    try {
      listener(width, height);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in a screen resize listener");
    }
  }
}

void Screen::Reset() {
  State().known = false;
}

int Screen::AddResizeListener(ResizeListener listener) {
  ScreenState& s = State();
  int id = s.next_listener++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Screen::RemoveResizeListener(int id) {
  State().listeners.erase(id);
}

}  // namespace engine
