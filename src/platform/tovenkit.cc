/*
 * Answers both queries from the global settings on each call and keeps no copy of its own.
 */
#include "platform/tovenkit.h"

#include "engine/storage/settings.h"

namespace tabla {

int Tovenkit::GetAPILevel() const {
  return static_cast<int>(engine::Settings::Global().GetInt(kApiLevelSetting, 0));
}

bool Tovenkit::FixAndroidOCrash() const {
  return engine::Settings::Global().GetBool(kFixAndroidOCrashSetting, false);
}

}  // namespace tabla
