// ADLocalLog: the daily logic log. The scripts add lines; every 2 s of unscaled time (and when the
// component goes) the buffered lines are appended to the day's file basePath + "yyyyMMdd" (local
// time) after a line with the local time "HH:mm:ss". The hour index "AllLogFileRecord" (JSON: day ->
// hour -> the day file's length when that hour's first block was written) lets a day or the part of
// a day around a time be uploaded.
//
// Start-up (Awake) probes that the folder is writable; otherwise logging stays off for the run. A
// corrupt index is logged as an error and logging goes on with an empty one. The index is replaced
// whole and atomically on each change. A flush that cannot write logs an error and keeps the lines
// for the next one.
//
// One instance, on the root's object. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace tabla {

class ADLocalLog final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("ADLocalLog")

  static ADLocalLog* Instance() { return instance_; }

  static inline bool isEnable = false;
  // "{0}" the user id, "{1}" the day.
  static inline std::string logUrl;
  static inline std::string basePath;
  static inline std::string recordFilePath;
  static inline std::vector<std::string> caches;

  static void AddLog(const std::string& content);
  static bool IsCanLog() { return isEnable; }
  // The length of basePath + file; throws engine::FileError when it is missing.
  static std::int64_t GetFileLength(const std::string& file);
  // The byte range of the day file around `time` (seconds since 1970 UTC, read in local time).
  bool GetTimeInterval(const std::string& day, std::time_t time, std::int64_t* startPos,
                       std::int64_t* endPos);
  static bool SendFileToServer(const std::string& id, const std::string& url, const std::string& filepath,
                               const std::string& fieldname);
  static bool SendFileSegmentToServer(const std::string& id, const std::string& url,
                                      const std::string& filepath, std::int64_t start, std::int64_t end,
                                      const std::string& fieldname);
  // Uploads the part of the day's log around `timestamp` to logUrl as "SendLog".
  static void SendSegmentLogFile(const std::string& uid, std::int64_t timestamp);

  // The hour index as it is kept: day -> hour -> position.
  using Records = std::map<std::string, std::map<int, std::int64_t>>;
  const Records& fileRecords() const { return fileRecords_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadRecords();
  void SaveRecords();
  void Flush();

  static inline ADLocalLog* instance_ = nullptr;
  std::string lastDay_;
  int lastHour_ = -1;
  Records fileRecords_;
  float passtime_ = 0;
};

}  // namespace tabla
