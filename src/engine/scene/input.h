// Input: key and axis polling. Headless, input arrives through injection (the player's `key NAME`
// command, tests). Key names are lower-case ("escape", "return", "space", "a", "f1"); axes are
// "Horizontal", "Vertical", "Mouse X", "Mouse Y" and "Mouse ScrollWheel".
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class InputState {
 public:
  // The key goes down and up within the current frame.
  void TapKey(std::string_view key);
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  void SetAxis(std::string_view axis, float value);

  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  bool anyKeyDown() const { return !down_this_frame_.empty(); }
  float GetAxis(std::string_view axis) const;

  // Clears what happened this frame (keys pressed or released); held keys and axes stay.
  void EndFrame();

 private:
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> down_this_frame_;
  std::set<std::string, std::less<>> up_this_frame_;
  std::unordered_map<std::string, float> axes_;
};

// Static access to the current world's input, engine-style.
class Input {
 public:
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static bool anyKeyDown();
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis);
};

}  // namespace engine
