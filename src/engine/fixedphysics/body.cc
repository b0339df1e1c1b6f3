#include "engine/fixedphysics/body.h"

#include "engine/fixedphysics/space.h"

namespace engine::fixedphysics {

Body::Body(int id, ShapeKind shape, BodyKind kind) : id_(id), shape_(shape), kind_(kind) {}

void Body::SetMass(Fix64 mass) {
  if (kind_ == BodyKind::Kinematic) {
    mass_ = inverse_mass_ = Fix64::Zero();
    inverse_inertia_local_ = FixVec3::Zero();
    return;
  }
  mass_ = mass;
  inverse_mass_ = Fix64::One() / mass;
  if (shape_ == ShapeKind::Sphere) {
    // Solid sphere: I = 2/5 m r^2.
    Fix64 inertia = Fix64::Ratio(2, 5) * mass * radius_ * radius_;
    Fix64 inverse = inertia.raw > 0 ? Fix64::One() / inertia : Fix64::Zero();
    inverse_inertia_local_ = {inverse, inverse, inverse};
  } else {
    // Solid box with half extents h: I_x = m/3 (h_y^2 + h_z^2).
    const FixVec3& h = half_extents_;
    Fix64 third = mass / Fix64::FromInt(3);
    FixVec3 inertia{third * (h.y * h.y + h.z * h.z), third * (h.x * h.x + h.z * h.z),
                    third * (h.x * h.x + h.y * h.y)};
    for (int i = 0; i < 3; ++i)
      inverse_inertia_local_[i] = inertia[i].raw > 0 ? Fix64::One() / inertia[i] : Fix64::Zero();
  }
}

FixMat3 Body::WorldInverseInertia() const {
  if (shape_ == ShapeKind::Sphere) return FixMat3::Diagonal(inverse_inertia_local_);
  FixMat3 r = FixMat3::FromQuat(orientation_);
  return r * FixMat3::Diagonal(inverse_inertia_local_) * r.Transposed();
}

void Body::set_position(const FixVec3& p) {
  position_ = p;
  if (space_ && kind_ == BodyKind::Kinematic) space_->KinematicMoved(*this);
}

void Body::set_orientation(const FixQuat& q) {
  orientation_ = q;
  if (space_ && kind_ == BodyKind::Kinematic) space_->KinematicMoved(*this);
}

void Body::set_linear_velocity(const FixVec3& v) {
  if (kind_ == BodyKind::Dynamic) linear_velocity_ = v;
}

void Body::set_angular_velocity(const FixVec3& w) {
  if (kind_ == BodyKind::Dynamic) angular_velocity_ = w;
}

void Body::set_linear_momentum(const FixVec3& p) { set_linear_velocity(p * inverse_mass_); }

void Body::ApplyLinearImpulse(const FixVec3& impulse) {
  if (kind_ == BodyKind::Dynamic) linear_velocity_ += impulse * inverse_mass_;
}

void Body::SetOwnGravity(const FixVec3& g) {
  has_own_gravity_ = true;
  own_gravity_ = g;
}

void Body::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (space_) space_->ActivityChanged(*this);
}

}  // namespace engine::fixedphysics
