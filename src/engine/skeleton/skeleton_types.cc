/*
 * Tells the type registry how to fill skeleton assets, skeleton animations and particle systems
 * from JSON. RegisterSkeletonTypes does its work once, render types first, and binds each field
 * name to a setter or a member. Materials and skeleton data that do not load are reported as a
 * TypeError naming the path.
 */
#include "engine/skeleton/skeleton_types.h"

#include "engine/assets/resources.h"
#include "engine/render/render_types.h"
#include "engine/scene/type_registry.h"
#include "engine/skeleton/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

using json = nlohmann::json;

void RegisterSkeletonTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRenderTypes();
  TypeRegistry::AddAsset<SkeletonDataAsset>()
      .Setter("animations",
              [](SkeletonDataAsset& d, const json& v, const FieldContext&) {
                for (auto& [name, seconds] : v.items()) d.animations[name] = seconds.get<float>();
              })
      .Setter("events",
              [](SkeletonDataAsset& d, const json& v, const FieldContext&) {
                for (auto& [animation, list] : v.items()) {
                  std::vector<SkeletonEvent> events;
                  // at() throws when an event lacks its name or time, so no half-described event
                  // gets into the list.
                  for (auto& e : list) events.push_back({e.at("name").get<std::string>(), e.at("time").get<float>()});
                  // Goes through SetEvents instead of writing to the map, as the JSON may list
                  // events in any order: times 0.9, 0.2 are stored as 0.2, 0.9.
                  d.SetEvents(animation, std::move(events));
                }
              })
      .Setter("atlasMaterials", [](SkeletonDataAsset& d, const json& v, const FieldContext&) {
        for (auto& path : v) {
          auto m = LoadMaterial(path.get<std::string>());
          // Without this check a null pointer would enter the list that SkeletonAnimation::Awake
          // hands to the renderer.
          if (!m) throw TypeError("material '" + path.get<std::string>() + "' does not load");
          d.atlasMaterials.push_back(std::move(m));
        }
      });
  TypeRegistry::AddComponent<SkeletonAnimation>()
      .Setter("skeletonDataAsset",
              [](SkeletonAnimation& s, const json& v, const FieldContext&) {
                auto path = v.get<std::string>();
                s.skeletonDataAsset = Resources::LoadAsset<SkeletonDataAsset>(path);
                // A null asset would otherwise pass unnoticed, as Initialize then just leaves the
                // component without a state.
                if (!s.skeletonDataAsset) throw TypeError("skeleton data '" + path + "' does not load");
              })
      .Field("initialAnimation", &SkeletonAnimation::initialAnimation)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale);
  TypeRegistry::AddComponent<ParticleSystemRenderer>().Base<Renderer>();
  // The names are flat although the values live in main: "duration" sets main.duration.
  TypeRegistry::AddComponent<ParticleSystem>()
      .Setter("startColor", [](ParticleSystem& p, const json& v, const FieldContext&) { p.main.startColor = v.get<Color>(); })
      .Setter("duration", [](ParticleSystem& p, const json& v, const FieldContext&) { p.main.duration = v.get<float>(); })
      .Setter("loop", [](ParticleSystem& p, const json& v, const FieldContext&) { p.main.loop = v.get<bool>(); })
      .Setter("playOnAwake",
              [](ParticleSystem& p, const json& v, const FieldContext&) { p.main.playOnAwake = v.get<bool>(); });
}

}  // namespace engine
