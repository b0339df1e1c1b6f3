/*
 * Resolves the settings-backed fields: a written value wins, otherwise each call asks the settings
 * again and stores nothing.
 */
#include "core/config/app_const.h"

#include <limits>

#include "engine/scene/application.h"
#include "engine/storage/settings.h"

namespace tabla {

std::string AppConst::FrameworkRoot() {
  return engine::Application::dataPath() + "/" + std::string(AppName);
}

std::int32_t AppConst::SocketPort() {
  // A written port is returned as it is, without the range check below.
  if (socket_port_) return *socket_port_;
  // Held in 64 bits so that 70000 or -1 reaches the range check before the value is narrowed.
  std::int64_t port = engine::Settings::Global().GetInt("core.socketPort", 0);
  if (port < 0 || port > std::numeric_limits<std::uint16_t>::max()) {
    throw engine::SettingsError(engine::Settings::Global().origin() +
                                ": \"core.socketPort\" must be a port number");
  }
  return static_cast<std::int32_t>(port);
}

std::string AppConst::SocketAddress() {
  return socket_address_ ? *socket_address_ : engine::Settings::Global().GetString("core.socketAddress");
}

}  // namespace tabla
