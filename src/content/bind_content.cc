#include "content/bind_content.h"

#include "content/resources/bind_resources.h"
#include "engine/lua/binding.h"

namespace tabla {

void BindContent(engine::lua::State& state) {
  engine::lua::Binder bind(state);
  BindResources(bind);
}

}  // namespace tabla
