/*
 * Runs a small pool of dice boxes that throw off-screen and publishes the animation records of
 * their finished throws. GetData only raises NeedDataCount; the work is done by CheckGenerator on
 * each Update, which polls the machines, publishes results, restarts free machines and adds new
 * ones. DoGenerate lowers the count when a throw starts, not when its record arrives, so
 * NeedDataCount holds the throws still to be started.
 */
#include "scenes/colorgame/color_game_data_generater.h"

#include "content/version_manager.h"
#include "core/base/script_value.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "scenes/colorgame/color_game_scene.h"
#include "scenes/scene_events.h"

namespace tabla {

using State = ColorGameScene::ColorGameState;

void ColorGameDataGenerater::GetData(int needCount) {
  ColorGameDataGenerater* generator = Instance();
  if (!generator) {
    auto* object = engine::World::Require().CreateGameObject("ColorGameDataGenerator");
    generator = object->AddComponent<ColorGameDataGenerater>();
  }
  generator->NeedDataCount += needCount;
}

void ColorGameDataGenerater::PauseRunData() {
  // With its own object inactive the generator gets no Update, so nothing is polled or started
  // until ContinueRunData.
  gameObject()->SetActive(false);
  for (auto& s : scenes)
    if (s) s->gameObject()->SetActive(false);
}

void ColorGameDataGenerater::ContinueRunData() {
  if (gameObject()) gameObject()->SetActive(true);
  for (auto& s : scenes)
    if (s) s->gameObject()->SetActive(true);
}

engine::Vector3 ColorGameDataGenerater::Slot() const {
  // Index 0 gives 100, 1 gives 140 and 31 gives 1340, for both x and y.
  float at = 40.0f * static_cast<float>(Index) + 100.0f;
  return {at, at, 0};
}

void ColorGameDataGenerater::CheckGenerator() {
  int running = 0, finished = 0;
  // Iterates over a copy of the handles, so a listener of onColorDataGenerate that changes
  // `scenes` cannot invalidate the loop.
  auto pass = scenes;
  for (auto& handle : pass) {
    ColorGameScene* s = handle.get();
    if (!s) continue;
    switch (s->State) {
      case State::Failed:
      case State::FatalError:
        // Throws again directly instead of through DoGenerate, because this throw was already
        // taken off NeedDataCount when it first started.
        s->StartGame();
        ++running;
        break;
      case State::Playing:
        ++running;
        break;
      case State::End: {
        auto data = s->GetAnimData();
        if (data && data->frames.size() > 5)
          InvokeEach(onColorDataGenerate, "onColorDataGenerate", std::string("OnGetColorGameData"),
                     ScriptValue::Record(data));
        // Marks the machine as free for the loop below and keeps the same record from being
        // published again on the next Update.
        s->State = State::NotStart;
        ++finished;
        break;
      }
      default:
        break;
    }
  }
  if (NeedDataCount <= 0) {
    // Throws still under way were already counted, so the machines are kept until the last of them
    // has ended.
    if (running > 0) return;
    for (auto& s : scenes)
      if (s) engine::Destroy(s->gameObject());
    scenes.clear();
    return;
  }
  if (finished > 0) {
    for (auto& s : scenes) {
      if (NeedDataCount <= 0) break;
      if (s && s->State == State::NotStart) DoGenerate(s.get());
    }
  }
  // Uses the count left after the restarts above: fewer than 7 needs one machine, 7 or more needs
  // three. With 7 wanted and no machines, three are made and the count drops to 4. The pool only
  // grows here; extra machines stay until all are removed together.
  size_t wanted = NeedDataCount < 7 ? 1 : 3;
  // Empty handles of destroyed machines would otherwise count towards the pool size.
  std::erase_if(scenes, [](const auto& s) { return !s; });
  while (scenes.size() < wanted) {
    ColorGameScene* machine = CreateMachine();
    // Without this exit a template that fails to load would loop forever; the next Update tries
    // again.
    if (!machine) break;
    DoGenerate(machine);
  }
}

void ColorGameDataGenerater::DoGenerate(ColorGameScene* scene) {
  if (!scene) return;
  if (scene->State == State::Playing) {
    engine::Log::Error("--- DoGenerate Error. the scene is playing.");
    return;
  }
  --NeedDataCount;
  // Index runs from 1 to 31 and then starts again at 1, so successive throws take different slots.
  if (Index >= 31) Index = 0;
  ++Index;
  scene->transform()->set_position(Slot());
  scene->StartGame();
}

ColorGameScene* ColorGameDataGenerater::CreateMachine() {
  engine::GameObject* machine = VersionManager::LoadAndInstance(kMachineTemplate);
  ColorGameScene* scene = machine ? machine->GetComponent<ColorGameScene>() : nullptr;
  if (!scene) {
    engine::Log::Error("ColorGameDataGenerater: no dice box in " + std::string(kMachineTemplate));
    // A copy without the ColorGameScene component is removed at once, since no handle in `scenes`
    // would lead to it later.
    if (machine) engine::Destroy(machine);
    return nullptr;
  }
  machine->transform()->set_position(Slot());
  if (engine::Transform* projector = machine->transform()->Find("Projector")) projector->gameObject()->SetActive(false);
  scenes.emplace_back(scene);
  return scene;
}

}  // namespace tabla
