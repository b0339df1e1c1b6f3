/*
 * Answers questions about the simulated phone from the global Fixture's facts and records actions
 * such as Vibrate and OpenURL in the global Journal. State outside the fixture sits in
 * function-local statics: the launch URL, the deep-link listeners and the location status, all of
 * which Reset clears. Location is a small state machine: Start reads the facts and picks a state,
 * and status() itself turns Initializing into Running when asked, since nothing here ticks it.
 * SetScript rewrites the facts and leaves the current status alone.
 */
#include "engine/device/device.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/base/log.h"
#include "engine/java/answers.h"
#include "engine/java/fixture.h"
#include "engine/java/journal.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

using java::Fixture;

void Record(const char* cls, const char* method, nlohmann::ordered_json args,
            nlohmann::ordered_json result = {{"type", "void"}}) {
  java::Journal::Global().Add({"device", cls, method, std::move(args), std::move(result)});
}

nlohmann::ordered_json Text(std::string_view s) {
  return nlohmann::ordered_json::array({java::TypedText(s)});
}

std::string& LaunchUrl() {
  static std::string url;
  return url;
}

Delegate<void(const std::string&)>& DeepLinkEvent() {
  static Delegate<void(const std::string&)> event;
  return event;
}

struct LocationState {
  LocationService::Status status = LocationService::Status::Stopped;
  double ready_at = 0;  // game time at which Initializing turns Running
};

LocationState& Location() {
  static LocationState state;
  return state;
}

// Without a current World the clock stands at 0, so a Start with a positive wait stays
// Initializing until a world's time reaches it.
double GameTime() {
  return World::Current() ? Time::time() : 0;
}

}  // namespace

std::string Device::deviceModel() {
  return Fixture::Global().FactString("model", "SM A1");
}

std::string Device::operatingSystem() {
  return Fixture::Global().FactString("os", "Android 13");
}

void Device::Vibrate() {
  Record("Handheld", "Vibrate", nlohmann::ordered_json::array());
}

bool Device::HasUserAuthorizedPermission(std::string_view permission) {
  return java::PermissionGranted(Fixture::Global(), permission);
}

void Device::RequestUserPermission(std::string_view permission) {
  Fixture& fixture = Fixture::Global();
  bool grant = fixture.FactBool("grantOnRequest", true);
  if (grant) {
    nlohmann::json table = fixture.Fact("permissions");
    // Anything but an object is replaced by an empty table; an existing table keeps its other
    // permissions.
    if (!table.is_object()) table = nlohmann::json::object();
    table[std::string(permission)] = true;
    fixture.SetFact("permissions", table);
  }
  // The journal holds the answer either way. A refusal leaves the table alone, so a permission
  // granted earlier stays granted.
  Record("Permission", "RequestUserPermission", Text(permission), {{"type", "boolean"}, {"value", grant}});
}

NetworkReachability Device::internetReachability() {
  std::string r = Fixture::Global().FactString("reachability", "wifi");
  // Any text but "none" and "carrier" counts as the local network, so a misspelt fact reads as
  // online.
  if (r == "none") return NetworkReachability::NotReachable;
  if (r == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

int Device::screenWidth() {
  return Screen::width();
}

int Device::screenHeight() {
  return Screen::height();
}

Rect Device::safeArea() {
  nlohmann::json area = Fixture::Global().Fact("safeArea");
  // All four entries must be numbers, or the whole screen is used: [0, 60, 720, 1480] gives a Rect
  // at y 60, while [0, 60, 720] is ignored.
  if (area.is_array() && area.size() == 4 &&
      std::all_of(area.begin(), area.end(), [](auto& v) { return v.is_number(); }))
    return {area[0].get<float>(), area[1].get<float>(), area[2].get<float>(), area[3].get<float>()};
  return {0, 0, static_cast<float>(screenWidth()), static_cast<float>(screenHeight())};
}

std::string Device::identifier() {
  return Settings::Global().GetString("platform.packageId", "com.tabla.app");
}

void Device::OpenURL(const std::string& url) {
  Record("Application", "OpenURL", Text(url));
  Application::OpenURL(url);
}

// The reference is to the live string: a later SetLaunchUrl, ActivateDeepLink or Reset changes
// what it reads, so copy it to keep a value.
const std::string& Device::absoluteURL() {
  return LaunchUrl();
}

void Device::SetLaunchUrl(std::string url) {
  LaunchUrl() = std::move(url);
}

void Device::ActivateDeepLink(const std::string& url) {
  Record("Application", "deepLinkActivated", Text(url));
  // Stored before the listeners run, so one that reads absoluteURL sees the new link.
  LaunchUrl() = url;
  for (const auto& listener : DeepLinkEvent().listeners()) {
    // The try sits inside the loop so that a listener's exception is logged and the ones after it
    // still hear of the link.
    try {
      listener->Invoke(url);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in a deep-link listener");
    }
  }
}

Delegate<void(const std::string&)>& Device::DeepLinkActivated() {
  return DeepLinkEvent();
}

void Device::Reset() {
  LaunchUrl().clear();
  Location() = LocationState();
  DeepLinkEvent() = nullptr;
}

bool LocationService::isEnabledByUser() {
  return Fixture::Global().FactBool("locationEnabled", true);
}

LocationService::Status LocationService::status() {
  LocationState& s = Location();
  // A Start at game time 12 with a wait of 3 sets ready_at to 15: asked at 14.9 the service is
  // still Initializing, at 15 it turns Running and stays so.
  if (s.status == Status::Initializing && GameTime() >= s.ready_at) s.status = Status::Running;
  return s.status;
}

void LocationService::Start(float desired_accuracy_meters, float update_distance_meters) {
  Record("LocationService", "Start",
         nlohmann::ordered_json::array({{{"type", "float"}, {"value", desired_accuracy_meters}},
                                        {{"type", "float"}, {"value", update_distance_meters}}}));
  LocationState& s = Location();
  // A repeated Start is journaled but does not restart the wait or read the facts again.
  if (s.status == Status::Initializing || s.status == Status::Running) return;
  const Fixture& f = Fixture::Global();
  if (!isEnabledByUser() || f.FactBool("locationFails", false)) {
    s.status = Status::Failed;
    return;
  }
  // A fact that is not a number means no wait, so the next status() already gives Running.
  nlohmann::json seconds = f.Fact("locationInitSeconds");
  s.status = Status::Initializing;
  s.ready_at = GameTime() + (seconds.is_number() ? seconds.get<double>() : 0.0);
}

void LocationService::Stop() {
  Record("LocationService", "Stop", nlohmann::ordered_json::array());
  Location().status = Status::Stopped;
}

bool LocationService::SetScript(const std::string& script) {
  std::istringstream in(script);
  std::string verb;
  in >> verb;
  Fixture& f = Fixture::Global();
  // Writes all three facts each time so that nothing lingers from an earlier script: "fix 1 2"
  // after "failed" also clears locationFails.
  auto set = [&f](bool enabled, bool fails, double seconds) {
    f.SetFact("locationEnabled", enabled);
    f.SetFact("locationFails", fails);
    f.SetFact("locationInitSeconds", seconds);
  };
  double a = 0, b = 0;
  std::string rest;
  // The failed read of rest demands the end of the text, so "off now" is refused. Each branch
  // tests its whole line before it calls set, which is why a false result leaves the facts
  // untouched.
  if (verb == "off" && !(in >> rest)) {
    set(false, false, 0);
  } else if (verb == "failed" && !(in >> rest)) {
    set(true, true, 0);
  } else if (verb == "initializing" && (in >> a) && a >= 0 && std::isfinite(a) && !(in >> rest)) {
    set(true, false, a);
  } else if (verb == "fix" && (in >> a >> b) && std::abs(a) <= 90 && std::abs(b) <= 180 && !(in >> rest)) {
    set(true, false, 0);
    f.SetFact("latitude", a);
    f.SetFact("longitude", b);
  } else {
    return false;
  }
  return true;
}

// Read straight from the fact whatever the status is, so a new "fix" shows without another Start.
float LocationService::latitude() {
  nlohmann::json v = Fixture::Global().Fact("latitude");
  return v.is_number() ? v.get<float>() : 14.5995f;
}

float LocationService::longitude() {
  nlohmann::json v = Fixture::Global().Fact("longitude");
  return v.is_number() ? v.get<float>() : 120.9842f;
}

}  // namespace engine
