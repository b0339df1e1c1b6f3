/*
 * Publishes UITools, IMO and MultiLanguageUtil to Lua by tying C++ statics to script names. BindUi
 * wraps the Lua state in one Binder and hands it to BindUITools and then BindShell, which register
 * through it and keep no state of their own. UITools gets more members in BindUiEvents under the
 * same class name, so a member absent here may be bound there.
 */
#include "core/text/multi_language_util.h"
#include "engine/lua/binding.h"
#include "engine/skeleton/particle_system.h"
#include "engine/skeleton/animation_state.h"
#include "engine/ui/panel/ui_panel.h"
#include "ui/facade/ui_tools.h"
#include "ui/shell/imo.h"
#include "ui/ui_setup.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using engine::GameObject;
using engine::Object;
using U = UITools;

void BindUITools(lua::Binder& bind) {
  // The strings are the names scripts call, so changing one breaks scripts although the C++ still
  // compiles. A plain &U::Name works only while that name has one overload; with two its address
  // is ambiguous and lua::Select must spell out the signature, as for SetGameObjectLayer, which
  // takes the layer as an int or a string. The path form of GetGameObject goes through a lambda
  // that turns the optional into a pointer, null when no path is given. That pointer refers to the
  // lambda's own parameter, so it is valid only during the call.
  bind.Class<U>("UITools")
      .StaticMethod<&U::GetChildObject>("GetChildObject")
      .StaticMethod<[](std::optional<std::string> path, GameObject* root) { return U::GetGameObject(path ? &*path : nullptr, root); },
                    lua::Select<GameObject*(Object*)>(&U::GetGameObject)>("GetGameObject")
      .StaticMethod<&U::GetGameObjectPath>("GetGameObjectPath")
      .StaticMethod<&U::GetPanelList>("GetPanelList")
      .StaticMethod<&U::ShowHide>("ShowHide")
      .StaticMethod<&U::SetParentNoReset>("SetParentNoReset")
      .StaticMethod<&U::SetParent>("SetParent")
      .StaticMethod<&U::SetGameObjectName>("SetGameObjectName")
      .StaticMethod<&U::CloneGameObject>("CloneGameObject")
      .StaticMethod<&U::SetComponentEnable>("SetComponentEnable")
      .StaticMethod<lua::Select<void(Object*, int)>(&U::SetGameObjectLayer),
                    lua::Select<void(Object*, const std::string&)>(&U::SetGameObjectLayer)>("SetGameObjectLayer")
      .StaticMethod<&U::SetAlphaVal>("SetAlphaVal")
      .StaticMethod<&U::SetWidgetDepth>("SetWidgetDepth")
      .StaticMethod<&U::AddNGUIDepth>("AddNGUIDepth")
      .StaticMethod<&U::ChangePanelDepth>("ChangePanelDepth")
      .StaticMethod<&U::SetUIWidgetSize>("SetUIWidgetSize")
      .StaticMethod<&U::SetRootGrey>("SetRootGrey")
      .StaticMethod<&U::SetRootNorFromGrey>("SetRootNorFromGrey")
      .StaticMethod<&U::SetRootDark>("SetRootDark")
      .StaticMethod<&U::SetRootNormal>("SetRootNormal")
      .StaticMethod<&U::SetRootDarkFixed>("SetRootDarkFixed")
      .StaticMethod<&U::SetRootNorFixed>("SetRootNorFixed")
      .StaticMethod<&U::SetPosition2>("SetPosition2")
      .StaticMethod<&U::SetPosition>("SetPosition")
      .StaticMethod<&U::SetPositionByObject>("SetPositionByObject")
      .StaticMethod<&U::SetLocalPosition2>("SetLocalPosition2")
      .StaticMethod<&U::SetLocalPosition>("SetLocalPosition")
      .StaticMethod<&U::SetLocalPositionByObject>("SetLocalPositionByObject")
      .StaticMethod<&U::SetScale2>("SetScale2")
      .StaticMethod<&U::SetScale>("SetScale")
      .StaticMethod<&U::SetScaleByObject>("SetScaleByObject")
      .StaticMethod<&U::SetRotation3>("SetRotation3")
      .StaticMethod<&U::SetRotation>("SetRotation")
      .StaticMethod<&U::SetSortingOrder>("SetSortingOrder")
      .StaticMethod<&U::SetMeshRenderQueue>("SetMeshRenderQueue")
      .StaticMethod<&U::SetMeshRenderQueues>("SetMeshRenderQueues")
      .StaticMethod<&U::SetParticleStartColor>("SetParticleStartColor")
      .StaticMethod<&U::PlaySpineAnim>("PlaySpineAnim")
      .StaticMethod<&U::AddSpineAnim>("AddSpineAnim")
      .StaticMethod<&U::StopSpineAnim>("StopSpineAnim")
      .StaticMethod<&U::SpineAnimTime>("SpineAnimTime")
      .StaticMethod<&U::GetSpineAnimName>("GetSpineAnimName");
}

void BindShell(lua::Binder& bind) {
  // The properties are given a getter alone, without the setter that Time.timeScale has, so this
  // binding offers scripts no way to assign them.
  bind.Class<IMO>("IMO")
      .StaticProperty<&IMO::UIRoot>("UIRoot")
      .StaticProperty<&IMO::guiCamera>("guiCamera")
      .StaticProperty<&IMO::ScreenShotCamera>("ScreenShotCamera")
      .StaticProperty<&IMO::ChildCamera>("ChildCamera")
      .StaticProperty<&IMO::EFCamera>("EFCamera")
      .StaticProperty<&IMO::SceneCamera>("SceneCamera")
      .StaticProperty<&IMO::GlobalGenerateGameObject>("GlobalGenerateGameObject")
      .StaticMethod<&IMO::OnRelease>("OnRelease")
      .StaticMethod<&IMO::ClosePanel>("ClosePanel");
  bind.Class<MultiLanguageUtil>("MultiLanguageUtil").StaticMethod<&MultiLanguageUtil::ChangeGameObjectLanuage>("ChangeGameObjectLanuage");
}

}  // namespace

void BindUi(engine::lua::State& state) {
  // The Binder is a local that ends with this call, so the helpers take it by reference and must
  // not keep it.
  lua::Binder bind(state);
  BindUITools(bind);
  BindShell(bind);
}

}  // namespace tabla
