/*
 * Loads the channel record on first demand, holds it in a static shared pointer, and turns a load
 * exception into the start-up abort and a null answer. The loader throws with its own message for
 * each failure and the accessor catches it, so callers test for null.
 */
#include "core/config/app_data.h"

#include <stdexcept>

#include "core/base/clock_text.h"
#include "core/base/crash_report.h"
#include "core/base/fixed_texts.h"
#include "core/base/host_links.h"
#include "core/base/logger.h"
#include "core/config/core_data_types.h"
#include "engine/assets/resources.h"

namespace tabla {
namespace {

std::shared_ptr<tabla::ChannelData> LoadChannelData() {
  // The asset's type has to be registered before the load can build it; repeated calls return at
  // once.
  RegisterCoreDataTypes();
  auto asset = engine::Resources::LoadAsset(AppData::kChannelDataPath);
  if (!asset) throw std::runtime_error("Data/ChannelData is missing or broken among the built-in resources");
  auto data = std::dynamic_pointer_cast<tabla::ChannelData>(asset);
  if (!data) throw std::runtime_error("Data/ChannelData is not a ChannelData asset");
  return data;
}

void AbortStartUp(const std::exception& error) {
  // The hook may be unset; the crash report and the error log go out either way.
  if (auto& abort = HostLinks::Get().abort_error) abort(std::string(FixedTexts::InitFaild) + "1");
  CrashReport::Report("InitFaild", "AppData:" + LocalDateTimeText() + error.what(), "AppData.ChannelData");
  Logger::WriteLog(error.what(), LogLevel::ErrorLevel);
}

}  // namespace

std::shared_ptr<tabla::ChannelData> AppData::ChannelData() {
  if (channel_data_) return channel_data_;
  try {
    channel_data_ = LoadChannelData();
  } catch (const std::exception& e) {
    AbortStartUp(e);
    return nullptr;
  }
  return channel_data_;
}

// Null drops the held record, so the next ChannelData() loads it again. Holders of the old pointer
// keep their record.
void AppData::SetChannelData(std::shared_ptr<tabla::ChannelData> data) {
  channel_data_ = std::move(data);
}

}  // namespace tabla
