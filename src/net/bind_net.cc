#include "net/bind_net.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/script_map.h"
#include "core/lua/bind_routines.h"
#include "engine/lua/binding.h"
#include "engine/scene/routine.h"
#include "engine/web/web_request.h"
#include "net/diagnosis/net_work_utils.h"
#include "net/http/corvana_http_client.h"
#include "net/tcp/net_rtt.h"
#include "net/tcp/tcp_client.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using net::CorvanaHttpArgument;
using net::CorvanaHttpClient;
using tcp::InputPacket;
using tcp::NetRTT;
using tcp::OutputPacket;
using tcp::Packet;
using tcp::TcpClient;
using WebRequestPtr = std::shared_ptr<engine::WebRequest>;
using ScriptRequestCallback = std::function<void(WebRequestPtr)>;

// The body as the scripts see it: nil when the packet has none.
std::optional<std::string_view> BodyOf(const Packet& packet) {
  if (!packet.HasBody()) return std::nullopt;
  return std::string_view(packet.Body());
}

void BindPacket(lua::Binder& bind) {
  bind.Class<Packet>("Velmora.TCP.Packet")
      .Constructor<>()
      .StaticField<&Packet::PACK_LENGTH>("PACK_LENGTH")
      .StaticField<&Packet::HEAD_LENGTH>("HEAD_LENGTH")
      .StaticField<&Packet::BYTE_LENGTH>("BYTE_LENGTH")
      .StaticField<&Packet::SHORT_LENGTH>("SHORT_LENGTH")
      .StaticField<&Packet::INT_LENGTH>("INT_LENGTH")
      .StaticField<&Packet::LONG_LENGTH>("LONG_LENGTH")
      .StaticMethod<&Packet::SetEncrypt>("SetEncrypt")
      .StaticMethod<&Packet::Encrypt>("Encrypt")
      .StaticMethod<&Packet::Decrypt>("Decrypt")
      .Property<&Packet::PacketLength>("PacketLength")
      .Property<&Packet::BodyLength>("BodyLength")
      .Property<&Packet::CommandID>("CommandID")
      .Property<&Packet::IndexID>("IndexID")
      .Property<&Packet::MarkCode>("MarkCode")
      .Property<&BodyOf>("Body")
      .Property<&Packet::ErrorCode, &Packet::SetErrorCode>("ErrorCode");
  bind.Enum<Packet::MarkType>("Velmora.TCP.Packet.MarkType", {{"None", Packet::MarkType::None},
                                                              {"Encrypt", Packet::MarkType::Encrypt},
                                                              {"Zip", Packet::MarkType::Zip}});
  bind.Class<InputPacket>("Velmora.TCP.InputPacket")
      .Base<Packet>()
      .Constructors<[](int id, std::string input) {
        return std::make_shared<InputPacket>(id, std::move(input));
      },
                    [](std::string_view input, std::optional<bool> isProtoBuf) {
                      return std::make_shared<InputPacket>(input, isProtoBuf.value_or(false));
                    },
                    [](std::string_view input, int lenth, std::optional<bool> isProtoBuf) {
                      return std::make_shared<InputPacket>(input, lenth, isProtoBuf.value_or(false));
                    }>()
      .Method<&InputPacket::ReadByte>("ReadByte")
      .Method<&InputPacket::ReadShort>("ReadShort")
      .Method<&InputPacket::ReadInt>("ReadInt")
      .Method<&InputPacket::ReadLong>("ReadLong")
      .Method<&InputPacket::ReadByteBuffer>("ReadByteBuffer")
      .Method<&InputPacket::ReadString>("ReadString");
  bind.Class<OutputPacket>("Velmora.TCP.OutputPacket").Base<Packet>();
}

void BindTcpClient(lua::Binder& bind) {
  bind.Class<TcpClient>("Velmora.TCP.TcpClient")
      .StaticMethod<[] { return TcpClient::Shared(); }>("getInstance")
      .StaticMethod<&TcpClient::SetEncrypt>("SetEncrypt")
      .Method<&TcpClient::connectWithIP>("connectWithIP")
      .Method<&TcpClient::connectWithName>("connectWithName")
      .Method<&TcpClient::disConnect>("disConnect")
      .Method<&TcpClient::isConnected>("isConnected")
      .StaticMethod<lua::Select<void(int)>(&TcpClient::send),
                    lua::Select<void(std::shared_ptr<OutputPacket>)>(&TcpClient::send)>("send")
      .StaticMethod<&TcpClient::sendPbf>("sendPbf")
      .Method<&TcpClient::TickClient>("TickClient")
      .Field<&TcpClient::SendTcpHanler>("SendTcpHanler")
      .Field<&TcpClient::ReceiveTcpHanler>("ReceiveTcpHanler")
      .Field<&TcpClient::TcpErrorHandler>("TcpErrorHandler")
      .Field<&TcpClient::TcpConnectHandler>("TcpConnectHandler");
}

void BindNetRTT(lua::Binder& bind) {
  bind.Class<NetRTT>("Velmora.TCP.NetRTT")
      .StaticProperty<[] { return NetRTT::Shared(); }>("Instance")
      .Method<&NetRTT::Enable>("Enable")
      .Method<&NetRTT::Disable>("Disable")
      .Method<&NetRTT::Register>("_Register")
      .Method<&NetRTT::Unregister>("Unregister")
      .Method<&NetRTT::GetRttList>("GetRttList")
      .Method<&NetRTT::GetRTTListString>("GetRTTListString")
      .Method<&NetRTT::ClearRTTList>("ClearRTTList")
      .Method<&NetRTT::CheckDiscardList>("CheckDiscardList")
      .Method<&NetRTT::OnDestroy>("OnDestroy");
}

void BindHttpArgument(lua::Binder& bind) {
  using A = CorvanaHttpArgument;
  bind.Class<A>("Velmora.Net.CorvanaHttpArgument")
      .Constructors<[](std::string cmdId, std::string host, std::string api) {
        return std::make_shared<A>(std::move(cmdId), std::move(host), std::move(api));
      },
                    [](std::string cmdId, std::string host, std::int32_t port, std::string api) {
                      return std::make_shared<A>(std::move(cmdId), std::move(host), port, std::move(api));
                    },
                    [](std::string cmdid, std::string protocol, std::string host, std::int32_t port,
                       std::string api) {
                      return std::make_shared<A>(std::move(cmdid), std::move(protocol), std::move(host), port,
                                                 std::move(api));
                    }>()
      .Property<&A::CommandID>("CommandID")
      .Property<[](const A& a) { return ScriptMap::OfTexts(a.Args()); }>("Args")
      .Field<&A::Protocol>("Protocol")
      .Field<&A::Host>("Host")
      .Field<&A::Port>("Port")
      .Field<&A::API>("API")
      // A Lua number is integral or not: the number form writes integral values as integers.
      .Method<lua::Select<void(const std::string&, const std::string&)>(&A::addArgument),
              lua::Select<void(const std::string&, double)>(&A::addArgument)>("addArgument");
}

// The engine's web request, as far as the scripts need it to prepare a request for
// CorvanaHttpClient.request, wait for it with coroutine.www and read its outcome.
void BindWebRequest(lua::Binder& bind) {
  using W = engine::WebRequest;
  bind.Class<W>("Engine.WebRequest")
      .StaticMethod<[](std::string url) { return W::Get(std::move(url)); }>("Get")
      .StaticMethod<[](std::string url) { return W::Head(std::move(url)); }>("Head")
      .StaticMethod<[](std::string url, std::string body, std::string content_type) {
        return W::Post(std::move(url), std::move(body), std::move(content_type));
      }>("Post")
      .Method<&W::SetRequestHeader>("SetRequestHeader")
      .Property<&W::timeout, lua::Select<void(int)>(&W::set_timeout)>("timeout")
      .Method<&W::Abort>("Abort")
      .Property<&W::isDone>("isDone")
      .Property<&W::isNetworkError>("isNetworkError")
      .Property<&W::isHttpError>("isHttpError")
      .Property<&W::responseCode>("responseCode")
      .Property<&W::error>("error")
      .Property<&W::text>("text")
      .Property<&W::bytes>("bytes")
      .Property<&W::url>("url")
      .Method<&W::GetResponseHeader>("GetResponseHeader");
}

WebRequestPtr Required(WebRequestPtr www) {
  if (!www) throw std::invalid_argument("a web request is required");
  return www;
}

CorvanaHttpClient::RequestCallback Adapt(ScriptRequestCallback callback) {
  if (!callback) return nullptr;
  return [callback = std::move(callback)](engine::WebRequest& www) { callback(www.shared_from_this()); };
}

engine::Routine RequestResult(CorvanaHttpClient& c, std::string id, WebRequestPtr www, bool isByte) {
  return c.request(std::move(id), Required(std::move(www)), isByte);
}

engine::Routine RequestCallbacks(CorvanaHttpClient& c, WebRequestPtr www, ScriptRequestCallback onSuccess,
                                 ScriptRequestCallback onFailure) {
  return c.request(Required(std::move(www)), Adapt(std::move(onSuccess)), Adapt(std::move(onFailure)));
}

void BindHttpClient(lua::Binder& bind) {
  using C = CorvanaHttpClient;
  bind.Class<C>("Velmora.Net.CorvanaHttpClient")
      .StaticMethod<[] { return C::Shared(); }>("getInstance")
      .Method<lua::Select<void(const CorvanaHttpArgument&)>(&C::get),
              lua::Select<void(const std::string&, const std::string&)>(&C::get)>("get")
      .Method<lua::Select<void(const CorvanaHttpArgument&)>(&C::post),
              lua::Select<void(const std::string&, const std::string&, std::string)>(&C::post)>("post")
      .Method<&C::postChinese>("postChinese")
      .Method<&C::HttpPostRequest>("HttpPostRequest")
      .Method<&C::getRedirectURL>("getRedirectURL")
      .Method<&RequestResult, &RequestCallbacks>("request")
      .Method<&C::releaseMessage>("releaseMessage")
      .Method<&C::TestLuaToCs>("TestLuaToCs")
      .Field<&C::ReceiveHttpHandler>("ReceiveHttpHandler")
      .Field<&C::ReceiveHttpBytesHandler>("ReceiveHttpBytesHandler")
      .Field<&C::HttpErrorHandler>("HttpErrorHandler")
      .Field<&C::ReceiveNetDetectionHandler>("ReceiveNetDetectionHandler")
      .Field<&C::script_id>("__id")
      .Field<&C::script_name>("__name");
}

void BindNetWorkUtils(lua::Binder& bind) {
  using N = NetWorkUtils;
  bind.Class<N>("NetWorkUtils")
      .StaticMethod<&N::OpenNetworkDetection>("OpenNetworkDetection")
      .StaticMethod<&N::IsConnectedNetwork>("IsConnectedNetwork")
      .StaticMethod<&N::HasNetWorkPermission>("HasNetWorkPermission")
      .StaticMethod<&N::RequestNetWorkPermission>("RequestNetWorkPermission")
      .StaticMethod<lua::Select<std::tuple<std::string, std::string>(const std::string&)>(&N::ResolveHostNameToIP)>(
          "ResolveHostNameToIP")
      .StaticMethod<&N::PingCheck>("PingCheck");
}

// Delegate types of one signature share their Lua metatable, so the type bound last names values of
// that signature in messages: the handler types the scripts meet most are bound last.
void BindDelegateTypes(lua::Binder& bind) {
  bind.DelegateType<void(const std::shared_ptr<OutputPacket>&)>("Velmora.TCP.TcpOutputDelegate");
  bind.DelegateType<void(const std::shared_ptr<InputPacket>&)>("Velmora.TCP.TcpInputDelegate");
  bind.DelegateType<void(const std::string&)>("Velmora.Net.NetDetectionHandler");
  bind.DelegateType<void(const std::string&)>("Velmora.TCP.TcpEventDelegate");
  bind.DelegateType<void(const std::string&, const std::string&)>("Velmora.Net.HttpErrorDelegate");
  bind.DelegateType<void(const std::string&, const std::string&)>("Velmora.Net.HttpEventHandler");
}

}  // namespace

void BindNet(engine::lua::State& state) {
  BindScriptMap(state);
  lua::Binder bind(state);
  BindPacket(bind);
  BindTcpClient(bind);
  BindNetRTT(bind);
  BindHttpArgument(bind);
  BindRoutines(state);
  BindWebRequest(bind);
  BindHttpClient(bind);
  BindNetWorkUtils(bind);
  BindDelegateTypes(bind);
}

}  // namespace tabla
