/*
 * Writes one warning whose text spells out canSkip, so the log shows which variant was requested.
 */
#include "net/net_work_utils.h"

#include "engine/base/log.h"

namespace tabla::net {

void NetWorkUtils::OpenNetworkDetection(bool canSkip) {
  engine::Log::Warning(canSkip ? "NetWorkUtils.OpenNetworkDetection(true)"
                               : "NetWorkUtils.OpenNetworkDetection(false)");
}

}  // namespace tabla::net
