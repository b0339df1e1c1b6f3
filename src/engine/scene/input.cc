/*
 * Keeps injected key and axis state in sets and a map, and answers polls from them. Presses,
 * releases and taps record per-frame edges that last until EndFrame() clears them, so it has to
 * run once per frame, after the polling. The static Input calls forward to the current world's
 * state.
 */
#include "engine/scene/input.h"

#include <cmath>

#include "engine/scene/world.h"

namespace engine {

// Leaves held_ untouched, so a key not already held reads as up again after EndFrame().
void InputState::TapKey(std::string_view key) {
  down_this_frame_.emplace(key);
  up_this_frame_.emplace(key);
}

void InputState::PressKey(std::string_view key) {
  // A repeated press of a held key adds no second down edge.
  if (held_.emplace(key).second) down_this_frame_.emplace(key);
}

void InputState::ReleaseKey(std::string_view key) {
  auto it = held_.find(key);
  if (it == held_.end()) return;
  held_.erase(it);
  up_this_frame_.emplace(key);
}

void InputState::SetAxis(std::string_view axis, float value) {
  axes_[std::string(axis)] = value;
}

bool InputState::GetKey(std::string_view key) const {
  return held_.count(key) || down_this_frame_.count(key);
}
bool InputState::GetKeyDown(std::string_view key) const {
  return down_this_frame_.count(key) > 0;
}
bool InputState::GetKeyUp(std::string_view key) const {
  return up_this_frame_.count(key) > 0;
}

float InputState::GetAxis(std::string_view axis) const {
  auto it = axes_.find(std::string(axis));
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::EndFrame() {
  down_this_frame_.clear();
  up_this_frame_.clear();
}

bool Input::GetKey(std::string_view key) {
  return World::Require().input().GetKey(key);
}
bool Input::GetKeyDown(std::string_view key) {
  return World::Require().input().GetKeyDown(key);
}
bool Input::GetKeyUp(std::string_view key) {
  return World::Require().input().GetKeyUp(key);
}
bool Input::anyKeyDown() {
  return World::Require().input().anyKeyDown();
}
float Input::GetAxis(std::string_view axis) {
  return World::Require().input().GetAxis(axis);
}
float Input::GetAxisRaw(std::string_view axis) {
  float v = GetAxis(axis);
  // Keeps only the sign: 0.3 gives 1, -0.2 gives -1, and 0 stays 0.
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

}  // namespace engine
