// The scripts' Dravik.ResourceManager and the template class its loads hand out.
#pragma once

namespace engine::lua {
class Binder;
}

namespace tabla {

void BindResources(engine::lua::Binder& bind);

}  // namespace tabla
