/*
 * Holds the one table of links, built empty on first use.
 */
#include "core/base/host_links.h"

namespace tabla {

HostLinks& HostLinks::Get() {
  static HostLinks links;
  return links;
}

}  // namespace tabla
