// Device: the simulated phone's services, from the fixture's device facts (engine/java/fixture.h)
// and the settings. Every action is journaled with the kind "device".
//
// Facts: model ("SM A1"), os ("Android 13"), reachability ("wifi", "carrier" or "none"; "wifi"),
// safeArea ([x, y, width, height] in pixels from the bottom-left; the whole screen), permissions and
// grantOnRequest (see java/answers.h). The setting "platform.packageId" is the package identifier
// ("com.tabla.app"); the screen's size is the engine's Screen.
//
// The launch URL is what the player was started with (--deep-link); ActivateDeepLink is a deep link
// that opens the running app: it becomes the absolute URL and DeepLinkActivated fires. Main thread,
// except where said.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/delegate.h"
#include "engine/base/rect.h"
#include "engine/device/link_text.h"

namespace engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

class Device {
 public:
  static std::string deviceModel();
  static std::string operatingSystem();

  // The engine's short vibration.
  static void Vibrate();

  static bool HasUserAuthorizedPermission(std::string_view permission);
  // Granted at once unless the fact grantOnRequest is false; the answer is not reported.
  static void RequestUserPermission(std::string_view permission);

  static NetworkReachability internetReachability();

  static Rect safeArea();
  static int screenWidth();
  static int screenHeight();

  static std::string identifier();

  // Opens the URL in the system browser: journaled and logged, never through a shell.
  static void OpenURL(const std::string& url);

  static const std::string& absoluteURL();
  static void SetLaunchUrl(std::string url);
  static void ActivateDeepLink(const std::string& url);
  static Delegate<void(const std::string&)>& DeepLinkActivated();

  // Tests: no launch URL, no listeners.
  static void Reset();
};

// The location service, a scripted state machine over the device facts: "locationEnabled" (true),
// "locationFails" (false), "locationInitSeconds" (0: a fix at once), "latitude" and "longitude"
// (14.5995, 120.9842). Start (journaled) moves a stopped or failed service to Failed when location is
// off or the device says it fails, else to Initializing, which turns Running once the given game
// seconds have passed since the start. Stop (journaled) stops it. The last data is the facts' fix as
// single-precision numbers. SetScript is the player's `device location` command.
class LocationService {
 public:
  enum class Status { Stopped = 0, Initializing = 1, Running = 2, Failed = 3 };
  static bool isEnabledByUser();
  static Status status();
  static void Start(float desired_accuracy_meters, float update_distance_meters);
  static void Stop();
  static float latitude();
  static float longitude();

  // "off", "initializing SECONDS", "failed" or "fix LAT LON"; false (nothing changed) for any other.
  static bool SetScript(const std::string& script);
};

}  // namespace engine
