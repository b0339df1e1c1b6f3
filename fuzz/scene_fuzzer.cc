// Scenes and templates: any bytes as a template (built and instantiated, then a frame runs and the
// tree goes) or as a scene (loaded through the scene manager). Only TemplateError and SceneError may
// come out, nothing may be left behind, and the nesting limit keeps the stack bounded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/vector.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace {

using namespace engine;

// A component with a field of each kind templates can set, and one that reacts in its callbacks.
class Probe : public Component {
 public:
  ENGINE_OBJECT_TYPE("Probe")
  int count = 0;
  double speed = 0;
  bool flag = false;
  std::string text;
  std::vector<std::string> words;
  Vector3 where;
  Handle<GameObject> other;
  Handle<Probe> twin;
  // "self" or "object": destroyed in Awake; "disable": disables itself in OnEnable.
  std::string act;

 protected:
  void Awake() override {
    if (act == "self") {
      DestroyImmediate(this);  // nothing of this component may be touched after it
    } else if (act == "object") {
      DestroyImmediate(gameObject());
    }
  }
  void OnEnable() override {
    if (act == "disable") set_enabled(false);
  }
  void Update() override {
    if (other) other->SetActive(!other->activeSelf());
  }
};

World& TheWorld() {
  static World* world = [] {
    Log::SetStderrSink(false);
    auto* w = new World(WorldOptions{.virtual_clock = true});
    TypeRegistry::AddComponent<Probe>()
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("text", &Probe::text)
        .Field("words", &Probe::words)
        .Field("where", &Probe::where)
        .Field("other", &Probe::other)
        .Field("twin", &Probe::twin)
        .Field("act", &Probe::act);
    return w;
  }();
  return *world;
}

void Clear(World& world) {
  while (!world.roots().empty()) world.DestroyImmediate(world.roots().back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = TheWorld();
  if (size == 0) return 0;
  const bool as_scene = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (as_scene) {
    world.scenes().SetSource([&text](std::string_view) -> std::optional<std::string> { return text; });
    try {
      world.scenes().LoadNow("Fuzz");
    } catch (const SceneError&) {
    }
  } else {
    try {
      Template::Parse(text, "fuzz.prefab")->Instantiate();
    } catch (const TemplateError&) {
      if (world.object_count() != 0) __builtin_trap();  // a failed template leaves nothing
    }
  }
  world.Step();
  Clear(world);
  world.Step();
  return 0;
}
