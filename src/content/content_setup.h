// The content layer's part of the composition: its component types and the core's content links
// (VersionManager, UpdateManager, LocalHotfix, ResourceManager).
#pragma once

namespace tabla {

void RegisterContentTypes();
void InstallContentLinks();

}  // namespace tabla
