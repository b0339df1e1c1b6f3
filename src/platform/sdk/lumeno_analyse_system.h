// LumenoAnalyseSystem: the game's own event analytics. The scripts install a table from app name to
// report URL; each event is one POST of its JSON text ("Content-Type: application/json") to the URL
// of ChannelData.AppName.
//
// Nothing accepted is lost, even when the process is killed: ReportEvent appends the event to the
// preference "CachedEvents" (each entry followed by "|", a "|" inside written as \u007c, the same
// JSON) and saves before its request starts; a success removes one occurrence and deletes the key
// once it is empty; a failure (no connection, or a status of 400 or more) logs "Error: " + the
// request's error and leaves it cached. RetryReportCachedEvents starts an upload of every cached
// entry that is not in flight in this process, without taking it out first; with no URL to be found
// it logs the error and leaves the cache as it is. So an event reaches the server at least once (a
// kill after the server got it may send it again). An event given while no URL is known is dropped
// with the error line: it was never accepted.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/routine.h"

namespace Lumeno::Rumtime::LumenoAnalyse {

struct PublicProperties {
  int uid = 0;
  std::string device_id, channel_id, app_version, os, os_version, device_model;
};
struct EventProperties {
  int property1 = 0;
  std::string property2;
};
struct UserProperties {
  int user_property1 = 0;
  std::string user_property2;
};
struct EventData {
  std::string event_name;
  std::int64_t event_timestamp = 0;
  std::string public_properties;
  EventProperties event_properties;
  UserProperties user_properties;
};

class LumenoAnalyseSystem {
 public:
  static constexpr const char* kCacheKey = "CachedEvents";

  static LumenoAnalyseSystem* GetInstance();

  static void SetAppEventReportUrlDic(const std::string& jsonData);
  static void SetAppEventReportUrlDic(const std::optional<std::map<std::string, std::string>>& reportUrlDic);
  static void ReportEvent(const std::string& eventJsonData);
  static void RetryReportCachedEvents();

  // The typed form (host code only).
  static void UpdatePublicProperties(const std::optional<PublicProperties>& publicProperties);
  static void ReportEvent(const EventData& eventData);

  static const std::string& reportUrl() { return reportUrl_; }
  // The JSON of a record, fields in declaration order.
  static std::string ToJson(const EventData& eventData);
  static std::string ToJson(const PublicProperties& properties);
  // Tests: no table, no URL, nothing in flight.
  static void Reset();

 private:
  static bool ResolveUrl();
  static void Upload(std::string body, std::string cached);
  static engine::Routine Send(std::string url, std::string body, std::string cached);

  static inline std::map<std::string, std::string> eventReportUrlDic_;
  static inline std::string reportUrl_;
  static inline std::string cachedPublicProp_;
  static inline std::multiset<std::string> inFlight_;
};

}  // namespace Lumeno::Rumtime::LumenoAnalyse
