#include "app/host_composition.h"

#include "content/bind_content.h"
#include "content/content_setup.h"
#include "core/app/core_component_types.h"
#include "core/app/root_services.h"
#include "core/config/core_data_types.h"
#include "core/lua/lua_bindings.h"
#include "net/bind_net.h"
#include "net/net_core_links.h"
#include "platform/native_bridge_minimal.h"
#include "platform/platform_setup.h"
#include "ui/bindings/bind_toolkit.h"
#include "ui/ui_setup.h"
#include "voice/microphone_manager.h"
#include "voice/voice_setup.h"

namespace tabla {

void ComposeHost() {
  RegisterCoreDataTypes();
  RegisterCoreComponentTypes();
  RegisterContentTypes();
  RegisterUiTypes();
  RegisterPlatformTypes();
  voice::RegisterVoiceTypes();
  InstallContentLinks();
  InstallUiLinks();
  InstallNetLinks();
  InstallPlatformLinks();
  ConnectRootServices();
  LuaBindings::Add(&BindNet);
  LuaBindings::Add(&BindContent);
  LuaBindings::Add(&BindNativeBridge);
  LuaBindings::Add(&BindToolkit);
  LuaBindings::Add(&BindUi);
  LuaBindings::Add(&voice::BindVoice);
  // Until the platform layer lets scripts register ids for native events, voice events nobody
  // registered for reach the scripts under their names.
  voice::MicrophoneManager::deliverUnregisteredByName = true;
}

}  // namespace tabla
