// AppPlayer: runs an app folder the way a game engine's player does. It sets up the folders and the
// platform, loads settings.json (or a given settings file), opens the preference store in the data
// folder, makes the world, loads the first scene from the app's Scenes/ folder and runs frames until
// the app quits or a frame or time limit is reached.
//
// App folder: settings.json, Scenes/<Name>.scene (JSON scenes; the first one is the setting
// "player.firstScene", default "Init"), Resources/ and StreamingAssets/. Settings the player reads:
// "player.firstScene", "web.caFile" (a CA bundle to trust, relative to the app folder), "web.userAgent",
// "web.maxResponseBytes" (the largest web response body kept in memory, default 64 MiB, 0 for none),
// and the microphone's and speaker's "audio.*" (engine/audio/microphone.h, speaker.h).
//
// Commands (thread-safe, one a line): "pause", "resume", "quit", "send OBJECT METHOD TEXT" (a message
// to a named object), "key NAME" (a key tapped in the next frame), "mic FILE.wav" | "mic silence" |
// "mic none" (what the microphone hears; a file relative to the working folder), and the simulated
// platform's commands (platform_commands.h).
//
// Stopping from another thread (the player's answer to SIGINT and SIGTERM): RequestStop() ends the run
// after the current frame, as "quit" does, with the preferences saved and status 0. Interrupt() is for
// scripts that do not return: it interrupts every Lua state (engine/lua/interrupt.h), so that the
// frame unwinds and the run ends as after RequestStop, with kInterruptedStatus.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/application.h"

namespace engine {

class Preferences;
class World;

class PlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlayerOptions {
  std::filesystem::path app;
  std::filesystem::path data;           // empty: a default under the user's XDG data folder
  std::filesystem::path cache;          // empty: a default under the user's XDG cache folder
  std::filesystem::path settings_file;  // empty: app/settings.json
  Platform platform = Platform::Android;
  bool virtual_clock = false;
  int fps = -1;
  bool log_all = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::string deep_link;  // the URL the app is launched with (the simulated platform's launch URL)
};

// The default data and cache folders for an app folder, under $XDG_DATA_HOME and $XDG_CACHE_HOME
// (or ~/.local/share and ~/.cache): tabla/<app folder name>.
std::filesystem::path DefaultDataFolder(const std::filesystem::path& app);
std::filesystem::path DefaultCacheFolder(const std::filesystem::path& app);

class AppPlayer {
 public:
  // Throws PlayerError with a clear message for a missing or broken app folder or settings file.
  explicit AppPlayer(PlayerOptions options);
  ~AppPlayer();
  AppPlayer(const AppPlayer&) = delete;
  AppPlayer& operator=(const AppPlayer&) = delete;

  World& world() { return *world_; }
  const PlayerOptions& options() const { return options_; }

  // Loads the first scene; throws PlayerError when it is missing or broken.
  void LoadFirstScene();
  // Runs frames until quit or a limit; then shuts the world down. Returns the process exit status.
  int Run();
  // Runs one iteration: pending commands, then a frame unless paused. False once the run should end.
  bool Tick();

  static constexpr int kInterruptedStatus = 3;

  // Thread-safe.
  void Command(std::string line);
  void RequestStop() { stop_requested_ = true; }
  void Interrupt();

 private:
  void ApplyCommand(const std::string& line);
  bool LimitReached() const;

  PlayerOptions options_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<World> world_;
  std::mutex commands_mu_;
  std::vector<std::string> commands_;
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> interrupted_{false};
  long iterations_ = 0;
  double paused_time_ = 0;
};

}  // namespace engine
