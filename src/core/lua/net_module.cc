/*
 * Relays network callbacks into Lua along two paths. Packets and HTTP results call a script
 * function inside the callback itself, while errors and diagnosis results are stored as strings
 * that OnUpdate sends later. Both paths get their target from lua(); without one, a packet or HTTP
 * result is dropped, but a stored string waits. Listen alone attaches and detaches the handlers,
 * and listening_ records which state holds.
 */
#include "core/lua/net_module.h"

#include <utility>

#include "core/lua/lua_module.h"

namespace tabla {

NetModule::~NetModule() {
  // Covers destruction without OnRelease, since the links would otherwise keep handlers bound to a
  // dead object. After OnRelease this returns at once.
  Listen(false);
}

const std::string& NetModule::Name() const {
  static const std::string name = "NetModule";
  return name;
}

LuaModule* NetModule::lua() {
  // The cached pointer is compared with the live instance before it is dereferenced, so one left
  // from a released module fails the test and is never read through.
  if (lua_ && lua_ == LuaModule::instance() && lua_->lua()) return lua_;
  lua_ = owner_ ? owner_->FindModule<LuaModule>("LuaModule") : nullptr;
  return lua_ && lua_->lua() ? lua_ : nullptr;
}

void NetModule::Listen(bool on) {
  // Repeated calls with the same value change nothing, so handlers are not added a second time.
  if (on == listening_) return;
  listening_ = on;
  TcpClientLink& tcp = TcpClientLink::Get();
  CorvanaHttpClientLink& http = CorvanaHttpClientLink::Get();
  if (on) {
    tcp.ReceiveTcpHanler.Add(this, &NetModule::TcpCallMethod);
    tcp.TcpErrorHandler.Add(this, &NetModule::TcpErrorHandler);
    http.ReceiveHttpHandler.Add(this, &NetModule::HandleHttpCmd);
    http.ReceiveHttpBytesHandler.Add(this, &NetModule::HandleHttpBytesCmd);
    http.HttpErrorHandler.Add(this, &NetModule::OnHttpError);
    http.ReceiveNetDetectionHandler.Add(this, &NetModule::NetDetectionHandler);
  } else {
    // Mirrors the Add calls above; a handler added there needs its Remove here.
    tcp.ReceiveTcpHanler.Remove(this, &NetModule::TcpCallMethod);
    tcp.TcpErrorHandler.Remove(this, &NetModule::TcpErrorHandler);
    http.ReceiveHttpHandler.Remove(this, &NetModule::HandleHttpCmd);
    http.ReceiveHttpBytesHandler.Remove(this, &NetModule::HandleHttpBytesCmd);
    http.HttpErrorHandler.Remove(this, &NetModule::OnHttpError);
    http.ReceiveNetDetectionHandler.Remove(this, &NetModule::NetDetectionHandler);
  }
}

bool NetModule::Initialize(IGameModuleManager* owner) {
  // Must be set before lua() is called, because the lookup goes through owner_.
  owner_ = owner;
  if (LuaModule* module = lua()) module->lua()->Call("LuaAPI.Tcp.OnStart");
  Listen(true);
  return true;
}

void NetModule::OnRelease() {
  Listen(false);
}

void NetModule::TcpCallMethod(const PacketView& packet) {
  if (LuaModule* module = lua()) module->CallFunction("LuaAPI.Tcp.OnSocket", packet);
}

void NetModule::HandleHttpCmd(const std::string& id, const std::string& json) {
  // Text and byte results end in the same script function, so the scripts tell them apart by id or
  // content only.
  if (LuaModule* module = lua()) module->lua()->Call("LuaAPI.Http.OnNotify", id, json);
}

void NetModule::HandleHttpBytesCmd(const std::string& id, const std::string& json) {
  if (LuaModule* module = lua()) module->CallFunction("LuaAPI.Http.OnNotify", id, json);
}

void NetModule::TcpErrorHandler(const std::string& error) {
  tcp_network_error_ = error;
}

void NetModule::OnHttpError(const std::string& url, const std::string& error) {
  http_error_url_ = url;
  http_net_error_ = error;
}

void NetModule::NetDetectionHandler(const std::string& res) {
  net_detection_res_ = res;
}

void NetModule::OnUpdate(float, float) {
  LuaModule* module = lua();
  // Returning before the latches are read keeps them for a later frame.
  if (!module) return;
  engine::lua::State& state = *module->lua();
  if (!tcp_network_error_.empty()) {
    // The latch is emptied before the call, so a TCP error raised while the script runs is kept
    // for the next frame instead of being wiped afterwards.
    const std::string error = std::exchange(tcp_network_error_, {});
    state.Call("LuaAPI.Tcp.OnSocket", 60002, 0, error);
  }
  // Address and error travel as a pair: either one being set sends both and clears both.
  if (!http_error_url_.empty() || !http_net_error_.empty()) {
    const std::string url = std::exchange(http_error_url_, {});
    const std::string error = std::exchange(http_net_error_, {});
    state.Call("LuaAPI.Tcp.OnSocket", 60005, url, error);
  }
  if (!net_detection_res_.empty()) {
    const std::string res = std::exchange(net_detection_res_, {});
    state.Call("LuaAPI.Tcp.OnSocket", 60006, 0, res);
  }
}

}  // namespace tabla
