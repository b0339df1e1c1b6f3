// Connects the core services to the parts of the core that serve them (HostLinks): the fatal
// dialog is TablaClient.AbortErrorHandler, the Lua collection is the "LuaModule"'s LuaGC, the package
// text and the local hot-fix URL come through the content links. The composition root calls it
// once at start-up, after installing the links of the other layers.
#pragma once

namespace tabla {

void ConnectRootServices();

}  // namespace tabla
