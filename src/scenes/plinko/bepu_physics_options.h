// BEPUPhysicsOptions: the fixed settings of the Plinko physics world, and the frozen conversions
// between the engine's float types and the world's fixed point (ConversionHelper.MathConverter).
#pragma once

#include <optional>
#include <vector>

#include "engine/base/matrix4x4.h"
#include "engine/base/quaternion.h"
#include "engine/base/vector.h"
#include "engine/fixedphysics/body.h"
#include "engine/fixedphysics/fix_convert.h"
#include "engine/physics/colliders.h"

namespace tabla {

namespace fp = engine::fixedphysics;

struct BEPUPhysicsOptions {
  enum class BEPUCollisionGroupType { Empty = 0, PinkoBallGroup = 1 };

  // The ball group's id in the manager's world; the pair (group, group) is pinkoBall_pinkoBall.
  static int PinkoBallGroup();
  static constexpr float gravityScale = 20.0f;
  static constexpr engine::Vector3 earthGravity{0.0f, -9.81f, 0.0f};
  static constexpr engine::Vector3 zeroGravity{0.0f, 0.0f, 0.0f};
  static constexpr int ImpluseTimeFactor = 100;
  static constexpr float BouncinessVelocityThreshold = 0.0f;
  static fp::Fix64 timeStepDuration() { return fp::FromDecimal15(0.016); }
  static inline float FixedUpdateDuration = 0.01f;
  static constexpr int maxCalNum = 1000;

  // The group of a type: PinkoBallGroup for PinkoBallGroup, none (0) for any other.
  static int GetCollisionGroupByType(BEPUCollisionGroupType type);
};

struct MathConverter {
  static fp::FixVec2 Convert(const engine::Vector2& v);
  static engine::Vector2 Convert(const fp::FixVec2& v);
  static fp::FixVec3 Convert(const engine::Vector3& v);
  static engine::Vector3 Convert(const fp::FixVec3& v);
  static std::vector<fp::FixVec3> Convert(const std::vector<engine::Vector3>& v);
  static std::vector<engine::Vector3> Convert(const std::vector<fp::FixVec3>& v);
  static fp::FixMat4 Convert(const engine::Matrix4x4& m);
  static engine::Matrix4x4 Convert(const fp::FixMat4& m);
  static fp::FixQuat Convert(const engine::Quaternion& q);
  static engine::Quaternion Convert(const fp::FixQuat& q);
  static fp::Material Convert(const engine::PhysicMaterial& m);
  // The "written into the caller's variable" forms.
  template <class From, class To>
  static void Convert(const From& from, To* out) {
    *out = Convert(from);
  }
};

}  // namespace tabla
