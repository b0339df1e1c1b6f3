// The composition of the UI layer's event registry, tween helpers, animation configs and players:
// their component types for templates, the links they install below, and their script bindings.
#pragma once

namespace tabla {

void RegisterUiEventTypes();

}  // namespace tabla
