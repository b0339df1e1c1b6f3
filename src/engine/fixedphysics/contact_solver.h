// The contact solver: sequential impulses over the step's contacts, in their given order, for a
// fixed number of iterations, without warm starting (nothing carries over between steps).
//
// Per contact: an accumulated normal impulse clamped at zero; restitution aims at e times the
// approach speed for every approaching contact (e = the product of both bounciness values, above the
// world's bounciness threshold); Coulomb friction along the current slip, limited by mu times the
// accumulated normal impulse, with mu the static product below a fixed slip speed and the kinetic
// product above it. After integration, ProjectOut moves bodies apart by 80 % of each penetration
// beyond a slop of 2^-10, split by inverse mass.
#pragma once

#include <vector>

#include "engine/fixedphysics/body.h"

namespace engine::fixedphysics {

struct SolverSettings {
  int iterations = 8;
  Fix64 bounciness_threshold = Fix64::Zero();
  Fix64 static_friction_speed = Fix64::Ratio(1, 16);
  Fix64 correction = Fix64::Ratio(8, 10);
  Fix64 slop = Fix64::FromRaw(Fix64::kOne >> 10);
};

struct SolverContact {
  Body* a = nullptr;
  Body* b = nullptr;
  Contact contact;
};

class ContactSolver {
 public:
  explicit ContactSolver(const SolverSettings& settings) : settings_(settings) {}
  void Solve(const std::vector<SolverContact>& contacts);
  void ProjectOut(const std::vector<SolverContact>& contacts) const;

 private:
  struct Row {
    Body* a;
    Body* b;
    FixVec3 normal, ra, rb;
    FixMat3 inverse_inertia_a, inverse_inertia_b;
    Fix64 normal_mass;  // 1 / effective inverse mass along the normal
    Fix64 bounce;       // target separating speed
    Fix64 static_mu, kinetic_mu;
    Fix64 normal_impulse;
    FixVec3 friction_impulse;
  };

  FixVec3 RelativeVelocity(const Row& row) const;
  Fix64 InverseMassAlong(const Row& row, const FixVec3& direction) const;
  void ApplyImpulse(Row& row, const FixVec3& impulse) const;

  const SolverSettings& settings_;
  std::vector<Row> rows_;
};

}  // namespace engine::fixedphysics
