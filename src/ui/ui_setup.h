// The UI layer's part of the composition: its component types (TipsManager with its "DialogButton"
// message) and the core's panel and dialog links.
#pragma once

namespace tabla {

void RegisterUiTypes();
void InstallUiLinks();

}  // namespace tabla
