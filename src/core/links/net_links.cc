/*
 * The fallback request is a coroutine that finishes without using its arguments, so it queues no
 * result.
 */
#include "core/links/net_links.h"

namespace tabla {

engine::Routine CorvanaHttpClientLink::request(std::string id, std::shared_ptr<engine::WebRequest> www,
                                               bool isByte) {
  (void)id;
  (void)www;
  (void)isByte;
  co_return;
}

}  // namespace tabla
