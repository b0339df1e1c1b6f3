// HostLinks: the points where the core services call into parts that live in other layers or are
// made elsewhere in the core (the root component, the Lua module, the content package). The owner of
// each part installs its link at start-up; an empty link means the part is absent, and the services
// then do what they do when the part is missing.
//
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tabla {

struct HostLinks {
  // TablaClient.AbortErrorHandler: the fatal dialog whose buttons quit, then every host routine stops.
  std::function<void(const std::string& tips)> abort_error;
  // LuaModule.LuaGC of the "LuaModule", when the module exists.
  std::function<void()> lua_gc;
  // LocalHotfix: the version-information URL of the development server while the local hot-fix
  // switch is on; nullopt while it is off.
  std::function<std::optional<std::string>()> local_hotfix_info_url;
  // The asset package: the text of a listed asset, by its full project path with extension
  // ("Assets/Arts/..."); nullopt when the package does not list it.
  std::function<std::optional<std::string>(const std::string& asset_path)> package_text;

  static HostLinks& Get();
};

}  // namespace tabla
