/*
 * Collects lines in the static caches and writes them in timed blocks to one file per day, keeping
 * an index of the byte offset at which each hour starts. Awake has to run first, because it sets
 * the paths and the flag that AddLog checks. Update drives Flush, which stores a new hour's offset
 * before appending that hour's first block. GetTimeInterval later turns those offsets into a byte
 * range, and SendSegmentLogFile uploads that range.
 */
#include "core/logs/ad_local_log.h"

#include <nlohmann/json.hpp>

#include "core/base/logger.h"
#include "core/base/text_format.h"
#include "core/logs/local_clock.h"
#include "core/logs/log_upload.h"
#include "core/util/util.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace tabla {
namespace {

namespace files = engine::files;
using Json = nlohmann::ordered_json;

// A day file that does not exist yet counts as 0, which is the offset where its first block will
// land.
std::int64_t LengthOrZero(const std::string& path) {
  return files::IsFile(path) ? static_cast<std::int64_t>(files::FileSize(path)) : 0;
}

// The index as written: {"20261230": {"9": 0, "10": 812}}. Throws for anything else.
ADLocalLog::Records ParseRecords(const std::string& text) {
  const Json root = Json::parse(text);
  if (!root.is_object()) throw std::runtime_error("the index is not a JSON object");
  ADLocalLog::Records records;
  for (const auto& [day, hours] : root.items()) {
    if (!hours.is_object()) throw std::runtime_error("the entry of " + day + " is not an object");
    auto& entry = records[day];
    for (const auto& [hour, position] : hours.items()) {
      // stoi stops at the first character that is not a digit, so "9x" gives 9 with one character
      // used and is refused by the size check. Text without a leading number makes stoi throw,
      // which LoadRecords catches like the other errors.
      size_t used = 0;
      const int h = std::stoi(hour, &used);
      if (used != hour.size() || h < 0 || h > 23 || !position.is_number_integer())
        throw std::runtime_error("the hour " + hour + " of " + day + " is not an hour with a position");
      entry[h] = position.get<std::int64_t>();
    }
  }
  return records;
}

}  // namespace

void ADLocalLog::Awake() {
  instance_ = this;
  basePath = Util::TempCachePath() + "LogicLog/";
  recordFilePath = basePath + "AllLogFileRecord";
  try {
    files::CreateDirectories(basePath);
    // An existing folder may still refuse new files, so an empty file is created and removed to
    // find out before AddLog starts to accept lines.
    const std::string probe = recordFilePath + "_t";
    files::WriteBytes(probe, "");
    files::RemoveFile(probe);
    isEnable = true;
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    isEnable = false;
  }
  if (isEnable) LoadRecords();
}

void ADLocalLog::LoadRecords() {
  fileRecords_.clear();
  const std::optional<std::string> text = files::TryReadBytes(recordFilePath);
  if (!text) return;
  try {
    fileRecords_ = ParseRecords(*text);
  } catch (const std::exception& e) {
    Logger::Error("ADLocalLog: the hour index " + recordFilePath +
                  " is unreadable and starts empty: " + e.what());
    fileRecords_.clear();
  }
}

void ADLocalLog::SaveRecords() {
  Json root = Json::object();
  for (const auto& [day, hours] : fileRecords_) {
    Json entry = Json::object();
    // JSON keys are text, so hour 9 is stored as "9" and ParseRecords turns it back into a number.
    for (const auto& [hour, position] : hours) entry[std::to_string(hour)] = position;
    root[day] = std::move(entry);
  }
  files::WriteAtomic(recordFilePath, root.dump());
}

void ADLocalLog::AddLog(const std::string& content) {
  if (isEnable) caches.push_back(content);
}

std::int64_t ADLocalLog::GetFileLength(const std::string& file) {
  return static_cast<std::int64_t>(files::FileSize(basePath + file));
}

void ADLocalLog::Update() {
  passtime_ += engine::Time::unscaledDeltaTime();
  if (passtime_ > 2) {
    Flush();
    passtime_ = 0;
  }
}

void ADLocalLog::OnDestroy() {
  Flush();
  // If a newer component has taken over the slot in its Awake, it keeps it.
  if (instance_ == this) instance_ = nullptr;
}

void ADLocalLog::Flush() {
  // With nothing buffered no index entry is made either, so an hour without lines is absent from
  // the index and GetTimeInterval has to cope with gaps.
  if (caches.empty()) return;
  const std::time_t now = LocalClock::Now();
  const std::string day = LocalTimeText(now, "%Y%m%d");
  const int hour = LocalTime(now).tm_hour;
  const std::string dayFile = basePath + day;
  try {
    if (day != lastDay_) {
      lastDay_ = day;
      lastHour_ = -1;  // the same hour of a new day starts a record of its own
      // emplace leaves a day loaded from the index as it is, so a restart on the same day keeps
      // the earlier offsets and skips the save.
      if (fileRecords_.emplace(day, std::map<int, std::int64_t>{}).second) SaveRecords();
    }
    if (hour != lastHour_) {
      lastHour_ = hour;
      // The length has to be taken before the append below. If the file holds 812 bytes when the
      // first block of hour 10 is due, the entry is 10 -> 812 and points at that block's time
      // line.
      if (fileRecords_[day].emplace(hour, LengthOrZero(dayFile)).second) SaveRecords();
    }
    std::string block = LocalTimeText(now, "%H:%M:%S") + "\n";
    for (const std::string& line : caches) block += line + "\n";
    files::AppendBytes(dayFile, block);
    caches.clear();
  } catch (const std::exception& e) {
    Logger::Error(std::string("ADLocalLog: cannot write the logic log: ") + e.what());
  }
}

// Widens the hour of `time` near its edges: up to minute 10 it starts from the previous hour if
// that is indexed, and from minute 50 it runs through the next hour. With offsets 9 -> 0, 10 ->
// 812 and 12 -> 2000, the time 10:05 gives 0 to 2000 and 10:55 gives 812 to 2000. When the start
// hour has no entry it returns false and writes neither output.
bool ADLocalLog::GetTimeInterval(const std::string& day, std::time_t time, std::int64_t* startPos,
                                 std::int64_t* endPos) {
  const std::tm local = LocalTime(time);
  const int h = local.tm_hour;
  const auto entry = fileRecords_.find(day);
  const std::map<int, std::int64_t> none;
  const std::map<int, std::int64_t>& hours = entry == fileRecords_.end() ? none : entry->second;
  // At hour 0 the previous hour would be -1, which is never in the index, so the range does not
  // reach back into the day before.
  const int startHour = local.tm_min <= 10 && hours.count(h - 1) ? h - 1 : h;
  const auto start = hours.find(startHour);
  if (start == hours.end()) {
    engine::Log::Warning("GetTimeInterval error. not found hour=" + std::to_string(startHour));
    return false;
  }
  *startPos = start->second;
  const int e = local.tm_min >= 50 ? h + 1 : h;
  // upper_bound finds the next indexed hour after e and so skips silent ones. With none left, as
  // for 23:55 where e is 24, the range ends at the file's present length.
  const auto later = hours.upper_bound(e);
  *endPos = later != hours.end() ? later->second : LengthOrZero(basePath + day);
  return true;
}

bool ADLocalLog::SendFileToServer(const std::string& id, const std::string& url, const std::string& filepath,
                                  const std::string& fieldname) {
  return UploadFile(id, url, filepath, fieldname);
}

bool ADLocalLog::SendFileSegmentToServer(const std::string& id, const std::string& url,
                                         const std::string& filepath, std::int64_t start, std::int64_t end,
                                         const std::string& fieldname) {
  return UploadFileSegment(id, url, filepath, start, end, fieldname);
}

void ADLocalLog::SendSegmentLogFile(const std::string& uid, std::int64_t timestamp) {
  // The local time of the instant: adding the seconds to the epoch's local time would be an hour
  // off for half the year where summer time exists.
  const auto t = static_cast<std::time_t>(timestamp);
  const std::string day = LocalTimeText(t, "%Y%m%d");
  std::int64_t startPos = 0, endPos = 0;
  // The index belongs to the component while this method is static, so without a live instance the
  // call ends in the same error as a time that is not indexed.
  ADLocalLog* self = instance_;
  if (self && self->GetTimeInterval(day, t, &startPos, &endPos)) {
    const std::string url = FormatText(logUrl, {uid, day});
    engine::Log::Warning(url);
    if (!SendFileSegmentToServer("SendLog", url, basePath + day, startPos, endPos, "txt"))
      engine::Log::Error("send log error. local error.");
  } else {
    engine::Log::Error("SendSegmentLog Error, not found time=" + LocalTimeText(t, "%Y-%m-%d %H:%M:%S"));
  }
}

}  // namespace tabla
