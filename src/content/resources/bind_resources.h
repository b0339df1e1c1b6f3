// The scripts' Dravik.ResourceManager (every member but LoadAnimation and PlayAnimation, which come
// with the legacy animation clips) and the template class its loads hand out.
#pragma once

namespace engine::lua {
class Binder;
}

namespace tabla {

void BindResources(engine::lua::Binder& bind);

}  // namespace tabla
