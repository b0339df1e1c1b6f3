/*
 * Builds a fixed-point body from an object's collider and keeps the two poses in step. Init sets
 * the order: the subclass reads the collider and creates the body, then settings and cached
 * requests are applied, events are subscribed, and the body joins the world last. From then on the
 * body's position_updated event carries poses to the scene object, while the opposite sync runs on
 * request. Subscribed entities are also kept in one static list, which serves the two bulk
 * re-syncs.
 */
#include "scenes/plinko/bepu_physics_entity.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "scenes/plinko/bepu_physics_manager.h"

namespace tabla {
namespace {

// Holds handles, so an entry whose entity is gone tests false and the loops skip it.
std::vector<engine::Handle<BEPUPhysicsBaseEntity>>& Registered() {
  static std::vector<engine::Handle<BEPUPhysicsBaseEntity>> entities;
  return entities;
}

fp::FixVec3 EarthGravityTimes(float scale) {
  return MathConverter::Convert(BEPUPhysicsOptions::earthGravity) * fp::FromDecimal7(scale);
}

}  // namespace

engine::GameObject* GameObjectOf(const fp::Body& body) {
  // The pointer form of any_cast returns null for an empty tag or one of another type, where the
  // reference form would throw.
  const auto* tag = std::any_cast<BodyTag>(&body.tag());
  return tag ? tag->gameObject.get() : nullptr;
}

BEPUPhysicsBaseEntity::~BEPUPhysicsBaseEntity() = default;

// Clamps, so -5 becomes 0 and 2500 becomes 1000. Only the field changes; a body that already
// exists keeps its mass until Init builds a new one.
void BEPUPhysicsBaseEntity::SetMass(float value) { mass = std::clamp(value, 0.0f, 1000.0f); }
void BEPUPhysicsBaseEntity::SetGravityScale(float value) { gravityScale = std::clamp(value, 0.0f, 1000.0f); }

// The first collider of the kind wins; further ones on the same object are ignored.
std::optional<engine::ColliderDesc> BEPUPhysicsBaseEntity::FindCollider(engine::ColliderDesc::Kind kind) const {
  for (engine::Component* c : engine::ColliderShapes::On(*gameObject())) {
    auto desc = engine::ColliderShapes::Describe(*c);
    if (desc && desc->kind == kind) return desc;
  }
  return std::nullopt;
}

void BEPUPhysicsBaseEntity::Init() {
  if (phy_entity_) {  // built again: the old body goes
    RemoveSelfFromPhyWorld();
    Unsubscribe();
    phy_entity_.reset();
  }
  // Must precede CreateEntity, which uses the size or radius read here. A collider found here also
  // overwrites isTrigger, center and phyMat.
  LoadDataFromKestroCollider();
  CreateEntity();
  // Without a body the cached forces and gravity scales stay queued for a later Init.
  if (!phy_entity_) return;
  fp::Body& body = *phy_entity_;
  body.tag() = BodyTag{engine::Handle<engine::Transform>(transform()), engine::Handle<engine::GameObject>(gameObject())};
  body.set_personal_rule(isTrigger ? fp::CollisionRule::NoSolver : fp::CollisionRule::Defer);
  if (customGroupType != BEPUPhysicsOptions::BEPUCollisionGroupType::Empty)
    body.set_group(BEPUPhysicsOptions::GetCollisionGroupByType(customGroupType));
  if (useSingleGravity) body.SetOwnGravity(EarthGravityTimes(gravityScale));
  // Applied in the order requested, so the last one wins: cached 2 then 5 leaves gravityScale at
  // 5.
  while (!cacheGravityScale.empty()) {
    int scale = cacheGravityScale.front();
    cacheGravityScale.pop_front();
    ApplySingleGravity(scale);
  }
  if (usePlusBouncinessScale)
    body.material().bounciness = body.material().bounciness * fp::FromDecimal15(plusBouncinessScale);
  // Done before Subscribe, so placing the body cannot write a pose back to the scene object.
  SyncPhyTransformWithKestroTransform();
  // Compares the squared length, so forces shorter than about 0.00001 count as none. The cache is
  // emptied after use because ResetData would apply it again.
  if (cacheAddForce.sqrMagnitude() >= 1e-10f) {
    if (AddForce(cacheAddForce)) {
      cacheAddForce = engine::Vector3::zero;
    } else {
      engine::Log::Error("BEPU：缓存力未施加成功");
    }
  }
  Subscribe();
  // A collider material replaces the bounciness set above, so the earlier scaling lasts only for
  // bodies without one. With scale 1.5 and material bounciness 0.4 the body gets 0.6.
  if (phyMat) {
    fp::Material& m = body.material();
    m.bounciness = usePlusBouncinessScale
                       ? fp::FromDouble(plusBouncinessScale * static_cast<double>(phyMat->bounciness))
                       : fp::FromFloat(phyMat->bounciness);
    m.static_friction = fp::FromFloat(phyMat->staticFriction);
    m.kinetic_friction = fp::FromFloat(phyMat->dynamicFriction);
  }
  AddSelfToPhyWorld();
}

void BEPUPhysicsBaseEntity::Subscribe() {
  // Drops earlier subscriptions first, so calling this twice does not relay each event twice. The
  // handlers capture this, so they must be removed before the component goes; OnDestroy does that.
  Unsubscribe();
  fp::Body& body = *phy_entity_;
  position_token_ = body.position_updated.Subscribe([this](fp::Body& b) { SyncKestroTransformWithPhyTransform(b); });
  created_token_ = body.contact_created.Subscribe(
      [this](fp::Body& sender, fp::Body& other, const fp::PairInfo& pair, const fp::Contact& contact) {
        // Listeners receive a reference to this local copy, so they must not keep it after the
        // call.
        fp::Contact copy = contact;
        ContactCreatedNotify.Raise("ContactCreatedNotify", sender, other, pair, copy);
      });
  ended_token_ = body.collision_ended.Subscribe([this](fp::Body& sender, fp::Body& other, const fp::PairInfo& pair) {
    CollisionEndedNotify.Raise("CollisionEndedNotify", sender, other, pair);
  });
  if (!registered_) {
    Registered().emplace_back(this);
    registered_ = true;
  }
}

void BEPUPhysicsBaseEntity::Unsubscribe() {
  if (phy_entity_) {
    phy_entity_->position_updated.Unsubscribe(position_token_);
    phy_entity_->contact_created.Unsubscribe(created_token_);
    phy_entity_->collision_ended.Unsubscribe(ended_token_);
  }
  position_token_ = created_token_ = ended_token_ = 0;
  if (registered_) {
    auto& all = Registered();
    // Also sweeps out handles whose entities are already gone.
    std::erase_if(all, [this](const auto& h) { return !h || h.get() == this; });
    registered_ = false;
  }
}

bool BEPUPhysicsBaseEntity::AddForce(const engine::Vector3& force) {
  if (!phy_entity_) {
    // Forces add up while there is no body: (1, 0, 0) and (2, 0, 0) later act as one (3, 0, 0).
    cacheAddForce += force;
    return false;
  }
  fp::FixVec3 impulse = MathConverter::Convert(force) * fp::Fix64::FromInt(BEPUPhysicsOptions::ImpluseTimeFactor);
  phy_entity_->ApplyLinearImpulse(impulse);
  return true;
}

void BEPUPhysicsBaseEntity::ApplySingleGravity(int scale) {
  if (!phy_entity_) {
    cacheGravityScale.push_back(scale);
    return;
  }
  gravityScale = static_cast<float>(scale);
  // Without useSingleGravity only the stored scale changes and the body's gravity is left alone.
  if (useSingleGravity) phy_entity_->SetOwnGravity(EarthGravityTimes(gravityScale));
}

void BEPUPhysicsBaseEntity::ResetData() {
  if (!phy_entity_) return;
  // Scene pose first, then all motion is cleared, and the cached force comes last; applied any
  // earlier, its impulse would be wiped out with the rest.
  SyncPhyTransformWithKestroTransform();
  phy_entity_->set_linear_velocity(fp::FixVec3::Zero());
  phy_entity_->set_angular_velocity(fp::FixVec3::Zero());
  phy_entity_->set_angular_momentum_zero();
  phy_entity_->set_linear_momentum(fp::FixVec3::Zero());
  if (cacheAddForce.sqrMagnitude() >= 1e-10f && AddForce(cacheAddForce)) cacheAddForce = engine::Vector3::zero;
}

// A request made before the body is in a space is dropped here, whereas SetActivityCompulsory
// queues it.
void BEPUPhysicsBaseEntity::SetActivity(bool active) {
  if (phy_entity_ && phy_entity_->space()) phy_entity_->SetActive(active);
}

void BEPUPhysicsBaseEntity::SetActivityCompulsory(bool active) {
  if (phy_entity_ && phy_entity_->space()) {
    phy_entity_->SetActive(active);
  } else {
    phyEntityActivity.push_back(active);
    BEPUPhysicsManager::Instance().QueueActivity(this);
  }
}

// True means call again. With {true, false} queued, the first call activates the body and returns
// true; the second deactivates it and returns false.
bool BEPUPhysicsBaseEntity::ApplyQueuedActivity() {
  if (phyEntityActivity.empty()) return false;
  if (!phy_entity_ || !phy_entity_->space()) return true;  // still no island: wait
  bool active = phyEntityActivity.front();
  phyEntityActivity.pop_front();
  phy_entity_->SetActive(active);
  return !phyEntityActivity.empty();
}

void BEPUPhysicsBaseEntity::SyncPhyTransformWithKestroTransform() {
  if (!phy_entity_) return;
  engine::Transform* root = rootInScaled ? BEPUPhysicsManager::Instance().RootTransform() : nullptr;
  // The center offset added here is subtracted again in SyncKestroTransformWithPhyTransform. Both
  // must change together, or objects drift by the offset on each round trip.
  engine::Vector3 position = BEPUPhysicsManager::PositionInRoot(*transform(), root) + center;
  phy_entity_->set_position(MathConverter::Convert(position));
  phy_entity_->set_orientation(MathConverter::Convert(transform()->rotation()));
}

void BEPUPhysicsBaseEntity::SyncKestroTransformWithPhyTransform(fp::Body& body) {
  // Static entities and those with canUpdatePos off take their pose from the scene, so the body
  // must not move them.
  if (!phy_entity_ || isStatic || !canUpdatePos) return;
  engine::Vector3 position = MathConverter::Convert(body.position());
  engine::Transform* root = rootInScaled ? BEPUPhysicsManager::Instance().RootTransform() : nullptr;
  engine::Transform* parent = transform()->parent();
  if (root && parent) {
    // With the body at x = 5, the parent at 3 in the root and a center of 0.5, the local x becomes
    // 1.5.
    transform()->set_localPosition(position - BEPUPhysicsManager::PositionInRoot(*parent, root) - center);
  } else {
    transform()->set_position(position - center);
  }
  transform()->set_rotation(MathConverter::Convert(body.orientation()));
}

void BEPUPhysicsBaseEntity::AddSelfToPhyWorld() { BEPUPhysicsManager::Instance().AddEntityToPhyWorld(this); }

void BEPUPhysicsBaseEntity::RemoveSelfFromPhyWorld() {
  BEPUPhysicsManager::Instance().RemoveEntityFromPhyWorld(this);
}

void BEPUPhysicsBaseEntity::PrintPosInPhyWorld() const {
  if (!phy_entity_) return;
  const fp::FixVec3& p = phy_entity_->position();
  engine::Log::Info(fmt::format("{} ({}, {}, {}) active: {}", object_name(), p.x.ToDouble(), p.y.ToDouble(),
                                p.z.ToDouble(), phy_entity_->active()));
}

void BEPUPhysicsBaseEntity::OnDestroy() {
  RemoveSelfFromPhyWorld();
  Unsubscribe();
}

void BEPUPhysicsBaseEntity::UpdatePhysicsPositionTrigger() {
  // Loops over a copy, so a subscribe or unsubscribe during the syncs cannot invalidate the
  // iteration.
  auto all = Registered();
  for (auto& h : all)
    if (h) h->SyncPhyTransformWithKestroTransform();
}

void BEPUPhysicsBaseEntity::UpdateNonMovingPhysicsPositions() {
  auto all = Registered();
  // Moving bodies are left out, since their exact fixed-point pose would be replaced by the
  // scene's float values.
  for (auto& h : all)
    if (h && (h->isStatic || !h->canUpdatePos)) h->SyncPhyTransformWithKestroTransform();
}

void BEPUPhysicsBoxEntity::LoadDataFromKestroCollider() {
  _boxCollider = FindCollider(engine::ColliderDesc::Kind::Box);
  // Without a box collider the fields keep their values, so _size stays at one unless set
  // elsewhere.
  if (!_boxCollider) return;
  isTrigger = _boxCollider->isTrigger;
  const engine::Vector3& scale = transform()->localScale();
  // Uses the object's own local scale, not its parents': size 2 at scale 0.5 gives 1.
  _size = {_boxCollider->size.x * scale.x, _boxCollider->size.y * scale.y, _boxCollider->size.z * scale.z};
  center = _boxCollider->center;
  phyMat = _boxCollider->material;
}

void BEPUPhysicsBoxEntity::CreateEntity() {
  fp::Space* space = BEPUPhysicsManager::Instance().Space();
  if (!space) return;
  fp::FixVec3 size{fp::FromDecimal7(_size.x), fp::FromDecimal7(_size.y), fp::FromDecimal7(_size.z)};
  // A static entity becomes a kinematic body, a moving one a dynamic body.
  phy_entity_ = space->CreateBox(isStatic ? fp::BodyKind::Kinematic : fp::BodyKind::Dynamic, size, DecimalMass());
  phy_entity_->set_orientation(MathConverter::Convert(transform()->rotation()));
}

void BEPUPhysicsSphereEntity::LoadDataFromKestroCollider() {
  _sphereCollider = FindCollider(engine::ColliderDesc::Kind::Sphere);
  if (!_sphereCollider) return;
  isTrigger = _sphereCollider->isTrigger;
  // The radius is taken as it stands; unlike the box size, it is not multiplied by the local
  // scale.
  ridus = _sphereCollider->radius;
  center = _sphereCollider->center;
  phyMat = _sphereCollider->material;
}

void BEPUPhysicsSphereEntity::CreateEntity() {
  fp::Space* space = BEPUPhysicsManager::Instance().Space();
  if (!space) return;
  // Orientation is not set here; the pose sync in Init supplies it.
  phy_entity_ = space->CreateSphere(isStatic ? fp::BodyKind::Kinematic : fp::BodyKind::Dynamic,
                                    fp::FromDecimal7(ridus), DecimalMass());
}

}  // namespace tabla
