// The core's own script-facing classes of the root and the modules (see lua_bindings.h).
#include "core/lua/bind_routines.h"
#include "core/lua/lua_bindings.h"
#include "core/lua/lua_game_object_bridge.h"
#include "core/lua/lua_module.h"
#include "core/modules/guesture_check.h"
#include "core/modules/input_manager.h"
#include "engine/lua/binding.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using D = CorvanaDelegates;

template <class Delegate>
struct SignatureOf;
template <class Sig>
struct SignatureOf<engine::Delegate<Sig>> {
  using type = Sig;
};

void BindDelegateTypes(lua::Binder& bind) {
  bind.DelegateType<SignatureOf<D::ObjectDelegate>::type>("CorvanaDelegates.ObjectDelegate");
  bind.DelegateType<SignatureOf<D::NullDelegate>::type>("CorvanaDelegates.NullDelegate");
  bind.DelegateType<SignatureOf<D::StringDelegate>::type>("CorvanaDelegates.StringDelegate");
  bind.DelegateType<SignatureOf<D::FloatDelegate>::type>("CorvanaDelegates.FloatDelegate");
  bind.DelegateType<SignatureOf<D::BoolGameObjectDelegate>::type>("CorvanaDelegates.BoolGameObjectDelegate");
  bind.DelegateType<SignatureOf<D::GameObjectDelegate>::type>("CorvanaDelegates.GameObjectDelegate");
  bind.DelegateType<SignatureOf<D::UIGameObject2Handle>::type>("CorvanaDelegates.UIGameObject2Handle");
  bind.DelegateType<SignatureOf<D::UIObjectHandle>::type>("CorvanaDelegates.UIObjectHandle");
  bind.DelegateType<SignatureOf<D::UIObject2Handle>::type>("CorvanaDelegates.UIObject2Handle");
  bind.DelegateType<SignatureOf<D::UIGameObjectVector2>::type>("CorvanaDelegates.UIGameObjectVector2");
  bind.DelegateType<SignatureOf<D::UpdateProgressDelegate>::type>("CorvanaDelegates.UpdateProgressDelegate");
}

}  // namespace

void BindCoreModules(lua::State& state) {
  BindRoutines(state);
  lua::Binder bind(state);
  BindDelegateTypes(bind);
  bind.Class<InputManager>("InputManager")
      .StaticProperty<&InputManager::Instance>("Instance")
      .Method<&InputManager::RegisterKey>("RegisterKey")
      .Method<&InputManager::RemoveKey>("RemoveKey")
      .Method<&InputManager::RegisterInputAxis>("RegisterInputAxis")
      .Method<&InputManager::RemoveInputAxis>("RemoveInputAxis");
  bind.Class<GuestureCheck>("GuestureCheck")
      .StaticProperty<&GuestureCheck::Instance>("Instance")
      .Method<&GuestureCheck::Initialize>("Initialize")
      .StaticField<&GuestureCheck::pressNotify>("pressNotify")
      .StaticField<&GuestureCheck::dragNotify>("dragNotify");
  // The Lua host itself is not script-facing; scripts only see it as the bridge's luaModule.
  bind.Class<LuaModule>("LuaModule");
  bind.Class<LuaGameObjectBridge>("LuaGameObjectBridge")
      .Field<&LuaGameObjectBridge::LuaObjectID>("LuaObjectID")
      .Property<&LuaGameObjectBridge::luaModule>("luaModule")
      .StaticField<&LuaGameObjectBridge::gameobjectNotify>("gameobjectNotify");
}

}  // namespace tabla
