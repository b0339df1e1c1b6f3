/*
 * Joins the core's link interfaces to the network singletons in both directions. Calls from the
 * core go down through the two link classes, which hold no state of their own and pass each call
 * to the singleton. Events come up through the relay functions, which are subscribed to the
 * singletons' delegates and hand each event to the link's delegate of the same name. A relay asks
 * for the link anew at each event, so it keeps no pointer to one that may be replaced.
 */
#include "net/net_core_links.h"

#include <memory>

#include "core/links/net_links.h"
#include "net/diagnosis/net_work_detection_view.h"
#include "net/http/corvana_http_client.h"
#include "net/tcp/tcp_client.h"

namespace tabla {
namespace {

class ConnectionLink final : public TcpClientLink {
 public:
  void disConnect() override { tcp::TcpClient::Instance()->disConnect(); }
  void TickClient() override { tcp::TcpClient::Instance()->TickClient(); }
};

class HttpLink final : public CorvanaHttpClientLink {
 public:
  void releaseMessage() override { net::CorvanaHttpClient::Instance()->releaseMessage(); }
  engine::Routine request(std::string id, std::shared_ptr<engine::WebRequest> www, bool isByte) override {
    return net::CorvanaHttpClient::Instance()->request(std::move(id), std::move(www), isByte);
  }
};

void RelayPacket(const std::shared_ptr<tcp::InputPacket>& packet) {
  // The raw buffer is used only when HasBody() is false and memBuffer() is set; in the other cases
  // Body() is passed on.
  const std::string& body = packet->HasBody() || !packet->memBuffer() ? packet->Body() : *packet->memBuffer();
  TcpClientLink::Get().ReceiveTcpHanler.InvokeLogged(
      "TcpClient.ReceiveTcpHanler", PacketView{packet->CommandID(), packet->ErrorCode(), body});
}

void RelayTcpError(const std::string& error) {
  TcpClientLink::Get().TcpErrorHandler.InvokeLogged("TcpClient.TcpErrorHandler", error);
}

void RelayHttp(const std::string& id, const std::string& json) {
  CorvanaHttpClientLink::Get().ReceiveHttpHandler.InvokeLogged("CorvanaHttpClient.ReceiveHttpHandler", id,
                                                               json);
}

void RelayHttpBytes(const std::string& id, const std::string& bytes) {
  CorvanaHttpClientLink::Get().ReceiveHttpBytesHandler.InvokeLogged(
      "CorvanaHttpClient.ReceiveHttpBytesHandler", id, bytes);
}

void RelayHttpError(const std::string& url, const std::string& error) {
  CorvanaHttpClientLink::Get().HttpErrorHandler.InvokeLogged("CorvanaHttpClient.HttpErrorHandler", url,
                                                             error);
}

void RelayDetection(const std::string& res) {
  CorvanaHttpClientLink::Get().ReceiveNetDetectionHandler.InvokeLogged(
      "CorvanaHttpClient.ReceiveNetDetectionHandler", res);
}

template <class D, class F>
void AddOnce(D& delegate, F relay) {
  // Remove comes first so that a second install replaces the entry instead of adding another,
  // which would deliver each event twice.
  delegate.Remove(relay);
  delegate.Add(relay);
}

// The facades' handler fields forward to the link relays; each relay is on them once, however
// often the links are installed.
void SubscribeRelays() {
  tcp::TcpClient& tcp = *tcp::TcpClient::Instance();
  AddOnce(tcp.ReceiveTcpHanler, &RelayPacket);
  AddOnce(tcp.TcpErrorHandler, &RelayTcpError);
  net::CorvanaHttpClient& http = *net::CorvanaHttpClient::Instance();
  AddOnce(http.ReceiveHttpHandler, &RelayHttp);
  AddOnce(http.ReceiveHttpBytesHandler, &RelayHttpBytes);
  AddOnce(http.HttpErrorHandler, &RelayHttpError);
  AddOnce(http.ReceiveNetDetectionHandler, &RelayDetection);
}

}  // namespace

void InstallNetLinks() {
  TcpClientLink::Install(std::make_shared<ConnectionLink>());
  CorvanaHttpClientLink::Install(std::make_shared<HttpLink>());
  // The links go in before the relays are subscribed, so an event that reaches a new relay finds
  // its link installed.
  SubscribeRelays();
  NetWorkDetectionView::RegisterType();
}

}  // namespace tabla
