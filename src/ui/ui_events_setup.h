// The composition of the UI layer's event registry, tween helpers, animation configs and players:
// their component types for templates, the links they install (the registry's callbacks for the Lua
// host, the content layer's config cache and real-time animation), and their script bindings
// (ui/bindings/bind_ui_events.h).
#pragma once

namespace tabla {

void RegisterUiEventTypes();
void InstallUiEventLinks();

}  // namespace tabla
