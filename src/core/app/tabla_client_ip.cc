// TablaClient: the IP country record and the Android 8 crash workaround.
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/app/startup_failure.h"
#include "core/app/tabla_client.h"
#include "core/base/coroutine_manager.h"
#include "core/base/logger.h"
#include "core/base/number_text.h"
#include "core/base/text_format.h"
#include "core/config/tabla_const.h"
#include "core/links/platform_links.h"
#include "core/util/common_utils.h"
#include "engine/scene/web_await.h"
#include "engine/storage/preferences.h"

namespace tabla {
namespace {

constexpr const char* kIpInfoKey = "IpInfo";

// Keeps the fraction of a second; GetIPInfo stores this value and RequestIP compares against it.
double SecondsSinceEpoch() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A stored "time": decimal text, or a number.
double ReadTime(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  const std::string text = value.get<std::string>();
  // stod stops at the first character it cannot use, so the count is checked: "17x" uses 2 of 3
  // characters and is refused. Text with no leading number makes stod itself throw; RequestIP
  // catches both.
  size_t used = 0;
  const double time = std::stod(text, &used);
  if (used != text.size()) throw std::invalid_argument("IpInfo time is not a number: " + text);
  return time;
}

}  // namespace

void TablaClient::StartGetIPInfo() {
  ipUrl_ = FormatText("{0}://{1}/{2}?key={3}", {TablaConst::IPProtocol, TablaConst::IPHost(),
                                                TablaConst::IPPath, TablaConst::IPKeyValue()});
  CoroutineManager::AddCoroutine(GetIPInfo(ipUrl_), "TablaClient.GetIPInfo");
}

// Works from the record of an earlier lookup. A lookup started here writes only to the
// preferences, so ipStr_ and ipCountryCode_ show its answer only after a later RequestIP.
void TablaClient::RequestIP() {
  try {
    ipStr_ = engine::PlayerPrefs::GetString(kIpInfoKey);
    if (ipStr_.empty()) {
      StartGetIPInfo();
      return;
    }
    const nlohmann::json record = nlohmann::json::parse(ipStr_);
    if (!record.is_object()) throw std::invalid_argument("IpInfo is not a JSON object");
    if (auto code = record.find("countryCode"); code != record.end())
      ipCountryCode_ = code->get<std::string>();
    if (auto time = record.find("time"); time != record.end()) ipTime_ = ReadTime(*time);
    const double now = std::floor(SecondsSinceEpoch());
    // Any country but "PH" is looked up at every start; a "PH" record is kept until it is too old.
    // Without a "time" ipTime_ stays 0 and the age counts from 1970. As `now` is floored, a record
    // stored at 1000.7 and read at 1000.9 has age -0.7, which is simply not expired.
    if (ipCountryCode_ != "PH" || now - ipTime_ > TablaConst::IpInfoVaildDuration) {
      StartGetIPInfo();
    }
  } catch (...) {
    const std::string text = ExceptionText(std::current_exception());
    Logger::Error(text);
    CommonUtils::ReportException("RequestIPException", text, "TablaClient.RequestIP");
  }
}

// The URL carries the service's access key: it is never logged.
engine::Routine TablaClient::GetIPInfo(std::string url) {
  auto request = engine::WebRequest::Get(std::move(url));
  request->Send();
  engine::WaitUntil done = engine::WaitForRequest(request);
  co_await done;
  if (request->isNetworkError()) co_return;
  // An error answer must not replace a good record.
  if (request->isHttpError()) {
    Logger::Warning("IP lookup answered " + std::to_string(request->responseCode()) +
                    "; the stored record stays");
    co_return;
  }
  // With exceptions switched off, bad JSON gives a discarded value, which is not an object and so
  // takes the branch below. The ordered type keeps the answer's key order when it is written back.
  nlohmann::ordered_json record = nlohmann::ordered_json::parse(request->text(), nullptr, false);
  if (!record.is_object()) {
    Logger::Warning("IP lookup answered something that is not a JSON object; the stored record stays");
    co_return;
  }
  // Replaces any "time" in the answer with the local clock, as decimal text that ReadTime accepts.
  record["time"] = FloatText(SecondsSinceEpoch());
  engine::PlayerPrefs::SetString(kIpInfoKey, record.dump());
}

// Tries again every second, without limit, until the call reports success; an exception ends the
// attempts for good.
engine::Routine TablaClient::BeginFix() {
  for (;;) {
    bool fixed = false;
    try {
      fixed = TovenkitLink::Get().FixAndroidOCrash();
    } catch (...) {
      Logger::Error("FixAndroidOCrash Error ! " + ExceptionText(std::current_exception()));
      co_return;
    }
    if (fixed) {
      Logger::Infor("FixAndroidOCrash Suceecss");
      co_return;
    }
    engine::WaitForSeconds retry(1);
    co_await retry;
  }
}

}  // namespace tabla
