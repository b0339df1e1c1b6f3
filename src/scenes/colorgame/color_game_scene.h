// ColorGameScene: the dice box. As a machine it throws three dice with the engine's 3D physics and
// records every physics step and the top faces; in the visible box it replays a record, with each
// die re-skinned so that the colour the scripts asked for ends on its top face.
//
// Per physics step: a pending re-skin counts down 0.3 s; timePassed grows; while Playing a frame is
// recorded and, from 3 s on, the throw is judged once all three dice stopped (End when all lie flat,
// else Failed); past 15 s it is a FatalError. A replay announces each recorded contact once through
// the UI event registry's collision notice ("OnCollisionEnter" with the box's object).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/quaternion.h"
#include "engine/scene/component.h"

namespace tabla {

class ColorGameCube;
class handdrail;

class ColorGameScene final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("ColorGameScene")

  enum class ColorGameState { NotStart = 0, Playing = 1, End = 2, Failed = 3, FatalError = 4, RoomPlaying = 5 };

  struct AnimFrame {
    float time = 0;
    engine::Vector3 lp, mp, rp;
    engine::Quaternion lr, mr, rr;
    bool used = false;
    bool isCollision = false;
  };

  struct PhysicsAnimData {
    std::vector<AnimFrame> frames;
    std::vector<int> top = {0, 0, 0};
    // "ColorGameFrames={\ttop=153\n0,(0.00, 1.20, -3.00)\n...}": the middle die's positions.
    std::string ReturnStringToServer() const;
    // A warning "Frames={\ttop=1, 5, 3\n\ttime=..., lp=(...)\n...}".
    void Print() const;
  };

  engine::Vector3 PosLeft = engine::Vector3::zero, PosMid = engine::Vector3::zero, PosRight = engine::Vector3::zero;
  engine::Handle<engine::GameObject> cubeParent, topLight, flatLight;
  engine::Handle<engine::GameObject> leftObj, midObj, rightObj, handDrailObj;

  ColorGameState GameState() const { return State; }
  void SetGameState(ColorGameState s) { State = s; }

  void StartGame();
  void Roll(const engine::Vector3& lf, const engine::Vector3& mf, const engine::Vector3& rf);
  static float GetRandomForceValue();
  void DoRestar(std::shared_ptr<PhysicsAnimData> data, const std::string& colorList);
  void BeginReAni(std::shared_ptr<PhysicsAnimData> data);
  void DoReAni();
  std::shared_ptr<PhysicsAnimData> GetAnimData() const;
  bool isGameStop() const { return State == ColorGameState::End; }
  bool IsStopped() const;
  bool IsCorrectEnd() const;
  bool IsTimeout() const { return timePassed > 20 && IsStopped(); }
  void InitScene();
  void RecordFrame();
  void SetIsGameRoom(bool isInRoom);
  void SetRandomCube();
  void ResetCube2Random();
  static std::string GetFrameData(const std::shared_ptr<PhysicsAnimData>& data);

  // What the replay announced (for dumps and tests).
  int collision_enters() const { return collision_enters_; }
  ColorGameCube* cube(int i) const;

  // Internal state.
  ColorGameState State = ColorGameState::NotStart;
  double timePassed = 0;
  std::shared_ptr<PhysicsAnimData> curAnimData, lastAniData;
  float lastAniBeginTime = 0;
  size_t lastAniIdx = 0;
  std::vector<std::string> colors;
  std::shared_ptr<PhysicsAnimData> colorData;
  bool colorState = false;
  double colorTime = 0;
  bool isReAnimateing = false;

 protected:
  void Awake() override { InitScene(); }
  void FixedUpdate() override;
  void Update() override;

 private:
  void HandleCollisionEnter();
  void ReSkin();
  std::array<ColorGameCube*, 3> Cubes() const;

  engine::Handle<ColorGameCube> cubes_[3];
  engine::Handle<handdrail> rail_;
  int collision_enters_ = 0;
};

}  // namespace tabla
