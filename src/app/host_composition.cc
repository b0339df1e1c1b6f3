/*
 * Sets the host up in four passes: type registration, link installation, the root connection, then
 * script bindings. main calls it once, before it constructs the player. A layer appears in each
 * pass it takes part in: content has RegisterContentTypes, InstallContentLinks and BindContent,
 * while voice has types and bindings but no link call.
 */
#include "app/host_composition.h"

#include "content/bind_content.h"
#include "content/content_setup.h"
#include "core/app/core_component_types.h"
#include "core/app/root_services.h"
#include "core/config/core_data_types.h"
#include "core/downloads/bind_downloads.h"
#include "core/logs/bind_logs.h"
#include "core/lua/lua_bindings.h"
#include "core/splash/splash_types.h"
#include "core/utilities/bind_utilities.h"
#include "net/bind_net.h"
#include "net/net_core_links.h"
#include "platform/lua/bind_platform.h"
#include "platform/platform_setup.h"
#include "scenes/scenes_setup.h"
#include "ui/bindings/bind_toolkit.h"
#include "ui/ui_setup.h"
#include "voice/voice_setup.h"

namespace tabla {

void ComposeHost() {
  RegisterCoreDataTypes();
  RegisterCoreComponentTypes();
  RegisterLogTypes();
  RegisterSplashTypes();
  RegisterContentTypes();
  RegisterUiTypes();
  RegisterPlatformTypes();
  voice::RegisterVoiceTypes();
  RegisterScenesTypes();
  InstallContentLinks();
  InstallUiLinks();
  InstallNetLinks();
  InstallPlatformLinks();
  InstallScenesLinks();
  ConnectRootServices();
  // Hands over the binder's address without calling it, as this function has no Lua state to bind
  // into.
  LuaBindings::Add(&BindNet);
  LuaBindings::Add(&BindContent);
  LuaBindings::Add(&BindLogs);
  LuaBindings::Add(&BindDownloads);
  LuaBindings::Add(&BindUtilities);
  LuaBindings::Add(&BindPlatform);
  LuaBindings::Add(&BindToolkit);
  LuaBindings::Add(&BindUi);
  LuaBindings::Add(&voice::BindVoice);
  LuaBindings::Add(&BindScenes);
}

}  // namespace tabla
