#include "core/lua/lua_bindings.h"

#include <algorithm>
#include <vector>

#include "core/lua/bind_core_services.h"

namespace tabla {
namespace {

std::vector<LuaBindings::Binder>& Binders() {
  static std::vector<LuaBindings::Binder> binders;
  return binders;
}

}  // namespace

void LuaBindings::Add(Binder binder) {
  auto& binders = Binders();
  if (binder && std::find(binders.begin(), binders.end(), binder) == binders.end()) binders.push_back(binder);
}

void LuaBindings::BindAll(engine::lua::State& state) {
  BindCoreModules(state);
  BindCoreServices(state);
  for (Binder binder : Binders()) binder(state);
}

void LuaBindings::Clear() {
  Binders().clear();
}

}  // namespace tabla
