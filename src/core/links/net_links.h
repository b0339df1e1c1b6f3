// What the host core calls of the network layer: the connection facade (TcpClient) and the HTTP
// client (CorvanaHttpClient). The handler fields are relays: the installed implementation forwards
// the real fields' calls into them, and the core subscribes to the relays. They belong to the link
// slot, not to an implementation, so subscriptions hold whenever and however often the network
// layer is installed. Defaults: nothing to tick, nothing to deliver.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/base/link.h"
#include "engine/base/delegate.h"
#include "engine/scene/routine.h"

namespace engine {
class WebRequest;
}

namespace tabla {

// A received game-server packet as the scripts get it.
struct PacketView {
  int CommandID = 0;
  int ErrorCode = 0;
  std::string_view Body;
};

class TcpClientLink : public Link<TcpClientLink> {
 public:
  virtual void disConnect() {}
  // Hands received connection events and packets to the handlers and flushes the send queue.
  virtual void TickClient() {}

  static inline engine::Delegate<void(const PacketView& packet)> ReceiveTcpHanler;
  static inline engine::Delegate<void(const std::string& error)> TcpErrorHandler;
};

class CorvanaHttpClientLink : public Link<CorvanaHttpClientLink> {
 public:
  // Delivers the queued HTTP results to the handlers.
  virtual void releaseMessage() {}
  // CorvanaHttpClient.request(id, www, isByte), not started: sends `www` and queues its result under
  // `id`. The default ends at once without sending.
  virtual engine::Routine request(std::string id, std::shared_ptr<engine::WebRequest> www, bool isByte);

  // (request id, text result)
  static inline engine::Delegate<void(const std::string& id, const std::string& json)> ReceiveHttpHandler;
  // (request id, bytes result)
  static inline engine::Delegate<void(const std::string& id, const std::string& bytes)>
      ReceiveHttpBytesHandler;
  // (url, error text)
  static inline engine::Delegate<void(const std::string& url, const std::string& error)> HttpErrorHandler;
  // The network diagnosis result JSON.
  static inline engine::Delegate<void(const std::string& res)> ReceiveNetDetectionHandler;
};

}  // namespace tabla
