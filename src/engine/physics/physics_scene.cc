/*
 * Mirrors the active scene objects into a Bullet world, steps it and carries the results back.
 * Gather matches Bullet objects to components by instance id and rebuilds one only when its text
 * signature changes; PushPoses and PullPoses then move poses and velocities in and out. Each
 * Bullet object's user pointer leads back to its entry here, which is how contacts and ray hits
 * find their component again. Simulate runs the whole chain in a fixed order, while a ray cast
 * needs only the gathering and pushing half.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/base/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kAll = btBroadphaseProxy::AllFilter;
// Stored as the user index of each Bullet object. ResolveSide reads it to know which entry type
// the user pointer refers to, so index and pointer must be set together.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.005f;
// "Unlimited" rays end this far out.
constexpr float kRayLimit = 1e5f;
// Resting bodies sleep after this long below the thresholds; Bullet then zeroes their velocities.
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.15f;
constexpr float kSleepTime = 0.4f;

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Eq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
bool IsZero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
// Exact equality, no tolerance: PushPoses relies on it to notice even the smallest move made to a
// transform since its pose was last recorded.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
Vector3 AbsScale(const Vector3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// A collider placed in the world: its shape's size and its world pose.
struct Placed {
  ColliderDesc desc;
  Vector3 center;  // world
  Quaternion rotation;
  Vector3 half_extents;
  float radius = 0;
};

Placed Place(const Component& collider, const ColliderDesc& desc) {
  Transform* t = collider.transform();
  Placed p;
  p.desc = desc;
  // Mirrored objects have negative scale, which would give negative extents. With size (1, 2, 1),
  // radius 0.5 and scale (2, -3, 1) the half extents are (1, 3, 0.5) and the radius is 0.5 * 3 =
  // 1.5.
  Vector3 scale = AbsScale(t->lossyScale());
  p.center = t->TransformPoint(desc.center);
  p.rotation = t->rotation();
  p.half_extents = Vector3(desc.size.x * scale.x, desc.size.y * scale.y, desc.size.z * scale.z) * 0.5f;
  p.radius = desc.radius * std::max({scale.x, scale.y, scale.z});
  return p;
}

std::unique_ptr<btCollisionShape> MakeShape(const Placed& p) {
  if (p.desc.kind == ColliderDesc::Kind::Sphere) return std::make_unique<btSphereShape>(p.radius);
  return std::make_unique<btBoxShape>(Bt(p.half_extents));
}

// Text of what a Bullet shape and its surface are built from; a difference makes the callers
// rebuild. The world pose is left out, so merely moving a collider does not cost a rebuild. A new
// property that feeds the Bullet object has to be added here as well, or changes to it go
// unnoticed.
std::string ShapeSignature(const Placed& p) {
  std::ostringstream s;
  s << int(p.desc.kind) << ' ' << p.half_extents.x << ' ' << p.half_extents.y << ' ' << p.half_extents.z << ' '
    << p.radius << ' ' << p.desc.isTrigger;
  if (p.desc.material) s << ' ' << p.desc.material->bounciness << ' ' << p.desc.material->dynamicFriction;
  return s.str();
}

bool Contains(const Placed& p, const Vector3& point) {
  // Undoing the rotation brings the point into the collider's own axes, where a turned box can be
  // tested axis by axis. A point exactly on the surface counts as inside.
  Vector3 local = Quaternion::Inverse(p.rotation) * (point - p.center);
  if (p.desc.kind == ColliderDesc::Kind::Sphere) return local.sqrMagnitude() <= p.radius * p.radius;
  return std::fabs(local.x) <= p.half_extents.x && std::fabs(local.y) <= p.half_extents.y &&
         std::fabs(local.z) <= p.half_extents.z;
}

// Carries no scale, since a Bullet pose is only rotation and translation; Place works the scale
// into the shape sizes instead.
btTransform PoseOf(const Transform& t) { return btTransform(Bt(t.rotation()), Bt(t.position())); }

}  // namespace

struct PhysicsScene::Impl {
  // A collider that is not part of a body's shape: static, or a trigger riding on a body.
  struct ColliderObject {
    Handle<Component> collider;
    Placed placed;
    std::string signature;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    Handle<Rigidbody> rider_of;  // the body it rides on, if any
    // Cleared for all entries when Gather starts and set again by whatever finds the component;
    // entries still unset at the end have left the active scene.
    bool seen = false;
  };
  struct BodyEntry {
    Handle<Rigidbody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Runs parallel to placed and to the compound's child shapes: one index means the same
    // collider in all three, and ResolveSide depends on that.
    std::vector<Handle<Component>> children;  // by compound child index
    std::vector<Placed> placed;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::string signature;
    bool in_world = false;
    bool seen = false;
    // True once the two fields below hold the pose that transform and Bullet last agreed on. A
    // transform that differs from them was moved from outside and is treated as a teleport.
    bool written = false;
    Vector3 written_position;
    Quaternion written_rotation;
  };
  // One party of a contact. The receiver is the object of the rigid body where there is one,
  // otherwise the collider's own object.
  struct Side {
    Handle<Component> collider;
    Handle<Rigidbody> rb;
    Handle<GameObject> receiver;
    Vector3 velocity;
  };
  struct Enter {
    Side a, b;
    Vector3 point;
    Vector3 normal_on_b;  // from b towards a
  };

  explicit Impl(World& w) : world(w) {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // This is a Bullet global, so it applies to every Bullet world in the process, not just to
    // this one.
    gDeactivationTime = kSleepTime;
  }
  // The Bullet world holds raw pointers, so the objects leave it before the maps free them. The
  // maps are also declared after the world and are therefore destroyed before it. Bodies already
  // out of the world are passed over.
  ~Impl() {
    for (auto& [id, c] : colliders) dynamics.removeCollisionObject(c->object.get());
    for (auto& [id, b] : bodies)
      if (b->in_world) dynamics.removeRigidBody(b->body.get());
  }

  void Gather();
  void GatherBody(Rigidbody& rb, std::vector<std::pair<Component*, Rigidbody*>>* riders);
  void BuildBody(BodyEntry& e, Rigidbody& rb);
  void GatherCollider(Component& collider, const ColliderDesc& desc, Rigidbody* rider_of);
  void PushPoses();
  void PullPoses();
  void RefreshRiders();
  std::map<std::pair<int, int>, Enter> Touching();
  void DispatchEnters(std::map<std::pair<int, int>, Enter>& touching);
  bool ResolveSide(const btCollisionObject* object, int child, Side* side, const Placed** placed) const;

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  std::map<int, std::unique_ptr<BodyEntry>> bodies;           // by Rigidbody instance id
  std::map<int, std::unique_ptr<ColliderObject>> colliders;   // by collider instance id
  // Sorted, because it is filled in the key order of a std::map; the binary search in
  // DispatchEnters needs that.
  std::vector<std::pair<int, int>> touching_before;
  int steps = 0;
  // Frame count and fixed time of the last Gather that SyncTransforms made; {-1, -1} forces a new
  // one.
  std::pair<int, double> gathered_at{-1, -1};
};

void PhysicsScene::Impl::GatherCollider(Component& collider, const ColliderDesc& desc, Rigidbody* rider_of) {
  auto& slot = colliders[collider.instance_id()];
  if (!slot) slot = std::make_unique<ColliderObject>();
  ColliderObject& c = *slot;
  c.seen = true;
  c.collider = Handle<Component>(&collider);
  c.rider_of = Handle<Rigidbody>(rider_of);
  c.placed = Place(collider, desc);
  std::string signature = ShapeSignature(c.placed) + (rider_of ? " rider" : "");
  // Nothing that shapes the object changed, so the Bullet object stays. Its placement was
  // refreshed above and PushPoses hands it the new pose.
  if (c.object && signature == c.signature) return;
  // The old object must leave the world before the shape it points to is replaced below.
  if (c.object) dynamics.removeCollisionObject(c.object.get());
  c.signature = signature;
  c.shape = MakeShape(c.placed);
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setWorldTransform(btTransform(Bt(c.placed.rotation), Bt(c.placed.center)));
  c.object->setUserIndex(kColliderObject);
  // The entry lives on the heap behind a unique_ptr, so this address stays valid while the map
  // grows or shrinks.
  c.object->setUserPointer(&c);
  PhysicMaterial m = desc.material.value_or(PhysicMaterial{});
  c.object->setFriction(m.dynamicFriction);
  c.object->setRestitution(m.bounciness);
  int flags = c.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still detects overlaps and ray hits with such an object, but does not push anything
  // away from it.
  if (desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  // The mask is everything except the static group, so static colliders are not paired with one
  // another.
  dynamics.addCollisionObject(c.object.get(), kStaticGroup, kAll ^ kStaticGroup);
}

void PhysicsScene::Impl::BuildBody(BodyEntry& e, Rigidbody& rb) {
  btVector3 linear = Bt(rb.velocity()), angular = Bt(rb.angularVelocity());
  // A rebuild keeps the motion Bullet had given the old body; the component's own values serve
  // only for the first build. The old body leaves the world before its shape and motion state are
  // replaced, and with in_world false Gather adds the new one.
  if (e.body) {
    linear = e.body->getLinearVelocity();
    angular = e.body->getAngularVelocity();
    if (e.in_world) dynamics.removeRigidBody(e.body.get());
    e.in_world = false;
  }
  e.compound = std::make_unique<btCompoundShape>();
  e.shapes.clear();
  btTransform body_pose = PoseOf(*rb.transform());
  btTransform inverse = body_pose.inverse();
  PhysicMaterial material;
  for (size_t i = 0; i < e.placed.size(); ++i) {
    e.shapes.push_back(MakeShape(e.placed[i]));
    btTransform world_pose(Bt(e.placed[i].rotation), Bt(e.placed[i].center));
    // Child poses are relative to the body: with an unrotated body at (1, 0, 0), a collider at (1,
    // 2, 0) becomes a child at (0, 2, 0). Bullet takes the compound's origin as the centre of
    // mass, so that centre is the transform's position, however the colliders are spread.
    e.compound->addChildShape(inverse * world_pose, e.shapes.back().get());
    // A Bullet body has a single friction and restitution. They come from the first collider, and
    // when that has no material the defaults hold, whatever later colliders carry.
    if (i == 0 && e.placed[i].desc.material) material = *e.placed[i].desc.material;
  }
  bool kinematic = rb.isKinematic;
  // Bullet treats mass 0 as immovable, which is right for kinematic bodies only; the small floor
  // keeps a dynamic body with mass 0 moving.
  float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (e.placed.empty()) {
      // Without shapes there is nothing to compute inertia from, so that of a solid unit cube is
      // used: m * (1 + 1) / 12 = m / 6 per axis, 0.5 for a mass of 3.
      inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    } else {
      e.compound->calculateLocalInertia(mass, inertia);
    }
  }
  e.motion = std::make_unique<btDefaultMotionState>(body_pose);
  btRigidBody::btRigidBodyConstructionInfo info(mass, e.motion.get(), e.compound.get(), inertia);
  info.m_friction = material.dynamicFriction;
  info.m_restitution = material.bounciness;
  info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  e.body = std::make_unique<btRigidBody>(info);
  e.body->setUserIndex(kBodyObject);
  e.body->setUserPointer(&e);
  if (kinematic) {
    e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet stops reading the motion state of a sleeping kinematic body, so it must not fall
    // asleep, or later moves of its transform would be missed.
    e.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    e.body->setLinearVelocity(linear);
    e.body->setAngularVelocity(angular);
    float smallest = 1e9f;
    for (const Placed& p : e.placed)
      smallest = std::min(smallest, p.desc.kind == ColliderDesc::Kind::Sphere
                                        ? p.radius
                                        : std::min({p.half_extents.x, p.half_extents.y, p.half_extents.z}));
    if (!e.placed.empty()) {
      // A body that travels further than this in one step is swept as a sphere, so that it does
      // not pass through thin obstacles. For half extents (0.5, 0.1, 0.5) the threshold is 0.1 and
      // the sphere's radius 0.08.
      e.body->setCcdMotionThreshold(smallest);
      e.body->setCcdSweptSphereRadius(smallest * 0.8f);
    }
  }
  // Makes the next PushPoses write the transform's pose into the new body.
  e.written = false;
}

void PhysicsScene::Impl::GatherBody(Rigidbody& rb, std::vector<std::pair<Component*, Rigidbody*>>* riders) {
  auto& slot = bodies[rb.instance_id()];
  if (!slot) slot = std::make_unique<BodyEntry>();
  BodyEntry& e = *slot;
  e.seen = true;
  e.rb = Handle<Rigidbody>(&rb);
  // The body's shape: its object's colliders and its children's, down to the next body.
  std::vector<Component*> shape;
  std::vector<GameObject*> stack{rb.gameObject()};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // Colliders at or below a nested rigid body belong to that one, so the walk stops here.
    if (go != rb.gameObject() && go->GetComponent<Rigidbody>()) continue;
    for (Component* c : ColliderShapes::On(*go)) {
      auto desc = ColliderShapes::Describe(*c);
      if (!desc) continue;
      if (desc->isTrigger) {
        // Triggers stay out of the compound, since as part of it they would collide like solid
        // shapes. They become separate objects that RefreshRiders moves along with the body.
        riders->emplace_back(c, &rb);
      } else {
        shape.push_back(c);
      }
    }
    // Pushed last to first, so that the stack pops children in their scene order. That order
    // decides the child indices and which collider is first and supplies the body's material.
    for (size_t i = go->child_count(); i-- > 0;)
      if (go->child_object(i)->activeInHierarchy()) stack.push_back(go->child_object(i));
  }
  std::ostringstream s;
  s << rb.mass << ' ' << rb.isKinematic << ' ' << rb.drag << ' ' << rb.angularDrag;
  std::vector<Placed> placed;
  Quaternion inverse = Quaternion::Inverse(rb.transform()->rotation());
  Vector3 origin = rb.transform()->position();
  for (Component* c : shape) {
    placed.push_back(Place(*c, *ColliderShapes::Describe(*c)));
    // The signature holds each collider's pose relative to the body, so a child collider shifted
    // within its body forces a rebuild, whereas the body's own world pose is not part of it.
    Vector3 local = inverse * (placed.back().center - origin);
    Quaternion turn = inverse * placed.back().rotation;
    s << '|' << c->instance_id() << ' ' << ShapeSignature(placed.back()) << ' ' << local.x << ' ' << local.y << ' '
      << local.z << ' ' << turn.x << ' ' << turn.y << ' ' << turn.z << ' ' << turn.w;
  }
  // Placements are refreshed even if the body is kept. The children list can stay as it is in that
  // case, because the signature contains the instance ids in order.
  e.placed = std::move(placed);
  if (e.body && s.str() == e.signature) return;
  e.signature = s.str();
  e.children.clear();
  for (Component* c : shape) e.children.emplace_back(c);
  BuildBody(e, rb);
}

void PhysicsScene::Impl::Gather() {
  for (auto& [id, b] : bodies) b->seen = false;
  for (auto& [id, c] : colliders) c->seen = false;
  std::vector<std::pair<Component*, Rigidbody*>> riders;
  // Bodies go first: their walk collects the triggers that ride on them, and the loop over free
  // colliders then skips everything below a body.
  for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) GatherBody(*rb, &riders);
  for (auto [c, rb] : riders) GatherCollider(*c, *ColliderShapes::Describe(*c), rb);
  for (Component* c : world.FindObjectsOfType<Component>()) {
    if (!ColliderShapes::IsCollider(*c)) continue;
    if (c->gameObject()->GetComponentInParent<Rigidbody>()) continue;  // part of a body
    if (auto desc = ColliderShapes::Describe(*c)) GatherCollider(*c, *desc, nullptr);
  }
  for (auto it = bodies.begin(); it != bodies.end();) {
    BodyEntry& e = *it->second;
    // Covers new and rebuilt bodies as well as ones whose object became active again.
    if (e.seen && !e.in_world) {
      bool kinematic = e.rb->isKinematic;
      dynamics.addRigidBody(e.body.get(), kinematic ? kKinematicGroup : kDynamicGroup,
                            e.placed.empty() ? 0 : kAll);
      e.in_world = true;
    } else if (!e.seen && e.in_world) {
      dynamics.removeRigidBody(e.body.get());  // velocities stay for when it returns
      e.in_world = false;
    }
    // An entry whose component still exists is kept although it is inactive, because it holds the
    // velocities for its return. Static colliders have no such state and are dropped at once
    // below.
    if (!e.seen && !e.rb) {
      it = bodies.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = colliders.begin(); it != colliders.end();) {
    if (it->second->seen) {
      ++it;
      continue;
    }
    dynamics.removeCollisionObject(it->second->object.get());
    it = colliders.erase(it);
  }
}

void PhysicsScene::Impl::PushPoses() {
  for (auto& [id, c] : colliders) {
    if (!c->collider) continue;
    c->placed = Place(*c->collider, c->placed.desc);
    c->object->setWorldTransform(btTransform(Bt(c->placed.rotation), Bt(c->placed.center)));
  }
  btVector3 g = dynamics.getGravity();
  for (auto& [id, e] : bodies) {
    if (!e->in_world || !e->rb) continue;
    Rigidbody& rb = *e->rb;
    Transform& t = *rb.transform();
    btTransform pose = PoseOf(t);
    btRigidBody& body = *e->body;
    if (rb.isKinematic) {
      // During the step Bullet reads a kinematic body's pose from its motion state and derives a
      // velocity from the distance moved, which is what bodies it pushes respond to.
      e->motion->setWorldTransform(pose);
      continue;
    }
    // While the transform still holds the recorded pose, Bullet's own pose stands and a resting
    // body may go on sleeping. Otherwise every copy of the pose that Bullet keeps is replaced, and
    // the body is woken, as a sleeping one would hang in its new place.
    if (!e->written || !Same(t.position(), e->written_position) || !Same(t.rotation(), e->written_rotation)) {
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      e->motion->setWorldTransform(pose);
      body.activate(true);
      e->written = true;
      e->written_position = t.position();
      e->written_rotation = t.rotation();
    }
    Rigidbody::Pending p = rb.TakePending();
    // An assigned velocity replaces the current one before changes and impulses are added: (2, 0,
    // 0) assigned with a change of (0, 1, 0) gives (2, 1, 0). In the other order the assignment
    // would wipe them out.
    if (p.set_velocity) body.setLinearVelocity(Bt(rb.velocity()));
    if (p.set_angular_velocity) body.setAngularVelocity(Bt(rb.angularVelocity()));
    body.setLinearVelocity(body.getLinearVelocity() + Bt(p.velocity_change));
    if (!IsZero(p.impulse)) body.applyCentralImpulse(Bt(p.impulse));
    // Bullet holds an applied force until the end of its next step, so one handed over during a
    // ray cast's sync still takes effect.
    if (!IsZero(p.force)) body.applyCentralForce(Bt(p.force));
    if (rb.TakeWake()) body.activate(true);
    int flags = body.getFlags();
    if (rb.useGravity) {
      body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(g);
    } else {
      body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      // The flag only keeps the world from handing its gravity to the body; the acceleration
      // already stored in the body has to be zeroed too.
      body.setGravity(btVector3(0, 0, 0));
    }
  }
  // Ray casts find candidates through the broadphase boxes, which would otherwise still enclose
  // the old poses.
  dynamics.updateAabbs();
}

void PhysicsScene::Impl::PullPoses() {
  for (auto& [id, e] : bodies) {
    if (!e->in_world || !e->rb) continue;
    Rigidbody& rb = *e->rb;
    btRigidBody& body = *e->body;
    bool sleeping = body.getActivationState() == ISLAND_SLEEPING;
    rb.StoreSimulated(Ev(body.getLinearVelocity()), Ev(body.getAngularVelocity()), sleeping);
    if (rb.isKinematic) continue;
    const btTransform& pose = body.getWorldTransform();
    Transform& t = *rb.transform();
    t.SetPositionAndRotation(Ev(pose.getOrigin()), Eq(pose.getRotation()));
    e->written = true;
    // Read back from the transform instead of from Bullet, since the conversion may round. The
    // exact comparison in PushPoses would take such a difference for a teleport and keep waking
    // the body.
    e->written_position = t.position();
    e->written_rotation = t.rotation();
  }
  RefreshRiders();
}

// Has to run after the bodies' transforms are written, because the riders' world poses follow from
// them.
void PhysicsScene::Impl::RefreshRiders() {
  for (auto& [id, c] : colliders) {
    if (!c->rider_of || !c->collider) continue;
    c->placed = Place(*c->collider, c->placed.desc);
    c->object->setWorldTransform(btTransform(Bt(c->placed.rotation), Bt(c->placed.center)));
  }
}

// Leads from a Bullet object and child index back to the scene, and returns false when the
// component behind it is gone. The placement it hands out points into the entry, so it must not be
// kept across a Gather.
bool PhysicsScene::Impl::ResolveSide(const btCollisionObject* object, int child, Side* side,
                                     const Placed** placed) const {
  if (object->getUserIndex() == kColliderObject) {
    auto* c = static_cast<ColliderObject*>(object->getUserPointer());
    if (!c->collider) return false;
    side->collider = c->collider;
    side->rb = c->rider_of;
    side->receiver = c->rider_of ? Handle<GameObject>(c->rider_of->gameObject())
                                 : Handle<GameObject>(c->collider->gameObject());
    side->velocity = Vector3::zero;
    *placed = &c->placed;
    return true;
  }
  auto* e = static_cast<BodyEntry*>(object->getUserPointer());
  if (!e->rb || e->children.empty()) return false;
  // Some hits carry no usable child index, such as -1 from a ray without shape information; they
  // are put down to the first collider.
  if (child < 0 || child >= static_cast<int>(e->children.size())) child = 0;
  if (!e->children[child]) return false;
  side->collider = e->children[child];
  side->rb = e->rb;
  side->receiver = Handle<GameObject>(e->rb->gameObject());
  side->velocity = Ev(e->body->getLinearVelocity());
  *placed = &e->placed[child];
  return true;
}

std::map<std::pair<int, int>, PhysicsScene::Impl::Enter> PhysicsScene::Impl::Touching() {
  std::map<std::pair<int, int>, Enter> touching;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      // Bullet also keeps contact points for shapes that are merely near each other: a gap of
      // 0.003 counts as touching, one of 0.01 does not.
      if (cp.getDistance() > kTouchDistance) continue;
      Side a, b;
      const Placed *pa = nullptr, *pb = nullptr;
      if (!ResolveSide(m->getBody0(), cp.m_index0, &a, &pa) || !ResolveSide(m->getBody1(), cp.m_index1, &b, &pb))
        continue;
      if (pa->desc.isTrigger || pb->desc.isTrigger) continue;
      int ida = a.collider.instance_id(), idb = b.collider.instance_id();
      // The smaller id goes first, so a pair has one key whichever way round Bullet lists it. The
      // first touching point found for a pair supplies its contact.
      std::pair<int, int> key = ida < idb ? std::pair{ida, idb} : std::pair{idb, ida};
      if (touching.count(key)) continue;
      Vector3 point = (Ev(cp.getPositionWorldOnA()) + Ev(cp.getPositionWorldOnB())) * 0.5f;
      touching.emplace(key, Enter{a, b, point, Ev(cp.m_normalWorldOnB)});
    }
  }
  return touching;
}

void PhysicsScene::Impl::DispatchEnters(std::map<std::pair<int, int>, Enter>& touching) {
  std::vector<Enter> enters;
  for (auto& [key, enter] : touching)
    if (!std::binary_search(touching_before.begin(), touching_before.end(), key)) enters.push_back(enter);
  // The history is replaced before any callback runs. A pair that separates drops out of it and is
  // reported again at its next touch.
  touching_before.clear();
  for (auto& [key, enter] : touching) touching_before.push_back(key);
  auto deliver = [this](const Side& self, const Side& other, const Vector3& point, const Vector3& normal) {
    GameObject* receiver = self.receiver.get();
    // An earlier callback may have destroyed either side, so the handles are checked at each
    // delivery.
    if (!receiver || !self.collider || !other.collider) return;
    Collision collision;
    collision.collider = other.collider.get();
    collision.rigidbody = other.rb.get();
    collision.gameObject = other.receiver.get();
    collision.relativeVelocity = self.velocity - other.velocity;
    collision.contacts.push_back({point, normal, self.collider.get(), other.collider.get()});
    // Collected before calling anything, because a callback may add or remove components while the
    // object's list would still be iterated.
    std::vector<Handle<Component>> targets;
    for (auto& c : receiver->components())
      if (dynamic_cast<CollisionReceiver*>(c.get())) targets.emplace_back(c.get());
    for (auto& handle : targets) {
      Component* c = handle.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      world.Guarded(c, "OnCollisionEnter",
                    [&] { dynamic_cast<CollisionReceiver*>(c)->OnCollisionEnter(collision); });
    }
  };
  for (const Enter& e : enters) {
    deliver(e.a, e.b, e.point, e.normal_on_b);
    // The second side gets the same point with the normal reversed, so each receiver sees it
    // pointing towards its own collider.
    deliver(e.b, e.a, e.point, -e.normal_on_b);
  }
}

namespace {

// After every fixed step's FixedUpdates: one step of the world's physics, when it has one.
void StepPhysics(World& world) {
  PhysicsScene* scene = world.FindService<PhysicsScene>();
  if (scene && scene->autoSimulation) scene->Simulate(static_cast<float>(world.frame_time().fixed_delta_time));
}

}  // namespace

PhysicsScene::PhysicsScene(World& world) : impl_(std::make_unique<Impl>(world)) {
  World::AddFrameHook(FramePhase::kFixedStep, &StepPhysics);
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
PhysicsScene::~PhysicsScene() = default;

PhysicsScene& PhysicsScene::Current() { return World::Require().Service<PhysicsScene>(); }

Vector3 PhysicsScene::gravity() const { return Ev(impl_->dynamics.getGravity()); }
void PhysicsScene::set_gravity(const Vector3& g) { impl_->dynamics.setGravity(Bt(g)); }
int PhysicsScene::step_count() const { return impl_->steps; }

void PhysicsScene::SyncTransforms() {
  const FrameTime& time = impl_->world.frame_time();
  std::pair<int, double> stamp{time.frame_count, time.fixed_time};
  // Several ray casts within one frame and fixed step gather just once, while poses are pushed for
  // each. A collider added in between joins at the next Gather.
  if (stamp != impl_->gathered_at) {
    impl_->Gather();
    impl_->gathered_at = stamp;
  }
  impl_->PushPoses();
}

void PhysicsScene::Simulate(float dt) {
  if (dt <= 0) return;
  impl_->Gather();
  // The step and its callbacks may change the scene, so the next sync must gather again even under
  // an unchanged time stamp.
  impl_->gathered_at = {-1, -1};
  impl_->PushPoses();
  // With 0 as the sub-step limit Bullet takes exactly one step of dt and does not split or
  // accumulate time.
  impl_->dynamics.stepSimulation(dt, 0, dt);
  ++impl_->steps;
  // Transforms are written before contacts are reported, so callbacks see the poses after the
  // step.
  impl_->PullPoses();
  auto touching = impl_->Touching();
  impl_->DispatchEnters(touching);
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Ray& ray, float max_distance) {
  if (autoSyncTransforms) SyncTransforms();
  float length = std::min(max_distance, kRayLimit);
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (!(length > 0)) return std::nullopt;
  Vector3 direction = ray.direction.normalized();
  btVector3 from = Bt(ray.origin), to = Bt(ray.origin + direction * length);
  struct Hit {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
  };
  struct AllHits : btCollisionWorld::RayResultCallback {
    std::vector<Hit> hits;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      btVector3 normal = normal_in_world ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits.push_back({r.m_collisionObject, child, static_cast<float>(r.m_hitFraction), normal});
      // The fraction is never lowered, so Bullet goes on reporting hits beyond the nearest. They
      // are needed because the nearest collider may contain the origin and be skipped.
      return m_closestHitFraction;
    }
  } all;
  impl_->dynamics.rayTest(from, to, all);
  std::sort(all.hits.begin(), all.hits.end(), [](const Hit& a, const Hit& b) { return a.fraction < b.fraction; });
  for (const Hit& h : all.hits) {
    Impl::Side side;
    const Placed* placed = nullptr;
    if (!impl_->ResolveSide(h.object, h.child, &side, &placed)) continue;
    if (Contains(*placed, ray.origin)) continue;
    RaycastHit hit;
    // The fraction runs from 0 to 1 along the cast segment: 0.25 of a 40 unit ray is a distance of
    // 10.
    hit.distance = h.fraction * length;
    hit.point = ray.origin + direction * hit.distance;
    hit.normal = Ev(h.normal).normalized();
    hit.collider = side.collider.get();
    return hit;
  }
  return std::nullopt;
}

}  // namespace engine
