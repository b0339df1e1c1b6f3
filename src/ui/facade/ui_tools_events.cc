// UITools' event-registry, keyed-tween and group-animation members.
#include "ui/facade/ui_tools.h"
#include "ui/tweens/lumeno_tweens.h"

namespace tabla {

// Four arguments give the target as a path below root, three give the object itself. Both forms
// forward to the registry unchanged and return the int it hands back.
int UITools::AddEvtArg(GameObject* root, const std::string& path, const std::string& id,
                       const std::string& evtStr) {
  return UIEventRegistry::AddEvtArg(root, path, id, evtStr);
}
int UITools::AddEvtArg(GameObject* go, const std::string& id, const std::string& evtStr) {
  return UIEventRegistry::AddEvtArg(go, id, evtStr);
}
void UITools::DelEvtArg(int id) {
  UIEventRegistry::DelEvtArg(id);
}
// Selects by object where DelEvtArg selects by id, so a caller that kept no ids can still use it.
void UITools::DelGameEvtArg(GameObject* go) {
  UIEventRegistry::DelGameEvtArg(go);
}

float UITools::PlayLumenoTween(GameObject* animOwner, const std::string& tweenKey, engine::Transform* target,
                               float delay) {
  return LumenoTweens::Play(animOwner, tweenKey, target, delay);
}
// Packs x, y and z into one Vector3, in that order, for the vector form of Play; the four-argument
// overload hands over a Transform instead.
float UITools::PlayLumenoTween(GameObject* animOwner, const std::string& tweenKey, float x, float y, float z,
                               float delay) {
  return LumenoTweens::Play(animOwner, tweenKey, engine::Vector3(x, y, z), delay);
}
// The type of the second argument picks between this and the keyed overload: a string literal
// converts to std::string, not to a TAnimData pointer.
float UITools::PlayLumenoTween(GameObject* animOwner, TAnimData* config, float x, float y, float z,
                               float delay) {
  return LumenoTweens::Play(animOwner, config, engine::Vector3(x, y, z), delay);
}
float UITools::GetLumenoTweenTime(const std::string& tweenKey, float delay) {
  return LumenoTweens::Time(tweenKey, delay);
}
float UITools::GetLumenoTweenTime(TAnimData* config, float delay) {
  return LumenoTweens::Time(config, delay);
}
// Neither the lengths of the two lists nor offset is checked here; PlayGroup receives them as
// given.
float UITools::PlayLumenoGroupAnim(const std::string& key, const std::vector<GameObject*>& animOwners,
                                   const std::vector<engine::Vector3>& targetsWorldPoss, int offset) {
  return LumenoTweens::PlayGroup(key, animOwners, targetsWorldPoss, offset);
}
float UITools::GetLumenoGroupAnimTime(const std::string& key) {
  return LumenoTweens::GroupTime(key);
}
int UITools::GetLumenoGroupAnimLength(const std::string& key) {
  return LumenoTweens::GroupLength(key);
}

}  // namespace tabla
