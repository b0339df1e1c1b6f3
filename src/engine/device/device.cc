#include "engine/device/device.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/java/answers.h"
#include "engine/java/fixture.h"
#include "engine/java/journal.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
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

LocationService::Status& LocationStatus() {
  static LocationService::Status status = LocationService::Status::Stopped;
  return status;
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
    if (!table.is_object()) table = nlohmann::json::object();
    table[std::string(permission)] = true;
    fixture.SetFact("permissions", table);
  }
  Record("Permission", "RequestUserPermission", Text(permission), {{"type", "boolean"}, {"value", grant}});
}

NetworkReachability Device::internetReachability() {
  std::string r = Fixture::Global().FactString("reachability", "wifi");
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

const std::string& Device::absoluteURL() {
  return LaunchUrl();
}

void Device::SetLaunchUrl(std::string url) {
  LaunchUrl() = std::move(url);
}

void Device::ActivateDeepLink(const std::string& url) {
  Record("Application", "deepLinkActivated", Text(url));
  LaunchUrl() = url;
  for (const auto& listener : DeepLinkEvent().listeners()) {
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
  LocationStatus() = LocationService::Status::Stopped;
  DeepLinkEvent() = nullptr;
}

bool LocationService::isEnabledByUser() {
  return Fixture::Global().FactBool("locationEnabled", true);
}

LocationService::Status LocationService::status() {
  return LocationStatus();
}

void LocationService::Start(float desired_accuracy_meters, float update_distance_meters) {
  Record("LocationService", "Start",
         nlohmann::ordered_json::array({{{"type", "float"}, {"value", desired_accuracy_meters}},
                                        {{"type", "float"}, {"value", update_distance_meters}}}));
  LocationStatus() = isEnabledByUser() ? Status::Running : Status::Failed;
}

void LocationService::Stop() {
  Record("LocationService", "Stop", nlohmann::ordered_json::array());
  LocationStatus() = Status::Stopped;
}

float LocationService::latitude() {
  nlohmann::json v = Fixture::Global().Fact("latitude");
  return v.is_number() ? v.get<float>() : 14.5995f;
}

float LocationService::longitude() {
  nlohmann::json v = Fixture::Global().Fact("longitude");
  return v.is_number() ? v.get<float>() : 120.9842f;
}

}  // namespace engine
