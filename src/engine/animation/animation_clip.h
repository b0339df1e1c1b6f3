// AnimationClip: a legacy animation clip as a data asset: a length, a wrap mode and float curves
// over properties of components on the animated object and its children.
//
//   {"$type": "AnimationClip", "length": 0.5, "wrapMode": 1,
//    "curves": [{"path": "Icon", "type": "Transform", "property": "localPosition.y",
//                "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 40}]}}]}
//
// "path" names a child by names joined with "/" ("" is the animated object itself); "type" is the
// component's registered type name (default "Transform"); "property" is a property group and, for
// groups of several values, an axis after a point ("localPosition.x", "color.a", "alpha").
// Groups are registered by the libraries that own the component types (AnimatedProperties);
// Transform's localPosition, localScale and localEulerAngles (x, y, z) are built in. A curve whose
// child, component or property is missing is skipped.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
class GameObject;

// Numbers as the clips store them. Default reads as Once.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct ClipCurve {
  std::string path;
  std::string type = "Transform";
  std::string property;
  AnimationCurve curve;
};

class AnimationClip final : public Object {
 public:
  ENGINE_OBJECT_TYPE("AnimationClip")

  float length = 0;
  WrapMode wrapMode = WrapMode::Default;
  std::vector<ClipCurve> curves;

  // Writes the clip's values at `time` (clamped to [0, length]) onto `root` and its children.
  void SampleAnimation(GameObject* root, float time) const;
};

// Property groups that clips can animate, by component type name and group name.
class AnimatedProperties {
 public:
  using Values = std::array<float, 4>;
  using Reader = std::function<Values(Component&)>;
  using Writer = std::function<void(Component&, const Values&)>;

  // `axes` names the values of the group in order ("xyz", "rgba"); empty for a single value, which
  // the property names by the group name alone.
  static void Add(std::string type, std::string group, std::string axes, Reader read, Writer write);

  struct Group {
    std::string axes;
    Reader read;
    Writer write;
  };
  // The group for a component type (or one of its base types) and a property; *axis is the value's
  // index in the group. Null when unknown.
  static const Group* Find(const Component& component, std::string_view type, std::string_view property,
                           int* axis);
};

// A new clip with the same name, length, wrap mode and curves.
std::shared_ptr<AnimationClip> CopyClip(const AnimationClip& clip);

void from_json(const nlohmann::json& j, ClipCurve& c);

}  // namespace engine
