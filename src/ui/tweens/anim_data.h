// The designers' animation configs, data assets in the content:
//   TAnimData (a keyed tween config): "Assets/Arts/Config/Runtime/DOTweenAnimation/<key>.asset"
//   TGroupAnimData (a group animation):
//   "Assets/Arts/Config/Runtime/DOTweenAnimation/GroupAnimation/<key>.asset"
//
//   {"$type": "TAnimData", "id": "fly", "anims": [{"animationType": 1, "duration": 0.5, "delay": 0,
//     "easeType": 6, "endValue": [0, 100, 0], "isEndPath": true}], "childAnims": []}
//   {"$type": "TGroupAnimData", "defaultAnim": {"animData": "<path of a TAnimData>", "delay": 0.2,
//     "delayInterval": 0.1}, "animNodes": [{"animData": "<path>", "delay": 0}]}
//
// Fields carry the names below; enumerations are numbers; "easeCurve" is an animation curve in its
// JSON form; "wps" a list of points; a node's "animData" is the project path of the TAnimData it
// plays, loaded when first used. Missing fields keep their defaults.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/base/vector.h"
#include "engine/scene/object.h"

namespace tabla {

class TAnimData final : public engine::Object {
 public:
  ENGINE_OBJECT_TYPE("TAnimData")

  // The tween library's animation types as the assets store them.
  enum AnimationType {
    None = 0,
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    Color,
    Fade,
    Text,
    PunchPosition,
    PunchRotation,
    PunchScale,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    CameraAspect,
    CameraBackgroundColor,
    CameraFieldOfView,
    CameraOrthoSize,
    CameraPixelRect,
    CameraRect,
    UIWidthHeight,
  };
  // The type's name in that enumeration ("Color"), or its number for values beyond it.
  static std::string AnimationTypeName(int type);

  enum class WPSMode { Relative = 0, Recalculate = 1 };

  struct Data {
    int animationType = None;
    std::string childPath;
    float duration = 0;
    float delay = 0;
    int easeType = 0;
    engine::AnimationCurve easeCurve;
    engine::Vector3 endValue;
    int rotateMode = 0;
    WPSMode wpsMode = WPSMode::Relative;
    bool isEndPath = false;
    bool isRelative = false;
    std::vector<engine::Vector3> wps;
  };

  std::string id;
  std::vector<Data> anims;
  std::vector<Data> childAnims;
};

class TGroupAnimData final : public engine::Object {
 public:
  ENGINE_OBJECT_TYPE("TGroupAnimData")

  struct AnimNode {
    std::string animData;  // the project path of the TAnimData
    float delay = 0;
    // The config at animData, loaded by `load` on first use; null when there is none.
    TAnimData* Config(const std::function<engine::Object*(const std::string&)>& load) const;

   private:
    mutable engine::Handle<engine::Object> resolved_;
    mutable bool tried_ = false;
  };
  struct DefaultAnimNode : AnimNode {
    float delayInterval = 0;
  };

  DefaultAnimNode defaultAnim;
  std::vector<AnimNode> animNodes;
  // A default node counts when it names a config.
  bool HasDefaultNode() const { return !defaultAnim.animData.empty(); }
};

void from_json(const nlohmann::json& j, TAnimData::Data& d);
void from_json(const nlohmann::json& j, TGroupAnimData::AnimNode& n);
void from_json(const nlohmann::json& j, TGroupAnimData::DefaultAnimNode& n);

void RegisterAnimDataTypes();

}  // namespace tabla
