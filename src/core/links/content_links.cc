/*
 * Fallback bodies for the asset package and the update phase: lookups find nothing, and each
 * routine ends without suspending, HotUpdateHandle after calling a non-empty finishFunc.
 */
#include "core/links/content_links.h"

namespace tabla {

engine::Routine VersionManagerLink::Init() {
  co_return;
}

bool VersionManagerLink::Contains(const std::string&) {
  return false;
}

std::optional<std::string> VersionManagerLink::LoadTextAsset(const std::string&) {
  return std::nullopt;
}

engine::Routine UpdateManagerLink::RequestVersionInfo(bool) {
  co_return;
}

engine::Routine UpdateManagerLink::HotUpdateHandle(std::function<void()> finishFunc) {
  if (finishFunc) finishFunc();
  co_return;
}

}  // namespace tabla
