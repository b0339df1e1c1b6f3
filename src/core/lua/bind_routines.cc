#include "core/lua/bind_routines.h"

#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "core/base/coroutine_manager.h"
#include "engine/lua/binding.h"
#include "engine/scene/routine.h"

namespace tabla {

namespace lua = engine::lua;

void BindRoutines(lua::State& state) {
  lua_State* L = state.L();
  // Routines cross as opaque values, of a class unreachable by name.
  if (!lua::FindClass(L, lua::TypeKey<engine::Routine>())) {
    lua::detail::DeclareClass(L, lua::TypeKey<engine::Routine>(),
                              lua::detail::RegistryName<engine::Routine>(), typeid(engine::Routine),
                              lua::ClassKind::kRecord, "Routine", /*global=*/false);
  }
  lua::Binder bind(state);
  bind.Class<CoroutineManager>("CoroutineManager").StaticMethod<[](engine::Routine&& routine) {
    if (!routine) throw std::invalid_argument("this routine has been started already");
    CoroutineManager::AddCoroutine(std::move(routine), "script-started routine");
  }>("AddCoroutine");
}

}  // namespace tabla
