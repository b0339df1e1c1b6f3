// Space: the fixed-point world. It holds bodies, the world gravity, the collision group pair rules and
// steps everything by one fixed time step in Update(). Runs are bitwise repeatable: no floats, no
// threads, no unordered iteration; body ids come from creation order.
//
// One step, in order:
//   1. gravity (a body's own, else the world's) into the velocity of every active dynamic body;
//   2. bounds; kinematic bodies live in a BoundsTree that is only refitted while
//      noReconstructNodeTree is set, and rebuilt after changes otherwise;
//   3. pairs: every active dynamic body against the kinematic bodies whose bounds overlap its own and
//      against the other active dynamic bodies, sorted by (dynamic body id, other id); the collision
//      rule decides (the bodies' own rules, the more restrictive winning, then the pair rule of their
//      groups, then Normal); NoBroadPhase drops the pair, NoNarrowPhase finds no contact;
//   4. contacts (narrow_phase.h);
//   5. the solver over the contacts whose rule is Normal (contact_solver.h);
//   6. semi-implicit Euler, then the penetration projection;
//   7. position_updated for every active dynamic body by id; then contact_created for pairs that
//      began touching and collision_ended for pairs that stopped (or whose body was deactivated or
//      removed since the last dispatch), sorted by (the dynamic body's activation sequence, other id),
//      each to the first body, then to the second. What handlers change takes effect next step.
// A ball therefore reads only its own pairs: with the ball-ball pair rule NoBroadPhase, balls in
// flight never influence one another.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/fixedphysics/body.h"
#include "engine/fixedphysics/bounds_tree.h"
#include "engine/fixedphysics/contact_solver.h"

namespace engine::fixedphysics {

class Space {
 public:
  Space();
  ~Space();
  Space(const Space&) = delete;
  Space& operator=(const Space&) = delete;

  // New bodies, not yet in the space. Sizes and mass are used as given (a non-positive mass of a
  // dynamic body becomes 1 with a warning). A dynamic box meets only spheres: warned once per space.
  BodyPtr CreateSphere(BodyKind kind, Fix64 radius, Fix64 mass);
  BodyPtr CreateBox(BodyKind kind, const FixVec3& size, Fix64 mass);

  void Add(const BodyPtr& body);
  // Ends the body's touching pairs at the next dispatch.
  void Remove(Body& body);
  const std::vector<BodyPtr>& bodies() const { return bodies_; }

  const FixVec3& gravity() const { return gravity_; }
  void set_gravity(const FixVec3& g) { gravity_ = g; }
  Fix64 time_step() const { return time_step_; }
  void set_time_step(Fix64 dt) { time_step_ = dt; }
  Fix64 bounciness_threshold() const { return settings_.bounciness_threshold; }
  void set_bounciness_threshold(Fix64 v) { settings_.bounciness_threshold = v; }
  SolverSettings& solver_settings() { return settings_; }

  // A new collision group id (> 0) and the rule for a pair of groups (order does not matter).
  int NewGroup() { return ++last_group_; }
  void SetGroupPairRule(int group_a, int group_b, CollisionRule rule);
  CollisionRule GroupPairRule(int group_a, int group_b) const;
  CollisionRule ResolveRule(const Body& a, const Body& b) const;

  bool noReconstructNodeTree = false;

  // One step of time_step().
  void Update();
  // Steps as many times as whole time steps fit into the accumulated time.
  void Update(Fix64 dt);

  uint64_t step_count() const { return steps_; }
  // Fixed-point saturations seen during steps (0 on a sound board).
  uint64_t saturations() const { return saturations_; }
  int tree_rebuilds() const { return tree_.rebuild_count(); }

  // FNV-1a 64 over every active body's raws after each step and every event, while enabled.
  void EnableTrajectoryHash(bool on) { hashing_ = on; }
  uint64_t trajectory_hash() const { return hash_; }

 private:
  friend class Body;
  struct Touch {
    BodyPtr a, b;
    Contact contact;
    CollisionRule rule;
  };
  using PairKey = std::pair<int, int>;

  void KinematicMoved(Body& body);
  void ActivityChanged(Body& body);
  Bounds BoundsOf(const Body& body) const;
  void UpdateTree();
  void FindTouches(std::map<PairKey, Touch>* touches);
  void Consider(const BodyPtr& a, const BodyPtr& b, std::map<PairKey, Touch>* touches);
  void Dispatch(std::map<PairKey, Touch>& touches);
  void HashBodies();
  void HashWord(uint64_t word);
  BodyPtr Find(int id) const;
  // The active dynamic bodies by id, rebuilt after a change of the set.
  const std::vector<BodyPtr>& ActiveDynamic();

  std::vector<BodyPtr> bodies_;  // sorted by id
  std::vector<BodyPtr> active_dynamic_;
  bool active_dirty_ = true;
  std::vector<int> dirty_kinematic_;
  bool tree_changed_ = false;
  BoundsTree tree_;
  std::map<PairKey, int> group_rules_;
  std::map<PairKey, Touch> touching_;
  std::vector<Touch> pending_ends_;
  FixVec3 gravity_;
  Fix64 time_step_;
  Fix64 accumulated_;
  SolverSettings settings_;
  ContactSolver solver_{settings_};
  int last_id_ = 0;
  int last_group_ = 0;
  uint64_t last_activation_ = 0;
  uint64_t steps_ = 0;
  uint64_t saturations_ = 0;
  bool warned_dynamic_box_ = false;
  bool hashing_ = false;
  uint64_t hash_ = 14695981039346656037ull;
  std::vector<int> query_;
  std::vector<SolverContact> contacts_;
};

}  // namespace engine::fixedphysics
