// ColorGameDataGenerater: makes dice roll records off-screen. Machines (copies of the dice box, 40
// units apart on a diagonal far from the scene) throw until NeedDataCount records are handed to
// onColorDataGenerate ("OnGetColorGameData" with the record); failed throws are thrown again. With
// nothing wanted and nothing running, the machines go.
#pragma once

#include <string>
#include <vector>

#include "core/base/corvana_delegates.h"
#include "engine/scene/component.h"

namespace tabla {

class ColorGameScene;

class ColorGameDataGenerater final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("ColorGameDataGenerater")
  static constexpr const char* kMachineTemplate = "Assets/Arts/UI/ColorGame/Prefab/ColorGameScene.prefab";

  int Count = 0;
  int NeedDataCount = 0;
  int Index = 0;
  std::vector<engine::Handle<ColorGameScene>> scenes;
  static inline CorvanaDelegates::ObjectDelegate onColorDataGenerate;

  static ColorGameDataGenerater* Instance() { return instance_.get(); }
  // Makes the generator ("ColorGameDataGenerator") when there is none, then wants needCount more.
  static void GetData(int needCount);
  void PauseRunData();
  void ContinueRunData();

  void CheckGenerator();
  void DoGenerate(ColorGameScene* scene);
  ColorGameScene* CreateMachine();

 protected:
  void Awake() override { instance_ = engine::Handle<ColorGameDataGenerater>(this); }
  void Update() override { CheckGenerator(); }
  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  engine::Vector3 Slot() const;
  static inline engine::Handle<ColorGameDataGenerater> instance_;
};

}  // namespace tabla
