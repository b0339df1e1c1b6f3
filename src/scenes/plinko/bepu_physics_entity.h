// BEPUPhysicsBaseEntity and its box and sphere forms: a component that mirrors its object's collider
// as a body of the Plinko physics world. Nothing builds a body on its own; the owner calls Init (the
// board does, for every body under it, in hierarchy order, which fixes the body ids).
//
// Sizes, radius, mass and gravity scales pass through 7-digit decimals, positions, rotations and
// impulses through the exact float value (bepu_physics_options.h). Requests made before the body
// exists (forces, gravity scales, activity) are kept and applied when it is built.
#pragma once

#include <deque>
#include <optional>

#include "engine/fixedphysics/body.h"
#include "engine/physics/colliders.h"
#include "engine/scene/component.h"
#include "scenes/plinko/bepu_physics_options.h"

namespace tabla {

// What a body carries of its scene object (SetTransformAndGameObject).
struct BodyTag {
  engine::Handle<engine::Transform> transform;
  engine::Handle<engine::GameObject> gameObject;
};
// The scene object a body carries; null when it has none or the object is gone.
engine::GameObject* GameObjectOf(const fp::Body& body);

class BEPUPhysicsBaseEntity : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("BEPUPhysicsBaseEntity")
  ~BEPUPhysicsBaseEntity() override;

  // Fields (template values).
  engine::Vector3 cacheAddForce = engine::Vector3::zero;
  std::deque<int> cacheGravityScale;
  float mass = 1.0f;
  bool useSingleGravity = false;
  float gravityScale = 1.0f;
  bool isStatic = false;
  bool rootInScaled = false;
  bool useCutsomCollsionGroup = false;  // not consulted
  BEPUPhysicsOptions::BEPUCollisionGroupType customGroupType = BEPUPhysicsOptions::BEPUCollisionGroupType::Empty;
  bool usePlusBouncinessScale = false;
  double plusBouncinessScale = 1.0;
  bool isTrigger = false;
  engine::Vector3 center = engine::Vector3::zero;
  std::optional<engine::PhysicMaterial> phyMat;
  std::deque<bool> phyEntityActivity;
  bool canUpdatePos = true;

  // Relayed from the body, when someone listens.
  fp::BodyEvent<fp::Body&, fp::Body&, const fp::PairInfo&, const fp::Contact&> ContactCreatedNotify;
  fp::BodyEvent<fp::Body&, fp::Body&, const fp::PairInfo&> CollisionEndedNotify;

  const fp::BodyPtr& PhyEntity() const { return phy_entity_; }
  float Mass() const { return mass; }
  void SetMass(float value);
  float GravityScale() const { return gravityScale; }
  void SetGravityScale(float value);
  bool RootInScaled() const { return rootInScaled; }
  void SetRootInScaled(bool value) { rootInScaled = value; }
  bool CanUpdatePos() const { return canUpdatePos; }
  void SetCanUpdatePos(bool value) { canUpdatePos = value; }
  void SetIsStatic(bool value) { isStatic = value; }

  void Init();
  // With a body: force x ImpluseTimeFactor as a linear impulse, true. Without: cached, false.
  bool AddForce(const engine::Vector3& force);
  void CacheAddForce(const engine::Vector3& force) { cacheAddForce += force; }
  void ApplySingleGravity(int scale);
  void ResetData();
  void SetActivity(bool active);
  void SetActivityCompulsory(bool active);
  // One queued activity request, at a world step (BEPUPhysicsManager::Update); false when none is left.
  bool ApplyQueuedActivity();
  void SyncPhyTransformWithKestroTransform();
  void SyncKestroTransformWithPhyTransform(fp::Body& body);
  void UpdateStaticPhysicsPosInRunning() { SyncPhyTransformWithKestroTransform(); }
  void AddSelfToPhyWorld();
  void RemoveSelfFromPhyWorld();
  void PrintPosInPhyWorld() const;

  // Every live body's re-sync from its scene object (UpdatePhysicsPositionTrigger), and the form the
  // board uses: only the bodies that do not move their objects.
  static void UpdatePhysicsPositionTrigger();
  static void UpdateNonMovingPhysicsPositions();

 protected:
  void OnDestroy() override;
  virtual void LoadDataFromKestroCollider() {}
  virtual void CreateEntity() {}

  // The object's collider of `kind`, if any.
  std::optional<engine::ColliderDesc> FindCollider(engine::ColliderDesc::Kind kind) const;
  fp::Fix64 DecimalMass() const { return fp::FromDecimal7(mass); }

  fp::BodyPtr phy_entity_;

 private:
  void Subscribe();
  void Unsubscribe();

  int position_token_ = 0;
  int created_token_ = 0;
  int ended_token_ = 0;
  bool registered_ = false;
};

class BEPUPhysicsBoxEntity final : public BEPUPhysicsBaseEntity {
 public:
  ENGINE_OBJECT_TYPE("BEPUPhysicsBoxEntity")
  std::optional<engine::ColliderDesc> _boxCollider;
  engine::Vector3 _size = engine::Vector3::one;

 protected:
  void LoadDataFromKestroCollider() override;
  void CreateEntity() override;
};

class BEPUPhysicsSphereEntity final : public BEPUPhysicsBaseEntity {
 public:
  ENGINE_OBJECT_TYPE("BEPUPhysicsSphereEntity")
  std::optional<engine::ColliderDesc> _sphereCollider;
  float ridus = 1.0f;

 protected:
  void LoadDataFromKestroCollider() override;
  void CreateEntity() override;
};

}  // namespace tabla
