// UITools: the static helpers through which the scripts (and a few host classes) reach the screens.
//
// "obj" arguments take a scene object or any component and act on its scene object (GetGameObject
// with one argument: null gives null, a component its object, a scene object itself). Paths are
// child names joined by "/", walked one level at a time (first direct child of that exact name,
// inactive ones included); an empty piece (as in "a//b") matches nothing.
//
// Members that find no object or component log the warning or error given below and return null,
// 0, "" or nothing. The event-registry and keyed-tween members belong to the UI event layer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/base/logger.h"
#include "engine/base/color.h"
#include "engine/base/quaternion.h"
#include "engine/base/vector.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "ui/events/ui_event_registry.h"

namespace engine {
class ParticleSystem;
struct TrackEntry;
namespace ui {
class UIPanel;
}
}  // namespace engine

namespace tabla {

class TAnimData;

class UITools {
 public:
  using GameObject = engine::GameObject;
  using Object = engine::Object;

  // Lookups.
  static GameObject* GetChildObject(const std::string& name, GameObject* widget);
  static GameObject* GetGameObject(const std::string* cascadePath, GameObject* fromRoot);
  static GameObject* GetGameObject(Object* obj);
  template <class T>
  static T* GetUIComponent(const std::string& cascadePath, GameObject* fromRoot);
  static std::string GetGameObjectPath(GameObject* obj, bool includeUIRoot);
  static std::vector<engine::ui::UIPanel*> GetPanelList(GameObject* go);

  // Hierarchy, activity and identity.
  static void ShowHide(Object* obj, bool state);
  static GameObject* SetParentNoReset(Object* parentObj, Object* subObj);
  static GameObject* SetParent(Object* parentObj, Object* subObj);
  static void SetGameObjectName(Object* obj, const std::string& name);
  static GameObject* CloneGameObject(Object* srcObj, Object* rootObj, const std::string& name);
  static void SetComponentEnable(Object* obj, bool value);
  static void SetGameObjectLayer(Object* obj, int layer);
  static void SetGameObjectLayer(Object* obj, const std::string& layer);

  // Widgets and panels.
  static void SetAlphaVal(Object* root, float alpha);
  static void SetWidgetDepth(Object* obj, int depth);
  static void AddNGUIDepth(GameObject* obj, int value);
  static int ChangePanelDepth(GameObject* go, int depth);
  static void SetUIWidgetSize(GameObject* obj, int width, int height);
  static void SetRootGrey(Object* root);
  static void SetRootNorFromGrey(Object* root);
  static void SetRootDark(Object* root);
  static void SetRootNormal(Object* root);
  static void SetRootDarkFixed(Object* root);
  static void SetRootNorFixed(Object* root);

  // Transforms.
  static void SetPosition2(GameObject* obj, float x, float y);
  static void SetPosition(GameObject* obj, float x, float y, float z);
  static void SetPositionByObject(GameObject* obj, GameObject* to);
  static void SetLocalPosition2(GameObject* obj, float x, float y);
  static void SetLocalPosition(GameObject* obj, float x, float y, float z);
  static void SetLocalPositionByObject(GameObject* obj, GameObject* to);
  static void SetScale2(GameObject* obj, float x, float y);
  static void SetScale(GameObject* obj, float x, float y, float z);
  static void SetScaleByObject(GameObject* obj, GameObject* to);
  static void SetRotation3(GameObject* obj, float x, float y, float z);
  static void SetRotation(GameObject* obj, float x, float y, float z, float w);

  // Renderers and particles.
  static void SetSortingOrder(GameObject* obj, int order);
  static void SetMeshRenderQueue(GameObject* obj, int renderQ);
  static void SetMeshRenderQueues(GameObject* obj, int renderQ);
  static void SetParticleStartColor(engine::ParticleSystem* ps, float r, float g, float b, float a);

  // Skeletal animation.
  static std::shared_ptr<engine::TrackEntry> PlaySpineAnim(GameObject* obj, int trackIndex, const std::string& animationName,
                                                           bool loop);
  static std::shared_ptr<engine::TrackEntry> AddSpineAnim(GameObject* obj, int trackIndex, const std::string& animName, bool loop,
                                                          float delay);
  static void StopSpineAnim(GameObject* obj, int trackIndex, float mixDuration);
  static float SpineAnimTime(const std::shared_ptr<engine::TrackEntry>& entry);
  static std::string GetSpineAnimName(GameObject* obj);

  // The object the path reaches from `root`, or null after the invalid-path error.
  static GameObject* WalkPath(const std::string& path, GameObject* root);

  // The event registry (ui/events/ui_event_registry.h) and the keyed tweens and group animations
  // (ui/tweens/lumeno_tweens.h); defined in ui/facade/ui_tools_events.cc.
  static inline std::map<int, EvtData>& UIEventHandleMap = UIEventRegistry::Map();
  static int AddEvtArg(GameObject* root, const std::string& path, const std::string& id, const std::string& evtStr);
  static int AddEvtArg(GameObject* go, const std::string& id, const std::string& evtStr);
  static void DelEvtArg(int id);
  static void DelGameEvtArg(GameObject* go);
  static float PlayLumenoTween(GameObject* animOwner, const std::string& tweenKey, engine::Transform* target,
                               float delay);
  static float PlayLumenoTween(GameObject* animOwner, const std::string& tweenKey, float x, float y, float z,
                               float delay);
  static float PlayLumenoTween(GameObject* animOwner, TAnimData* config, float x, float y, float z, float delay);
  static float GetLumenoTweenTime(const std::string& tweenKey, float delay);
  static float GetLumenoTweenTime(TAnimData* config, float delay);
  static float PlayLumenoGroupAnim(const std::string& key, const std::vector<GameObject*>& animOwners,
                                   const std::vector<engine::Vector3>& targetsWorldPoss, int offset);
  static float GetLumenoGroupAnimTime(const std::string& key);
  static int GetLumenoGroupAnimLength(const std::string& key);
};

template <class T>
T* UITools::GetUIComponent(const std::string& cascadePath, GameObject* fromRoot) {
  GameObject* go = WalkPath(cascadePath, fromRoot);
  if (!go) return nullptr;
  T* c = go->GetComponent<T>();
  if (!c) Logger::Error("Component " + std::string(T::kTypeName) + " doesn't  found in GameObject  \"" + go->name() + "\"");
  return c;
}

}  // namespace tabla
