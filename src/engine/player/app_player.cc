/*
 * Turns an app folder into a running world and drives it frame by frame until something ends the
 * run. The constructor fills in the options, publishes the settings, binds the preferences and
 * resets process-wide state before it builds the world; LoadFirstScene and then Run follow. Other
 * threads only queue command lines or raise atomic flags. Tick, on the running thread, applies the
 * lines, tests the flags and limits, and steps the world.
 */
#include "engine/player/app_player.h"

#include <fmt/format.h>

#include <cstdlib>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/audio/speaker.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/player/platform_commands.h"
#include "engine/lua/interrupt.h"
#include "engine/player/command_table.h"
#include "engine/render/layer_mask.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_types.h"
#include "engine/scene/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

// A variable set to an empty string counts as unset. With neither the variable nor HOME, the
// fallback lands under the working folder, such as ./.cache.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && *value) return value;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallback;
}

// Resolving the path first gives a real name for "." or "..": "." inside /work/demo yields "demo".
// The root has no file name and becomes "app".
std::string AppName(const std::filesystem::path& app) {
  auto name = std::filesystem::weakly_canonical(app).filename().string();
  return name.empty() ? "app" : name;
}

}  // namespace

std::filesystem::path DefaultDataFolder(const std::filesystem::path& app) {
  return XdgFolder("XDG_DATA_HOME", ".local/share") / "tabla" / AppName(app);
}

std::filesystem::path DefaultCacheFolder(const std::filesystem::path& app) {
  return XdgFolder("XDG_CACHE_HOME", ".cache") / "tabla" / AppName(app);
}

AppPlayer::AppPlayer(PlayerOptions options) : options_(std::move(options)) {
  if (!files::IsDirectory(options_.app))
    throw PlayerError(fmt::format("app folder '{}' does not exist", options_.app.string()));
  options_.app = std::filesystem::absolute(options_.app);
  if (options_.data.empty()) options_.data = DefaultDataFolder(options_.app);
  if (options_.cache.empty()) options_.cache = DefaultCacheFolder(options_.app);
  if (options_.settings_file.empty()) {
    options_.settings_file = options_.app / "settings.json";
  } else if (!files::IsFile(options_.settings_file)) {
    throw PlayerError(fmt::format("settings file '{}' does not exist", options_.settings_file.string()));
  }
  try {
    Settings::SetGlobal(Settings::Load(options_.settings_file));
  } catch (const SettingsError& e) {
    throw PlayerError(e.what());
  }

  Log::SetPassAll(options_.log_all);
  try {
    Application::Configure({options_.app, options_.data, options_.cache}, options_.platform);
    files::CreateDirectories(options_.data);
    files::CreateDirectories(options_.cache);
    preferences_ = Preferences::OpenRecovering(options_.data / "PlayerPrefs.sqlite");
  } catch (const std::exception& e) {
    throw PlayerError(e.what());
  }
  PlayerPrefs::Bind(preferences_.get());
  Resources::ClearCache();
  AddEngineCommands();
  Screen::Reset();
  LayerMask::Reset();
  ui::RegisterUiToolkitTypes();
  ConfigureSimulatedPlatform(options_);

  WorldOptions world_options{.virtual_clock = options_.virtual_clock, .target_frame_rate = options_.fps};
  try {
    const Settings& settings = Settings::Global();
    if (auto ca = settings.GetString("web.caFile"); !ca.empty()) {
      world_options.web.ca_file =
          std::filesystem::path(ca).is_absolute() ? std::filesystem::path(ca) : options_.app / ca;
    }
    world_options.web.user_agent = settings.GetString("web.userAgent");
    const std::int64_t max_bytes = settings.GetInt(
        "web.maxResponseBytes", static_cast<std::int64_t>(WebClientOptions::kDefaultMaxResponseBytes));
    // Tested while still signed: cast first, -1 would become 18446744073709551615, practically no
    // limit. PlayerError is not a SettingsError, so it passes the catch below unchanged.
    if (max_bytes < 0)
      throw PlayerError(fmt::format("settings: web.maxResponseBytes must not be negative (it is {})", max_bytes));
    world_options.web.max_response_bytes = static_cast<std::uint64_t>(max_bytes);
    // The process-wide generator is seeded from the clock; a fixed seed (the setting, or 0 under the
    // virtual clock) makes runs repeat exactly.
    if (settings.Has("player.randomSeed") || options_.virtual_clock)
      Random::InitState(static_cast<int>(settings.GetInt("player.randomSeed", 0)));
    Microphone::ConfigureFromSettings(settings, options_.app);
    Speaker::ConfigureFromSettings(settings, options_.data);
  } catch (const SettingsError& e) {
    throw PlayerError(e.what());
  }
  world_ = std::make_unique<World>(world_options);
  RegisterAudioTypes();
  std::filesystem::path scenes = options_.app / "Scenes";
  // The lambda holds its own copy of the folder path. "Init" reads Scenes/Init.scene; an empty
  // name, a slash or a leading dot gives no scene, so names stay directly inside that folder.
  world_->scenes().SetSource([scenes](std::string_view name) -> std::optional<std::string> {
    std::string file = std::string(name) + ".scene";
    if (file.find('/') != std::string::npos || name.empty() || name.front() == '.') return std::nullopt;
    return files::TryReadBytes(scenes / file);
  });
}

// The world goes first, while the preferences are still bound; the binding is then cleared before
// the store it points to is destroyed.
AppPlayer::~AppPlayer() {
  world_.reset();
  PlayerPrefs::Bind(nullptr);
  preferences_.reset();
  Resources::ClearCache();
  Microphone::Reset();
  Speaker::Reset();
}

void AppPlayer::LoadFirstScene() {
  std::string first;
  try {
    first = Settings::Global().GetString("player.firstScene", "Init");
  } catch (const SettingsError& e) {
    throw PlayerError(e.what());
  }
  try {
    world_->scenes().LoadNow(first);
  } catch (const SceneError& e) {
    throw PlayerError(fmt::format("{} (app folder '{}')", e.what(), options_.app.string()));
  }
}

void AppPlayer::Command(std::string line) {
  std::lock_guard lock(commands_mu_);
  commands_.push_back(std::move(line));
}

// Built-in verbs are matched before the table, so a registered handler of the same name would not
// be reached from here. A blank line is ignored.
void AppPlayer::ApplyCommand(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb.empty()) return;
  if (verb == "pause") {
    world_->SetApplicationPaused(true);
  } else if (verb == "resume") {
    world_->SetApplicationPaused(false);
  } else if (verb == "quit") {
    world_->RequestQuit();
  } else if (verb == "key") {
    std::string key;
    in >> key;
    if (key.empty()) {
      Log::Error("player: usage: key NAME");
    } else {
      world_->input().TapKey(key);
    }
  } else if (verb == "mic") {
    std::string source;
    std::getline(in >> std::ws, source);
    if (source.empty()) {
      Log::Error("player: usage: mic FILE.wav | mic silence | mic none");
    } else if (source == "silence") {
      Microphone::UseSilence();
    } else if (source == "none") {
      Microphone::UseNone();
    } else {
      Microphone::UseWav(source);
    }
  } else if (verb == "send") {
    std::string object, method;
    in >> object >> method;
    std::string text;
    std::getline(in >> std::ws, text);
    if (object.empty() || method.empty()) {
      Log::Error("player: usage: send OBJECT METHOD TEXT");
    } else {
      world_->PostMessage(object, method, text);
    }
  } else {
    std::string args;
    std::getline(in >> std::ws, args);
    if (!PlayerCommands::Run(*this, verb, args))
      Log::Error(fmt::format("player: unknown command '{}' (pause, resume, quit, send, key, mic, {})", verb,
                             PlayerCommands::Verbs()));
  }
}

// Both flags are raised before the Lua states are interrupted, so once the frame unwinds the next
// Tick ends the run and Run returns kInterruptedStatus.
void AppPlayer::Interrupt() {
  stop_requested_ = true;
  interrupted_ = true;
  lua::InterruptAllStates();
}

bool AppPlayer::LimitReached() const {
  // Paused iterations count too. With frames = 3, three Ticks pass and the fourth returns false;
  // with 0 the first already does.
  if (options_.frames && iterations_ >= *options_.frames) return true;
  if (options_.seconds && world_->Realtime() + paused_time_ >= *options_.seconds) return true;
  return false;
}

bool AppPlayer::Tick() {
  std::vector<std::string> commands;
  {
    // The lock covers only the swap: commands run without it, so one that calls Command does not
    // deadlock, and its line waits for the next Tick.
    std::lock_guard lock(commands_mu_);
    commands.swap(commands_);
  }
  for (auto& c : commands) ApplyCommand(c);
  if (stop_requested_ || LimitReached()) return false;
  if (world_->application_paused()) {
    // A paused app runs no frames; the limits still count the time that passes.
    double period = world_->frame_time().FramePeriod();
    if (world_->clock().is_virtual()) {
      // Nothing sleeps here under a virtual clock, so the period is added by hand for
      // LimitReached; otherwise a seconds limit would not be reached while paused.
      paused_time_ += period;
    } else {
      world_->clock().SleepUntil(world_->clock().Now() + period);
    }
  } else {
    world_->Step();
  }
  ++iterations_;
  // "quit" is read here, after the frame, so the iteration that applies it still runs its frame if
  // not paused; stop_requested_ ends the run before one.
  return !world_->quit_requested();
}

int AppPlayer::Run() {
  while (Tick()) {
  }
  // Shut down before saving, so preferences changed during shutdown are saved too. A failed save
  // is logged and leaves the exit status as it is.
  world_->Shutdown();
  if (preferences_) {
    try {
      preferences_->Save();
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
  return interrupted_ ? kInterruptedStatus : 0;
}

}  // namespace engine
