/*
 * Passes both of the script loader's requests straight to VersionManagerLink with the path
 * unchanged, keeping no cache or state here.
 */
#include "core/lua/package_script_source.h"

#include "core/links/content_links.h"

namespace tabla {

bool PackageScriptSource::Contains(const std::string& path) {
  return VersionManagerLink::Get().Contains(path);
}

std::optional<std::string> PackageScriptSource::Load(const std::string& path) {
  return VersionManagerLink::Get().LoadTextAsset(path);
}

}  // namespace tabla
