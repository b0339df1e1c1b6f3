// Application: the folders and platform identity the player runs with, and the application-level
// requests (quit, open a URL, keep the screen awake).
//
// Folders: the app folder (holds Resources/, StreamingAssets/ and settings.json), the persistent data
// folder, the temporary cache folder, the streaming assets folder (app/StreamingAssets) and the
// built-in resources folder (app/Resources). Platform: "android" (the default, with the Java side
// simulated) or "desktop".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Platform { Android, Desktop };

// Parses "android" or "desktop"; false for anything else.
bool ParsePlatform(std::string_view text, Platform* out);
std::string_view PlatformName(Platform platform);

struct AppFolders {
  std::filesystem::path app;
  std::filesystem::path data;
  std::filesystem::path cache;
};

class Application {
 public:
  // Creates the data and cache folders when missing.
  static void Configure(const AppFolders& folders, Platform platform);

  static const std::filesystem::path& appFolder();
  static std::string dataPath();
  static std::string persistentDataPath();
  static std::string temporaryCachePath();
  static std::string streamingAssetsPath();
  static std::filesystem::path resourcesFolder();

  static Platform platform();
  static std::string_view platformName() { return PlatformName(platform()); }
  static bool isAndroid() { return platform() == Platform::Android; }
  static bool isMobilePlatform() { return isAndroid(); }

  // Ends the frame loop after the current frame.
  static void Quit();
  // Headless: logged and recorded.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();

  // Screen sleep timeout in seconds; -1 never sleeps, -2 follows the system setting.
  static int sleepTimeout();
  static void setSleepTimeout(int seconds);
};

}  // namespace engine
