/*
 * Answers the free space query from the file system, clamping counts above INT64_MAX, which a cast
 * would make negative.
 */
#include "core/links/platform_links.h"

#include "engine/base/disk_space.h"
#include "engine/scene/application.h"

namespace tabla {

std::int64_t NativeUtilsLink::GetFreeDiskSpace() {
  const std::uint64_t free = engine::files::FreeBytes(engine::Application::persistentDataPath());
  return free > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(free);
}

}  // namespace tabla
