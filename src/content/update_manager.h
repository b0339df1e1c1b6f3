// UpdateManager: the update phase. Here it has no version server yet: the version request ends at
// once without a request, the hot update finishes at once, and skipping ends the phase.
#pragma once

#include <functional>

#include "core/base/singleton.h"
#include "engine/scene/routine.h"

namespace tabla {

class UpdateManager : public Singleton<UpdateManager> {
 public:
  static engine::Routine RequestVersionInfo(bool showProgress);
  // Keeps finishFunc as the finish action and calls it.
  engine::Routine HotUpdateHandle(std::function<void()> finishFunc);
  // Calls the finish action.
  void SkipHotUpdate();

  std::function<void()> updateFinish;
};

// LocalHotfix: the development switch that would point the version request at a development
// server; off.
class LocalHotfix {
 public:
  static inline bool isLocalHotfix = false;
  static inline std::string HotUpdateUrl;
};

}  // namespace tabla
