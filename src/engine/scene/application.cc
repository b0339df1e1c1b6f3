/*
 * Keeps the player's folders, platform, opened URLs and sleep timeout in one process-wide state
 * that the static methods read and write. Configure has to run before the folder getters return
 * anything but paths built on empty ones. Quit is the exception: it passes the request to the
 * current world.
 */
#include "engine/scene/application.h"

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct AppState {
  AppFolders folders;
  Platform platform = Platform::Android;
  std::vector<std::string> opened_urls;
  int sleep_timeout = -2;
};

AppState& State() {
  static AppState state;
  return state;
}

}  // namespace

// The match is exact and case-sensitive; on false, *out keeps its earlier value.
bool ParsePlatform(std::string_view text, Platform* out) {
  if (text == "android") {
    *out = Platform::Android;
  } else if (text == "desktop") {
    *out = Platform::Desktop;
  } else {
    return false;
  }
  return true;
}

std::string_view PlatformName(Platform platform) {
  return platform == Platform::Android ? "android" : "desktop";
}

void Application::Configure(const AppFolders& folders, Platform platform) {
  auto& s = State();
  s.folders = folders;
  s.platform = platform;
  // Passing an error_code keeps a folder that cannot be created from throwing. The paths are
  // stored beforehand either way, and an empty path is skipped.
  std::error_code ec;
  if (!folders.data.empty()) std::filesystem::create_directories(folders.data, ec);
  if (!folders.cache.empty()) std::filesystem::create_directories(folders.cache, ec);
}

// The reference is to the shared state, so a later Configure changes what it shows.
const std::filesystem::path& Application::appFolder() {
  return State().folders.app;
}
std::string Application::dataPath() {
  return State().folders.app.string();
}
std::string Application::persistentDataPath() {
  return State().folders.data.string();
}
std::string Application::temporaryCachePath() {
  return State().folders.cache.string();
}
std::string Application::streamingAssetsPath() {
  return (State().folders.app / "StreamingAssets").string();
}
std::filesystem::path Application::resourcesFolder() {
  return State().folders.app / "Resources";
}
Platform Application::platform() {
  return State().platform;
}

void Application::Quit() {
  // Without a current world the request is dropped, not remembered.
  if (World* world = World::Current()) world->RequestQuit();
}

void Application::OpenURL(const std::string& url) {
  State().opened_urls.push_back(url);
  Log::Info("OpenURL " + url);
}

// Lists URLs in call order, repeats included; the reference sees later additions.
const std::vector<std::string>& Application::openedUrls() {
  return State().opened_urls;
}

int Application::sleepTimeout() {
  return State().sleep_timeout;
}
void Application::setSleepTimeout(int seconds) {
  State().sleep_timeout = seconds;
}

}  // namespace engine
