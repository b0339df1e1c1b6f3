// Microphone: the engine's microphone facade, headless. Captures fill a clip with what the current
// MicrophoneSource hears, as the frame clock's unscaled time passes (real time, or virtual time under
// the virtual clock): a capture started at unscaled time t0 at rate R has heard
// floor((t - t0) * R) samples at time t. The clip is filled when a capture is asked about (position,
// recording state), so reading it right after GetPosition gives every sample up to that position.
//
// A looping capture wraps around its clip and records until End. A non-looping one stops at the
// clip's end: its position then stays at the clip's length and IsRecording is false.
//
// Devices: the configured names (one device, "Microphone", by default). None are listed while the
// source is "none" or while the permission gate, when one is set, answers false (on the simulated
// Android platform the platform layer sets it to its record-audio permission). An empty or null
// device name means the first device. Rates: GetDeviceCaps reports the configured range (0 and 0 by
// default: any rate).
//
// Settings (ConfigureFromSettings): "audio.microphones" (list of names; [] means no device),
// "audio.microphoneMinFrequency", "audio.microphoneMaxFrequency" (0), "audio.microphoneWav" (a WAV file
// heard instead of silence, relative to the app folder or absolute).
//
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/audio_clip.h"

namespace engine {

class Settings;

struct MicrophoneConfig {
  std::vector<std::string> devices = {"Microphone"};
  int min_frequency = 0;
  int max_frequency = 0;
};

class Microphone {
 public:
  Microphone() = delete;

  static std::vector<std::string> devices();
  // The configured range; 0 and 0 mean any rate. Both 0 for an unknown device.
  static void GetDeviceCaps(std::string_view device, int* min_frequency, int* max_frequency);
  // A new clip "Microphone" of length_sec * frequency samples that the capture fills; a capture
  // running on the device ends first. Null with an error log for an unknown device (or none), a
  // length below 1 second or a clip the engine refuses.
  static std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int length_sec, int frequency);
  static void End(std::string_view device);
  static bool IsRecording(std::string_view device);
  // Samples into the clip; 0 when the device does not capture.
  static int GetPosition(std::string_view device);

  // The stand-in's controls.
  static void Configure(MicrophoneConfig config);
  // Throws SettingsError for a value of the wrong type; an unreadable WAV file is logged.
  static void ConfigureFromSettings(const Settings& settings, const std::filesystem::path& app_folder);
  // Hears a WAV file from now on; an unreadable file is logged and the source stays as it was.
  static bool UseWav(const std::filesystem::path& path);
  static void UseSilence();
  // No device at all; running captures end.
  static void UseNone();
  // "silence", "none" or the WAV file's name.
  static std::string source_name();
  static void SetPermissionGate(std::function<bool()> granted);
  // Back to the defaults: one device, silence, no captures, no gate.
  static void Reset();
};

}  // namespace engine
