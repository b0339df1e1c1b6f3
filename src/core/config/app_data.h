// AppData: the channel record and the server's version record.
//
// ChannelData() loads "Data/ChannelData" from the built-in resources when no record is held and
// keeps it. When that fails (missing, broken or of another type) it aborts the start-up: the
// root's fatal dialog (HostLinks::abort_error) with "Failed initialization! Code:1", a crash report
// "InitFaild" with "AppData:" + the local date and time + the failure, and an error log; the
// answer is then null and the next call tries again.
//
// HotUpdateData is null until the version check has read the first answer.
//
// Main thread only.
#pragma once

#include <memory>

#include "core/config/channel_data.h"
#include "core/config/hot_update_data.h"

namespace tabla {

class AppData {
 public:
  static std::shared_ptr<tabla::ChannelData> ChannelData();
  static void SetChannelData(std::shared_ptr<tabla::ChannelData> data);
  // Whether `data` is the record held now (no load is tried).
  static bool Holds(const tabla::ChannelData* data) { return data && channel_data_.get() == data; }

  static std::shared_ptr<tabla::HotUpdateData> HotUpdateData() { return hot_update_data_; }
  static void SetHotUpdateData(std::shared_ptr<tabla::HotUpdateData> data) {
    hot_update_data_ = std::move(data);
  }

  static constexpr const char* kChannelDataPath = "Data/ChannelData";

 private:
  static inline std::shared_ptr<tabla::ChannelData> channel_data_;
  static inline std::shared_ptr<tabla::HotUpdateData> hot_update_data_;
};

}  // namespace tabla
