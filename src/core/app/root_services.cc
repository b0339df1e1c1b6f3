#include "core/app/root_services.h"

#include "core/app/tabla_client.h"
#include "core/base/host_links.h"
#include "core/links/content_links.h"
#include "core/lua/lua_module.h"

namespace tabla {

void ConnectRootServices() {
  HostLinks& links = HostLinks::Get();
  links.abort_error = [](const std::string& tips) { TablaClient::AbortErrorHandler(tips); };
  links.lua_gc = [] {
    TablaClient* root = TablaClient::Instance();
    if (auto* lua = root ? root->FindModule<LuaModule>("LuaModule") : nullptr; lua && lua->lua())
      lua->LuaGC();
  };
  links.local_hotfix_info_url = []() -> std::optional<std::string> {
    LocalHotfixLink& hotfix = LocalHotfixLink::Get();
    if (!hotfix.isLocalHotfix()) return std::nullopt;
    return hotfix.HotUpdateUrl();
  };
  links.package_text = [](const std::string& path) -> std::optional<std::string> {
    VersionManagerLink& package = VersionManagerLink::Get();
    if (!package.Contains(path)) return std::nullopt;
    return package.LoadTextAsset(path);
  };
}

}  // namespace tabla
