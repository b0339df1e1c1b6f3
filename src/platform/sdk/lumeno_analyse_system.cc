/*
 * Sends analytics events over HTTP with a persistent cache behind them. An event is first appended
 * to the cache preference, then Upload marks it in flight and starts Send, which takes one
 * matching entry out of the cache on success. RetryReportCachedEvents feeds leftover entries
 * through the same path. The URL table, chosen URL, public properties and in-flight set are static
 * state shared by these steps, and a URL has to be available before an event is reported.
 */
#include "platform/sdk/lumeno_analyse_system.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/base/coroutine_manager.h"
#include "core/config/app_data.h"
#include "engine/base/log.h"
#include "engine/scene/web_await.h"
#include "engine/storage/preferences.h"
#include "platform/native/text_object.h"

namespace Lumeno::Rumtime::LumenoAnalyse {
namespace {

using engine::Log;
using engine::PlayerPrefs;

std::string AppName() {
  std::shared_ptr<tabla::ChannelData> channel = tabla::AppData::ChannelData();
  return channel ? channel->AppName : std::string();
}

// The cached form of an event: every "|" as \u007c ("|" occurs in JSON texts only inside strings,
// where the escape reads the same).
std::string Escaped(const std::string& event) {
  std::string out;
  out.reserve(event.size());
  for (char c : event) {
    if (c == '|') {
      out += "\\u007c";
    } else {
      out += c;
    }
  }
  return out;
}

// Splits the cache at each bar and drops empty pieces. For "a|b|" the bars at 1 and 3 give a and
// b; the third pass starts at 4, finds no bar, takes 4 as the end and adds nothing, then start
// becomes 5 and the loop ends.
std::vector<std::string> CachedPieces() {
  std::vector<std::string> pieces;
  const std::string cache = PlayerPrefs::GetString(LumenoAnalyseSystem::kCacheKey, "");
  std::size_t start = 0;
  while (start <= cache.size()) {
    std::size_t bar = cache.find('|', start);
    if (bar == std::string::npos) bar = cache.size();
    if (bar > start) pieces.push_back(cache.substr(start, bar - start));
    start = bar + 1;
  }
  return pieces;
}

void StorePieces(const std::vector<std::string>& pieces) {
  if (pieces.empty()) {
    PlayerPrefs::DeleteKey(LumenoAnalyseSystem::kCacheKey);
  } else {
    std::string cache;
    for (const auto& p : pieces) cache += p + "|";
    PlayerPrefs::SetString(LumenoAnalyseSystem::kCacheKey, cache);
  }
  PlayerPrefs::Save();
}

}  // namespace

LumenoAnalyseSystem* LumenoAnalyseSystem::GetInstance() {
  static LumenoAnalyseSystem instance;
  return &instance;
}

void LumenoAnalyseSystem::SetAppEventReportUrlDic(const std::string& jsonData) {
  if (jsonData.empty()) return;
  // Parsing comes before the clear, so a text that makes the parser throw leaves the old table in
  // place.
  tabla::TextObject table = tabla::ParseTextObject(jsonData);
  eventReportUrlDic_.clear();
  for (const auto& [name, url] : table.pairs) eventReportUrlDic_[name] = url;
  const std::string app = AppName();
  if (auto it = eventReportUrlDic_.find(app); it != eventReportUrlDic_.end()) {
    reportUrl_ = it->second;
  } else {
    Log::Error(fmt::format("SetAppEventReportUrlDic Failed,jsonData:{0},AppName:{1}", jsonData, app));
  }
}

void LumenoAnalyseSystem::SetAppEventReportUrlDic(const std::optional<std::map<std::string, std::string>>& dic) {
  const std::string app = AppName();
  if (!dic) {
    Log::Error("SetAppEventReportUrlDic Failed! reportUrlDic is null, Appname:" + app);
    return;
  }
  eventReportUrlDic_ = *dic;
  if (auto it = dic->find(app); it != dic->end()) {
    reportUrl_ = it->second;
  } else {
    Log::Error(fmt::format("SetAppEventReportUrlDic Failed,reportUrlDic:{0},AppName:{1}", nlohmann::json(*dic).dump(), app));
  }
}

// Keeps a URL already chosen; otherwise it looks the app name up again, which helps when the
// channel data arrived after the table was set.
bool LumenoAnalyseSystem::ResolveUrl() {
  if (!reportUrl_.empty()) return true;
  const std::string app = AppName();
  auto it = eventReportUrlDic_.find(app);
  if (it == eventReportUrlDic_.end()) {
    Log::Error("Unable to find event reporting URL! Appname:" + app);
    return false;
  }
  reportUrl_ = it->second;
  return true;
}

void LumenoAnalyseSystem::ReportEvent(const std::string& eventJsonData) {
  if (!ResolveUrl()) return;
  const std::string cached = Escaped(eventJsonData);
  std::vector<std::string> pieces = CachedPieces();
  pieces.push_back(cached);
  StorePieces(pieces);
  Upload(eventJsonData, cached);
}

// The entry joins the set before the coroutine is added, because the guard in Send removes it and
// a retry reads the set to skip it. The insert also has to precede the move of cached.
void LumenoAnalyseSystem::Upload(std::string body, std::string cached) {
  inFlight_.insert(cached);
  tabla::CoroutineManager::AddCoroutine(Send(reportUrl_, std::move(body), std::move(cached)),
                                        "LumenoAnalyseSystem.Send");
}

// The texts are taken by value because the coroutine can outlive the caller's strings while it
// waits.
engine::Routine LumenoAnalyseSystem::Send(std::string url, std::string body, std::string cached) {
  // Leaves the in-flight set however the routine ends (a stopped routine included).
  struct InFlight {
    std::string cached;
    ~InFlight() {
      if (auto it = inFlight_.find(cached); it != inFlight_.end()) inFlight_.erase(it);
    }
  } in_flight{cached};
  auto request = engine::WebRequest::Post(url, std::move(body), "application/json");
  request->Send();
  co_await engine::WaitForRequest(request);
  if (request->result() != engine::WebResult::Success) {
    Log::Error("Error: " + request->error());
    co_return;
  }
  // The cache is read again after the wait, as other events may have been added or removed
  // meanwhile. Only the first match goes, so of two identical events one success clears one.
  std::vector<std::string> pieces = CachedPieces();
  for (auto it = pieces.begin(); it != pieces.end(); ++it)
    if (*it == cached) {
      pieces.erase(it);
      break;
    }
  StorePieces(pieces);
  Log::Info("Event sent successfully");
}

void LumenoAnalyseSystem::RetryReportCachedEvents() {
  std::vector<std::string> pieces = CachedPieces();
  if (pieces.empty()) {
    StorePieces(pieces);
    return;
  }
  if (!ResolveUrl()) return;
  // A copy is used up so that each in-flight entry hides one cached twin, and so that Upload can
  // add to the real set during the loop. With A, A, B cached and one A in flight, the first A is
  // skipped and the second A and B are sent.
  std::multiset<std::string> busy = inFlight_;
  for (const std::string& piece : pieces) {
    if (auto it = busy.find(piece); it != busy.end()) {
      busy.erase(it);
      continue;
    }
    Upload(piece, piece);
  }
}

std::string LumenoAnalyseSystem::ToJson(const PublicProperties& p) {
  nlohmann::ordered_json j;
  j["uid"] = p.uid;
  j["device_id"] = p.device_id;
  j["channel_id"] = p.channel_id;
  j["app_version"] = p.app_version;
  j["os"] = p.os;
  j["os_version"] = p.os_version;
  j["device_model"] = p.device_model;
  return j.dump();
}

std::string LumenoAnalyseSystem::ToJson(const EventData& e) {
  nlohmann::ordered_json j;
  j["event_name"] = e.event_name;
  j["event_timestamp"] = e.event_timestamp;
  // The value is a string holding JSON text, so it is written as a quoted, escaped string and not
  // as a nested object.
  j["public_properties"] = e.public_properties;
  j["event_properties"] = {{"property1", e.event_properties.property1}, {"property2", e.event_properties.property2}};
  j["user_properties"] = {{"user_property1", e.user_properties.user_property1},
                          {"user_property2", e.user_properties.user_property2}};
  return j.dump();
}

void LumenoAnalyseSystem::UpdatePublicProperties(const std::optional<PublicProperties>& publicProperties) {
  if (!publicProperties) {
    Log::Error("UpdatePublicProperties Failed! publicProperties is null, Appname:" + AppName());
    return;
  }
  cachedPublicProp_ = ToJson(*publicProperties);
}

// The caller's public_properties is replaced by the cached text, which is empty until
// UpdatePublicProperties has run.
void LumenoAnalyseSystem::ReportEvent(const EventData& eventData) {
  EventData event = eventData;
  event.public_properties = cachedPublicProp_;
  const std::string text = ToJson(event);
  if (reportUrl_.empty()) {
    Log::Error("Unable to find event reporting URL! Appname:" + AppName());
    return;
  }
  const std::string cached = Escaped(text);
  std::vector<std::string> pieces = CachedPieces();
  pieces.push_back(cached);
  StorePieces(pieces);
  Upload(text, cached);
}

// The stored events stay in the preferences, so a later retry can still find them once a URL table
// is set.
void LumenoAnalyseSystem::Reset() {
  eventReportUrlDic_.clear();
  reportUrl_.clear();
  cachedPublicProp_.clear();
  inFlight_.clear();
}

}  // namespace Lumeno::Rumtime::LumenoAnalyse
