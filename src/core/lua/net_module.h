// NetModule: hands network results to the scripts.
//
// Initialize first calls "LuaAPI.Tcp.OnStart"() (the scripts' "Main" has run by then), then listens
// to the connection facade and the HTTP client. A received packet goes at once to
// "LuaAPI.Tcp.OnSocket"(command id, error code, body); an HTTP result to "LuaAPI.Http.OnNotify"(id,
// text or bytes; bytes only while that function exists). Connection errors, HTTP errors and
// network-diagnosis results are only latched (a later one before the next frame replaces an earlier
// one) and reach "LuaAPI.Tcp.OnSocket" in the module's next OnUpdate, in this order: (60002, 0,
// error), (60005, url, error), (60006, 0, result JSON). OnRelease stops listening.
#pragma once

#include <string>

#include "core/links/net_links.h"
#include "core/modules/i_game_module.h"

namespace tabla {

class LuaModule;

class NetModule final : public IGameModule {
 public:
  ~NetModule() override;

  const std::string& Name() const override;
  bool Initialize(IGameModuleManager* owner) override;
  void OnRelease() override;
  void OnUpdate(float deltaTime, float uncaleTime) override;

  void TcpCallMethod(const PacketView& packet);
  void HandleHttpCmd(const std::string& id, const std::string& json);
  void HandleHttpBytesCmd(const std::string& id, const std::string& json);
  void TcpErrorHandler(const std::string& error);
  void OnHttpError(const std::string& url, const std::string& error);
  void NetDetectionHandler(const std::string& res);

  const std::string& TcpNetworkErorr() const { return tcp_network_error_; }
  const std::string& HttpErrorUrl() const { return http_error_url_; }
  const std::string& HttpNetError() const { return http_net_error_; }
  const std::string& NetDetectionRes() const { return net_detection_res_; }

 private:
  // The "LuaModule", looked up on first use and kept while it lives; null without one.
  LuaModule* lua();
  void Listen(bool on);

  IGameModuleManager* owner_ = nullptr;
  LuaModule* lua_ = nullptr;
  bool listening_ = false;
  std::string tcp_network_error_;
  std::string http_error_url_;
  std::string http_net_error_;
  std::string net_detection_res_;
};

}  // namespace tabla
