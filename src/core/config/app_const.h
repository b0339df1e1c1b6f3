// AppConst (the scripts' Dravik.AppConst): the framework's switches and names. The constants are
// fixed; DebugMode, UserId, SocketPort and SocketAddress are writable. SocketAddress and SocketPort
// start from the settings "core.socketAddress" and "core.socketPort" (empty and 0 when absent), read
// until a script writes them; a build names its game server there. Only DebugMode is read by the
// host itself (it selects the debug start-up road and the debug error window).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabla {

class AppConst {
 public:
  static inline bool DebugMode = false;

  static constexpr bool ExampleMode = true;
  static constexpr bool UpdateMode = false;
  static constexpr bool LuaByteMode = false;
  static constexpr bool LuaBundleMode = true;
  static constexpr std::int32_t TimerInterval = 1;
  static constexpr std::int32_t GameFrameRate = 30;
  static constexpr std::string_view AppName = "Dravik";
  static constexpr std::string_view LuaTempDir = "Lua/";
  static constexpr std::string_view ExtName = ".kestro3d";
  static constexpr std::string_view AppPrefix = "Dravik_";
  // A development address; the host does not use it.
  static constexpr std::string_view WebUrl = "http://127.0.0.1:6688/";

  static inline std::string UserId;
  static std::int32_t SocketPort();
  static void SetSocketPort(std::int32_t port) { socket_port_ = port; }
  static std::string SocketAddress();
  static void SetSocketAddress(std::string address) { socket_address_ = std::move(address); }

  // The application's data folder followed by "/Dravik".
  static std::string FrameworkRoot();

  // Forgets values written to the settings-backed fields (they read the settings again).
  static void ForgetWrittenSettings() {
    socket_port_.reset();
    socket_address_.reset();
  }

 private:
  static inline std::optional<std::int32_t> socket_port_;
  static inline std::optional<std::string> socket_address_;
};

}  // namespace tabla
