// The colour game's smaller pieces: the camera placement, the shadow projector (record-only here),
// the older SendMessage driver and floor, and the older JSON roll records.
#pragma once

#include <string>
#include <vector>

#include "engine/base/vector.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace tabla {

// ColorCamera: on start its object (the camera) goes to originPos with the full viewport.
class ColorCamera final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("ColorCamera")
  engine::Vector3 originPos = engine::Vector3::zero;
  float viewport[4] = {0, 0, 1, 1};

 protected:
  void Start() override;
};

// ShadowProjector: a 1024 / downstep pixel square shadow texture drawn by a camera that sees only the
// layer "ShadowCaster". Headless, it keeps the values it would set.
class ShadowProjector final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("ShadowProjector")
  int downstep = 3;
  int texture_size = 0;  // set on start, 0 once released
  std::string replacement_tag = "RenderType";
  std::string projector_texture_property = "_ShadowTex";
  std::string ignored_layer = "ShadowCaster";

 protected:
  void Start() override { texture_size = 1024 / (downstep > 0 ? downstep : 1); }
  void OnDestroy() override { texture_size = 0; }
};

// ColorGameInterface: the older driver, by messages to the scene objects "cube", "cube1", "cube2"
// and "boxlb" (the rail).
class ColorGameInterface {
 public:
  void DoRestartGame(const std::string& result);
  void DelayStart();
  bool IsCubeMoveEnd();

 private:
  void FindObjects();
  engine::Handle<engine::GameObject> cubes_[3];
  engine::Handle<engine::GameObject> rail_;
};

// floor: in test mode, a contact with "cube", "cube1" or "cube2" sends "OnCollisionFloor".
class floor final : public engine::Component, public engine::CollisionReceiver {
 public:
  ENGINE_OBJECT_TYPE("floor")
  bool IsCollision = false;
  void ChangeToTestMode() { test_mode_ = true; }
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool test_mode_ = false;
};

// The older JSON records.
struct ItemRotation {
  float x = 0, y = 0, z = 0, w = 1;
};
struct InfoItem {
  int AddForce = 0;
  ItemRotation Rotation;
};
struct InfoListItem {
  std::vector<InfoItem> InfoItems;
};
struct ResultData {
  std::string Color1, Color2, Color3;
  std::vector<InfoListItem> InfoList;
};
struct ResultInfo {
  std::vector<tabla::ResultData> ResultData;
  std::string SaveToString() const;
  // Overwrites from JSON; false (unchanged) on bad text.
  bool Load(const std::string& savedData);
};
std::string ToJson(const InfoItem& item);
bool ParseInfoListItem(const std::string& text, InfoListItem* out);

}  // namespace tabla
