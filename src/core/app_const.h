// AppConst (the scripts' Dravik.AppConst): the framework's switches and names. The constants are
// fixed; DebugMode, UserId, SocketPort and SocketAddress are writable. Only DebugMode is read by the
// host itself (it selects the debug start-up road and the debug error window).
//
// Main thread only.
#pragma once

#include <cstdint>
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
  static inline std::int32_t SocketPort = 0;
  static inline std::string SocketAddress;

  // The application's data folder followed by "/Dravik".
  static std::string FrameworkRoot();
};

}  // namespace tabla
