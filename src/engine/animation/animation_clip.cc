/*
 * Evaluates a clip's curves and writes the results to components through a registry of property
 * groups. For each curve, SampleAnimation finds the child, the component and the group, and
 * collects the value; the setters run only after all curves are evaluated. The registry is shared
 * by the whole program and maps a type name and group name to a reader and a writer.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

using GroupKey = std::pair<std::string, std::string>;

// Map nodes do not move when others are added, so the Group pointers that Find returns stay valid.
// Adding the same key again changes the group in place.
std::map<GroupKey, AnimatedProperties::Group, std::less<>>& Groups() {
  static std::map<GroupKey, AnimatedProperties::Group, std::less<>> groups;
  return groups;
}

// Values has four slots; the unused fourth is set to 0 here and ignored by ToVector.
AnimatedProperties::Values FromVector(const Vector3& v) {
  return {v.x, v.y, v.z, 0};
}
Vector3 ToVector(const AnimatedProperties::Values& v) {
  return {v[0], v[1], v[2]};
}

// Called from Find, so the built-in groups are added at the first lookup.
void AddTransformGroups() {
  static bool added = false;
  if (added) return;
  added = true;
  auto tr = [](Component& c) -> Transform& { return static_cast<Transform&>(c); };
  AnimatedProperties::Add(
      "Transform", "localPosition", "xyz", [tr](Component& c) { return FromVector(tr(c).localPosition()); },
      [tr](Component& c, const AnimatedProperties::Values& v) { tr(c).set_localPosition(ToVector(v)); });
  AnimatedProperties::Add(
      "Transform", "localScale", "xyz", [tr](Component& c) { return FromVector(tr(c).localScale()); },
      [tr](Component& c, const AnimatedProperties::Values& v) { tr(c).set_localScale(ToVector(v)); });
  AnimatedProperties::Add(
      "Transform", "localEulerAngles", "xyz",
      [tr](Component& c) { return FromVector(tr(c).localEulerAngles()); },
      [tr](Component& c, const AnimatedProperties::Values& v) { tr(c).set_localEulerAngles(ToVector(v)); });
}

// The transform is reached directly; an empty type means Transform, as it does in Find.
Component* FindComponent(GameObject* object, std::string_view type) {
  if (type.empty() || type == "Transform") return object->transform();
  return object->GetComponent(type);
}

}  // namespace

void AnimatedProperties::Add(std::string type, std::string group, std::string axes, Reader read,
                             Writer write) {
  Groups()[{std::move(type), std::move(group)}] = Group{std::move(axes), std::move(read), std::move(write)};
}

const AnimatedProperties::Group* AnimatedProperties::Find(const Component& component, std::string_view type,
                                                          std::string_view property, int* axis) {
  // Must come before the lookup, or the Transform groups could be missing.
  AddTransformGroups();
  std::string_view group = property;
  std::string_view axis_name;
  // "localPosition.y" splits into group "localPosition" and axis "y"; with axes "xyz" that gives
  // index 1. "alpha" has no point, so its axis name stays empty.
  if (const size_t dot = property.rfind('.'); dot != std::string_view::npos) {
    group = property.substr(0, dot);
    axis_name = property.substr(dot + 1);
  }
  // The curve's type first, then the component's own type and its bases.
  std::vector<std::string> types{std::string(type.empty() ? "Transform" : type)};
  // Walking up the bases lets a group registered for a base type serve the types derived from it.
  for (const TypeInfo* t = TypeRegistry::Find(component.type_name()); t; t = t->base())
    types.push_back(t->name);
  for (const std::string& name : types) {
    auto it = Groups().find(GroupKey{name, std::string(group)});
    // The first type that has the group decides: a wrong axis below returns null instead of trying
    // the next type.
    if (it == Groups().end()) continue;
    const Group& g = it->second;
    if (g.axes.empty()) {
      // A single-value group takes no axis, so "alpha.x" would be refused.
      if (!axis_name.empty()) return nullptr;
      *axis = 0;
      return &g;
    }
    if (axis_name.size() != 1) return nullptr;
    const size_t at = g.axes.find(axis_name[0]);
    if (at == std::string::npos) return nullptr;
    *axis = static_cast<int>(at);
    return &g;
  }
  return nullptr;
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
  if (!root) return;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  const float t = std::clamp(time, 0.0f, std::max(length, 0.0f));
  // Every group is read once, given the values its curves set, and written once.
  struct Pending {
    Component* component;
    const AnimatedProperties::Group* group;
    AnimatedProperties::Values values;
  };
  std::vector<Pending> pending;
  for (const ClipCurve& curve : curves) {
    Transform* at = curve.path.empty() ? root->transform() : root->transform()->Find(curve.path);
    if (!at) continue;
    Component* component = FindComponent(at->gameObject(), curve.type);
    if (!component) continue;
    int axis = 0;
    const AnimatedProperties::Group* group =
        AnimatedProperties::Find(*component, curve.type, curve.property, &axis);
    if (!group) continue;
    // Curves for the axes of one group share an entry. The list is searched linearly.
    auto it = std::find_if(pending.begin(), pending.end(),
                           [&](const Pending& p) { return p.component == component && p.group == group; });
    // Starting from the component's current values preserves axes that have no curve: if only
    // localPosition.y is animated to 40, (5, 0, 0) becomes (5, 40, 0).
    if (it == pending.end()) it = pending.insert(pending.end(), {component, group, group->read(*component)});
    // If two curves target the same axis, the later one wins.
    it->values[static_cast<size_t>(axis)] = curve.curve.Evaluate(t);
  }
  for (const Pending& p : pending) p.group->write(*p.component, p.values);
}

// Fields are copied one by one, so a field added to AnimationClip has to be added here as well.
std::shared_ptr<AnimationClip> CopyClip(const AnimationClip& clip) {
  auto copy = std::make_shared<AnimationClip>();
  copy->set_name(clip.name());
  copy->length = clip.length;
  copy->wrapMode = clip.wrapMode;
  copy->curves = clip.curves;
  return copy;
}

void from_json(const nlohmann::json& j, ClipCurve& c) {
  // Path and type may be left out; property and curve are required, and at() throws without them.
  c.path = j.value("path", std::string());
  c.type = j.value("type", std::string("Transform"));
  c.property = j.at("property").get<std::string>();
  c.curve = j.at("curve").get<AnimationCurve>();
}

}  // namespace engine
