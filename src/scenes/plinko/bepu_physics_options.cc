/*
 * Looks up collision group ids in the manager's world and converts values between engine floats
 * and fixed point. Conversions go component by component through FromFloat and ToFloat, and the
 * list forms call the single-vector ones, keeping order and length. A group lookup creates the
 * manager, and with it the world, when there is none yet.
 */
#include "scenes/plinko/bepu_physics_options.h"

#include "scenes/plinko/bepu_physics_manager.h"

namespace tabla {

// Asked afresh on each call rather than cached, so after a Reset() the id belongs to the new
// world.
int BEPUPhysicsOptions::PinkoBallGroup() { return BEPUPhysicsManager::Instance().pinko_ball_group(); }

int BEPUPhysicsOptions::GetCollisionGroupByType(BEPUCollisionGroupType type) {
  // The enum value is not the group id: the id is whatever NewGroup returned to the manager.
  return type == BEPUCollisionGroupType::PinkoBallGroup ? PinkoBallGroup() : 0;
}

fp::FixVec2 MathConverter::Convert(const engine::Vector2& v) { return {fp::FromFloat(v.x), fp::FromFloat(v.y)}; }
engine::Vector2 MathConverter::Convert(const fp::FixVec2& v) { return {fp::ToFloat(v.x), fp::ToFloat(v.y)}; }
fp::FixVec3 MathConverter::Convert(const engine::Vector3& v) {
  return {fp::FromFloat(v.x), fp::FromFloat(v.y), fp::FromFloat(v.z)};
}
engine::Vector3 MathConverter::Convert(const fp::FixVec3& v) {
  return {fp::ToFloat(v.x), fp::ToFloat(v.y), fp::ToFloat(v.z)};
}

std::vector<fp::FixVec3> MathConverter::Convert(const std::vector<engine::Vector3>& v) {
  std::vector<fp::FixVec3> out;
  out.reserve(v.size());
  for (const auto& e : v) out.push_back(Convert(e));
  return out;
}

std::vector<engine::Vector3> MathConverter::Convert(const std::vector<fp::FixVec3>& v) {
  std::vector<engine::Vector3> out;
  out.reserve(v.size());
  for (const auto& e : v) out.push_back(Convert(e));
  return out;
}

// Element (r, c) stays at row r, column c; nothing is transposed.
fp::FixMat4 MathConverter::Convert(const engine::Matrix4x4& m) {
  fp::FixMat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = fp::FromFloat(m(r, c));
  return out;
}

engine::Matrix4x4 MathConverter::Convert(const fp::FixMat4& m) {
  engine::Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = fp::ToFloat(m.m[r][c]);
  return out;
}

// Nothing is renormalized, so the result is a unit quaternion only as far as the input was.
fp::FixQuat MathConverter::Convert(const engine::Quaternion& q) {
  return {fp::FromFloat(q.x), fp::FromFloat(q.y), fp::FromFloat(q.z), fp::FromFloat(q.w)};
}

engine::Quaternion MathConverter::Convert(const fp::FixQuat& q) {
  return {fp::ToFloat(q.x), fp::ToFloat(q.y), fp::ToFloat(q.z), fp::ToFloat(q.w)};
}

fp::Material MathConverter::Convert(const engine::PhysicMaterial& m) {
  fp::Material out;
  out.bounciness = fp::FromFloat(m.bounciness);
  out.static_friction = fp::FromFloat(m.staticFriction);
  // The engine's dynamic friction is the world's kinetic friction.
  out.kinetic_friction = fp::FromFloat(m.dynamicFriction);
  return out;
}

}  // namespace tabla
