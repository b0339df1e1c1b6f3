#include "content/update_manager.h"

namespace tabla {

engine::Routine UpdateManager::RequestVersionInfo(bool) {
  co_return;
}

engine::Routine UpdateManager::HotUpdateHandle(std::function<void()> finishFunc) {
  updateFinish = std::move(finishFunc);
  if (updateFinish) updateFinish();
  co_return;
}

void UpdateManager::SkipHotUpdate() {
  if (updateFinish) updateFinish();
}

}  // namespace tabla
