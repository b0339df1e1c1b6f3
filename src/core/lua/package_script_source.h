// PackageScriptSource: the script loader's only source of chunks, the asset package
// (VersionManager.Contains and its synchronous text-asset load). Nothing is read from the file
// system.
#pragma once

#include "engine/lua/script_source.h"

namespace tabla {

class PackageScriptSource final : public engine::lua::ScriptSource {
 public:
  bool Contains(const std::string& path) override;
  std::optional<std::string> Load(const std::string& path) override;
};

}  // namespace tabla
