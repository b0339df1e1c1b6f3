#include "engine/fixedphysics/contact_solver.h"

namespace engine::fixedphysics {

FixVec3 ContactSolver::RelativeVelocity(const Row& row) const {
  FixVec3 va = row.a->linear_velocity() + Cross(row.a->angular_velocity(), row.ra);
  FixVec3 vb = row.b->linear_velocity() + Cross(row.b->angular_velocity(), row.rb);
  return va - vb;
}

Fix64 ContactSolver::InverseMassAlong(const Row& row, const FixVec3& d) const {
  Fix64 sum = row.a->inverse_mass() + row.b->inverse_mass();
  FixVec3 ta = Cross(row.inverse_inertia_a * Cross(row.ra, d), row.ra);
  FixVec3 tb = Cross(row.inverse_inertia_b * Cross(row.rb, d), row.rb);
  return sum + DotFix(ta, d) + DotFix(tb, d);
}

void ContactSolver::ApplyImpulse(Row& row, const FixVec3& j) const {
  Body& a = *row.a;
  Body& b = *row.b;
  if (a.is_dynamic()) {
    a.linear_velocity_ += j * a.inverse_mass();
    a.angular_velocity_ += row.inverse_inertia_a * Cross(row.ra, j);
  }
  if (b.is_dynamic()) {
    b.linear_velocity_ -= j * b.inverse_mass();
    b.angular_velocity_ -= row.inverse_inertia_b * Cross(row.rb, j);
  }
}

void ContactSolver::Solve(const std::vector<SolverContact>& contacts) {
  rows_.clear();
  rows_.reserve(contacts.size());
  for (const SolverContact& c : contacts) {
    Row row{};
    row.a = c.a;
    row.b = c.b;
    row.normal = c.contact.normal;
    row.ra = c.contact.position - c.a->position();
    row.rb = c.contact.position - c.b->position();
    row.inverse_inertia_a = c.a->WorldInverseInertia();
    row.inverse_inertia_b = c.b->WorldInverseInertia();
    Fix64 inverse_mass = InverseMassAlong(row, row.normal);
    if (inverse_mass.raw <= 0) continue;
    row.normal_mass = Fix64::One() / inverse_mass;
    Fix64 approach = DotFix(RelativeVelocity(row), row.normal);
    Fix64 e = c.a->material().bounciness * c.b->material().bounciness;
    row.bounce = (approach.raw < 0 && -approach > settings_.bounciness_threshold) ? -(e * approach)
                                                                                   : Fix64::Zero();
    row.static_mu = c.a->material().static_friction * c.b->material().static_friction;
    row.kinetic_mu = c.a->material().kinetic_friction * c.b->material().kinetic_friction;
    rows_.push_back(row);
  }
  for (int iteration = 0; iteration < settings_.iterations; ++iteration) {
    for (Row& row : rows_) {
      // Normal: push apart until the separating speed reaches the bounce target.
      Fix64 vn = DotFix(RelativeVelocity(row), row.normal);
      Fix64 lambda = (row.bounce - vn) * row.normal_mass;
      Fix64 total = Max(row.normal_impulse + lambda, Fix64::Zero());
      Fix64 delta = total - row.normal_impulse;
      row.normal_impulse = total;
      if (delta.raw != 0) ApplyImpulse(row, row.normal * delta);

      // Friction: against the slip, within the cone.
      FixVec3 v = RelativeVelocity(row);
      FixVec3 slip = v - row.normal * DotFix(v, row.normal);
      Fix64 speed = Length(slip);
      if (speed.raw == 0) continue;
      FixVec3 tangent = slip / speed;
      Fix64 inverse_mass = InverseMassAlong(row, tangent);
      if (inverse_mass.raw <= 0) continue;
      Fix64 mu = speed < settings_.static_friction_speed ? row.static_mu : row.kinetic_mu;
      Fix64 limit = mu * row.normal_impulse;
      FixVec3 wanted = row.friction_impulse - tangent * (speed / inverse_mass);
      Fix64 magnitude = Length(wanted);
      if (limit < magnitude) wanted = magnitude.raw == 0 ? FixVec3::Zero() : wanted * (limit / magnitude);
      FixVec3 change = wanted - row.friction_impulse;
      row.friction_impulse = wanted;
      ApplyImpulse(row, change);
    }
  }
}

void ContactSolver::ProjectOut(const std::vector<SolverContact>& contacts) const {
  for (const SolverContact& c : contacts) {
    Fix64 excess = c.contact.depth - settings_.slop;
    if (excess.raw <= 0) continue;
    Fix64 total = c.a->inverse_mass() + c.b->inverse_mass();
    if (total.raw <= 0) continue;
    Fix64 move = excess * settings_.correction;
    if (c.a->is_dynamic()) c.a->position_ += c.contact.normal * (move * (c.a->inverse_mass() / total));
    if (c.b->is_dynamic()) c.b->position_ -= c.contact.normal * (move * (c.b->inverse_mass() / total));
  }
}

}  // namespace engine::fixedphysics
