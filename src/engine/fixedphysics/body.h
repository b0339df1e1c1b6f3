// Body: one rigid body of the fixed-point world, a sphere or a box, dynamic (moved by gravity and
// impulses) or kinematic (placed by its owner, never moved by the world).
//
// Dynamic bodies have solid inertia, a material (bounciness, static and kinetic friction; a pair
// blends them as products), an optional gravity of their own that replaces the world's, an active
// flag (their "island"; inactive bodies neither move nor meet anything), a collision rule of their own
// (Defer or NoSolver) and an optional collision group. A body carries an opaque tag for its owner
// (the scene object it mirrors). Bodies are shared: the owner and, while added, the Space hold them.
#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "engine/fixedphysics/body_events.h"
#include "engine/fixedphysics/fix_math.h"

namespace engine::fixedphysics {

class Space;

enum class ShapeKind { Sphere, Box };
enum class BodyKind { Dynamic, Kinematic };

// Ordered from least to most restrictive; Defer has no opinion and lets the next level decide.
enum class CollisionRule { Defer = 0, Normal = 1, NoSolver = 2, NoNarrowPhase = 3, NoBroadPhase = 4 };

struct Material {
  Fix64 bounciness = Fix64::Zero();
  Fix64 static_friction = Fix64::Ratio(6, 10);
  Fix64 kinetic_friction = Fix64::Ratio(3, 10);
};

// One point of contact between two bodies; the normal points from `other` to `sender`.
struct Contact {
  FixVec3 position;
  FixVec3 normal;
  Fix64 depth;  // penetration, >= 0
};

// The two bodies of a pair as the world sees it: `a` is the dynamic one (the lower id when both are).
struct PairInfo {
  int a_id = 0;
  int b_id = 0;
  CollisionRule rule = CollisionRule::Normal;
};

class Body {
 public:
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  int id() const { return id_; }
  ShapeKind shape() const { return shape_; }
  BodyKind kind() const { return kind_; }
  bool is_dynamic() const { return kind_ == BodyKind::Dynamic; }
  Fix64 radius() const { return radius_; }
  const FixVec3& half_extents() const { return half_extents_; }
  Fix64 mass() const { return mass_; }
  Fix64 inverse_mass() const { return inverse_mass_; }
  // The inverse inertia in world axes (zero for kinematic bodies).
  FixMat3 WorldInverseInertia() const;

  const FixVec3& position() const { return position_; }
  void set_position(const FixVec3& p);
  const FixQuat& orientation() const { return orientation_; }
  void set_orientation(const FixQuat& q);
  const FixVec3& linear_velocity() const { return linear_velocity_; }
  void set_linear_velocity(const FixVec3& v);
  const FixVec3& angular_velocity() const { return angular_velocity_; }
  void set_angular_velocity(const FixVec3& w);
  // Momentum is mass times velocity; setting it sets the velocity.
  FixVec3 linear_momentum() const { return linear_velocity_ * mass_; }
  void set_linear_momentum(const FixVec3& p);
  void set_angular_momentum_zero() { set_angular_velocity(FixVec3::Zero()); }
  // Momentum += impulse (dynamic bodies only).
  void ApplyLinearImpulse(const FixVec3& impulse);

  bool has_own_gravity() const { return has_own_gravity_; }
  const FixVec3& own_gravity() const { return own_gravity_; }
  void SetOwnGravity(const FixVec3& g);
  void ClearOwnGravity() { has_own_gravity_ = false; }

  Material& material() { return material_; }
  const Material& material() const { return material_; }

  CollisionRule personal_rule() const { return personal_rule_; }
  void set_personal_rule(CollisionRule rule) { personal_rule_ = rule; }
  // 0: no group.
  int group() const { return group_; }
  void set_group(int group) { group_ = group; }

  // The island's activity. Activating a body gives it a new activation sequence number, which orders
  // its events within a step.
  bool active() const { return active_; }
  void SetActive(bool active);
  uint64_t activation_sequence() const { return activation_sequence_; }

  Space* space() const { return space_; }

  std::any& tag() { return tag_; }
  const std::any& tag() const { return tag_; }

  // Raised in the step's dispatch: after integration, then for new and ended contacts.
  BodyEvent<Body&> position_updated;
  BodyEvent<Body&, Body&, const PairInfo&, const Contact&> contact_created;
  BodyEvent<Body&, Body&, const PairInfo&> collision_ended;

 private:
  friend class Space;
  friend class ContactSolver;
  Body(int id, ShapeKind shape, BodyKind kind);
  void SetMass(Fix64 mass);

  int id_;
  ShapeKind shape_;
  BodyKind kind_;
  Fix64 radius_;
  FixVec3 half_extents_;
  Fix64 mass_;
  Fix64 inverse_mass_;
  FixVec3 inverse_inertia_local_;

  FixVec3 position_;
  FixQuat orientation_;
  FixVec3 linear_velocity_;
  FixVec3 angular_velocity_;

  bool has_own_gravity_ = false;
  FixVec3 own_gravity_;
  Material material_;
  CollisionRule personal_rule_ = CollisionRule::Defer;
  int group_ = 0;
  bool active_ = true;
  uint64_t activation_sequence_ = 0;

  Space* space_ = nullptr;
  std::any tag_;
};

using BodyPtr = std::shared_ptr<Body>;

}  // namespace engine::fixedphysics
