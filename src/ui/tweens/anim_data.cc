/*
 * Turns the JSON of the animation assets into TAnimData and TGroupAnimData and resolves a group
 * node's config path to the loaded object. The from_json overloads read the nested entries one key
 * at a time through Read, while RegisterAnimDataTypes binds the top-level fields of the two asset
 * types. AnimNode::Config does its loading later, through a loader the caller supplies, and keeps
 * the result in the node.
 */
#include "ui/tweens/anim_data.h"

#include <array>

#include "engine/base/json_math.h"
#include "engine/scene/type_registry.h"

namespace tabla {

std::string TAnimData::AnimationTypeName(int type) {
  // Indexed by the enum value, so the order must match AnimationType: 6 gives "Color". A new type
  // needs its name at the same position and a larger array size.
  static constexpr std::array<std::string_view, 22> kNames = {"None",
                                                              "Move",
                                                              "LocalMove",
                                                              "Rotate",
                                                              "LocalRotate",
                                                              "Scale",
                                                              "Color",
                                                              "Fade",
                                                              "Text",
                                                              "PunchPosition",
                                                              "PunchRotation",
                                                              "PunchScale",
                                                              "ShakePosition",
                                                              "ShakeRotation",
                                                              "ShakeScale",
                                                              "CameraAspect",
                                                              "CameraBackgroundColor",
                                                              "CameraFieldOfView",
                                                              "CameraOrthoSize",
                                                              "CameraPixelRect",
                                                              "CameraRect",
                                                              "UIWidthHeight"};
  // Covers 0 to 21; 22 gives "22" and -1 gives "-1".
  if (type >= 0 && type < static_cast<int>(kNames.size()))
    return std::string(kNames[static_cast<size_t>(type)]);
  return std::to_string(type);
}

TAnimData* TGroupAnimData::AnimNode::Config(
    const std::function<engine::Object*(const std::string&)>& load) const {
  // Loads on the first call, and again whenever the handle is empty although a path is set, so a
  // failed load or a destroyed config is retried on the next call. An empty path settles to null
  // after the first call. While the handle is live, a changed animData is not noticed.
  if (!tried_ || (!resolved_ && !animData.empty())) {
    tried_ = true;
    resolved_ = engine::Handle<engine::Object>(animData.empty() || !load ? nullptr : load(animData));
  }
  // An object of another type at that path stays in the handle but is returned as null.
  return dynamic_cast<TAnimData*>(resolved_.get());
}

namespace {
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  // An absent key or an explicit null leaves `out` at its default; a value of the wrong type makes
  // get throw.
  if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}
}  // namespace

void from_json(const nlohmann::json& j, TAnimData::Data& d) {
  // The keys are part of the asset format: a misspelled one raises no error and merely leaves the
  // default.
  Read(j, "animationType", d.animationType);
  Read(j, "childPath", d.childPath);
  Read(j, "duration", d.duration);
  Read(j, "delay", d.delay);
  Read(j, "easeType", d.easeType);
  Read(j, "easeCurve", d.easeCurve);
  Read(j, "endValue", d.endValue);
  Read(j, "rotateMode", d.rotateMode);
  // The mode is stored as a number, 0 for Relative and 1 for Recalculate.
  Read(j, "wpsMode", d.wpsMode);
  Read(j, "isEndPath", d.isEndPath);
  Read(j, "isRelative", d.isRelative);
  Read(j, "wps", d.wps);
}

void from_json(const nlohmann::json& j, TGroupAnimData::AnimNode& n) {
  Read(j, "animData", n.animData);
  Read(j, "delay", n.delay);
}

void from_json(const nlohmann::json& j, TGroupAnimData::DefaultAnimNode& n) {
  // The cast selects the AnimNode overload; without it this function would call itself endlessly.
  from_json(j, static_cast<TGroupAnimData::AnimNode&>(n));
  Read(j, "delayInterval", n.delayInterval);
}

// Each string is the asset's key for that member, so renaming a member must leave the string
// alone.
void RegisterAnimDataTypes() {
  using engine::TypeRegistry;
  TypeRegistry::AddAsset<TAnimData>()
      .Field("id", &TAnimData::id)
      .Field("anims", &TAnimData::anims)
      .Field("childAnims", &TAnimData::childAnims);
  TypeRegistry::AddAsset<TGroupAnimData>()
      .Field("defaultAnim", &TGroupAnimData::defaultAnim)
      .Field("animNodes", &TGroupAnimData::animNodes);
}

}  // namespace tabla
