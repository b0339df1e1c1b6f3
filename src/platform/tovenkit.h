// Tovenkit: the device plugin on the scene object "Tovenkit" (made on first use of Instance). This
// host is no Android device: the API level is the setting "platform.apiLevel" (default 0) and the
// Android 8 crash workaround reports the setting "platform.fixAndroidOCrash" (default false).
#pragma once

#include "core/base/singleton_component.h"

namespace tabla {

class Tovenkit final : public SingletonComponent<Tovenkit> {
 public:
  ENGINE_OBJECT_TYPE("Tovenkit")

  int GetAPILevel() const;
  bool FixAndroidOCrash() const;

  static constexpr const char* kApiLevelSetting = "platform.apiLevel";
  static constexpr const char* kFixAndroidOCrashSetting = "platform.fixAndroidOCrash";
};

}  // namespace tabla
