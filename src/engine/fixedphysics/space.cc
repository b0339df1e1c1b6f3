/*
 * Steps a world of fixed-point bodies and reports which pairs began or stopped touching. Update
 * applies gravity, collects touching pairs in a map ordered by id, solves and moves the bodies,
 * and then Dispatch compares that map with the previous one to raise events. Bodies stay sorted by
 * id, and changes between steps merely set flags or queue work that the next step picks up.
 * Handlers run last, when the step's state is already complete.
 */
#include "engine/fixedphysics/space.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/fixedphysics/narrow_phase.h"

namespace engine::fixedphysics {
namespace {

// Makes (3, 1) and (1, 3) the same key.
std::pair<int, int> Ordered(int a, int b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

// Half size of the axis-aligned box around a rotated box. Absolute values stop opposite terms from
// cancelling: a quarter turn about z takes (2, 1, 1) to (1, 2, 1), up to rounding.
FixVec3 AbsRow(const FixMat3& r, const FixVec3& h) {
  FixVec3 out;
  for (int i = 0; i < 3; ++i) out[i] = Abs(r.m[i][0]) * h.x + Abs(r.m[i][1]) * h.y + Abs(r.m[i][2]) * h.z;
  return out;
}

}  // namespace

// The ratio truncates to raw 71582788, so sixty steps fall 16 raw units short of 1.
Space::Space() : time_step_(Fix64::Ratio(1, 60)) {}

Space::~Space() {
  // Bodies are shared and may outlive the space, so their back pointers must not dangle.
  for (auto& body : bodies_) body->space_ = nullptr;
}

BodyPtr Space::CreateSphere(BodyKind kind, Fix64 radius, Fix64 mass) {
  BodyPtr body(new Body(++last_id_, ShapeKind::Sphere, kind));
  body->radius_ = radius;
  if (kind == BodyKind::Dynamic && mass.raw <= 0) {
    Log::Warning("fixed physics: a dynamic body needs a positive mass; 1 is used");
    mass = Fix64::One();
  }
  body->SetMass(mass);
  return body;
}

BodyPtr Space::CreateBox(BodyKind kind, const FixVec3& size, Fix64 mass) {
  BodyPtr body(new Body(++last_id_, ShapeKind::Box, kind));
  body->half_extents_ = size * Fix64::Half();
  if (kind == BodyKind::Dynamic) {
    if (!warned_dynamic_box_) {
      warned_dynamic_box_ = true;
      Log::Warning("fixed physics: a dynamic box meets only spheres; box-box pairs give no contact");
    }
    if (mass.raw <= 0) {
      Log::Warning("fixed physics: a dynamic body needs a positive mass; 1 is used");
      mass = Fix64::One();
    }
  }
  body->SetMass(mass);
  return body;
}

BodyPtr Space::Find(int id) const {
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), id,
                             [](const BodyPtr& b, int value) { return b->id() < value; });
  // The search stops at the first id not below the wanted one, so equality must be checked: among
  // 2, 5 and 7, looking for 4 lands on 5 and returns null.
  return it != bodies_.end() && (*it)->id() == id ? *it : nullptr;
}

void Space::Add(const BodyPtr& body) {
  if (!body || body->space_ == this) return;
  if (body->space_) body->space_->Remove(*body);
  // Ids are counted per space, so a body made by another space can clash with one here.
  if (Find(body->id())) {
    Log::Error("fixed physics: a body with id " + std::to_string(body->id()) + " is already in the space");
    return;
  }
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), body->id(),
                             [](const BodyPtr& b, int value) { return b->id() < value; });
  bodies_.insert(it, body);
  body->space_ = this;
  active_dirty_ = true;
  // Entering the space counts as an activation, which places the body's events after those of
  // bodies activated earlier.
  if (body->active_) body->activation_sequence_ = ++last_activation_;
  if (!body->is_dynamic()) {
    tree_.Insert(body->id(), BoundsOf(*body));
    tree_changed_ = true;
  }
}

void Space::Remove(Body& body) {
  if (body.space_ != this) return;
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const BodyPtr& b) { return b.get() == &body; });
  if (it == bodies_.end()) return;
  BodyPtr keep = *it;  // alive until the end of this function
  bodies_.erase(it);
  body.space_ = nullptr;
  active_dirty_ = true;
  if (!body.is_dynamic()) {
    tree_.Remove(body.id());
    tree_changed_ = true;
  }
  for (auto t = touching_.begin(); t != touching_.end();) {
    if (t->second.a.get() == &body || t->second.b.get() == &body) {
      // The stored Touch owns both bodies, so a removed body lives until its end events are
      // raised. Erasing the pair here keeps Dispatch from ending it a second time.
      pending_ends_.push_back(std::move(t->second));
      t = touching_.erase(t);
    } else {
      ++t;
    }
  }
}

// Notes just the id; UpdateTree computes the bounds once, however often the body moved, and skips
// an id that has since been removed.
void Space::KinematicMoved(Body& body) { dirty_kinematic_.push_back(body.id()); }

void Space::ActivityChanged(Body& body) {
  // A deactivated body keeps its old sequence, which still orders the end events of its pairs.
  if (body.active_) body.activation_sequence_ = ++last_activation_;
  active_dirty_ = true;
}

// The returned list is rebuilt in place on the first call after a change, so don't hold the
// reference across code that may add, remove or toggle bodies.
const std::vector<BodyPtr>& Space::ActiveDynamic() {
  if (active_dirty_) {
    active_dynamic_.clear();
    for (const BodyPtr& body : bodies_)
      if (body->is_dynamic() && body->active_) active_dynamic_.push_back(body);
    active_dirty_ = false;
  }
  return active_dynamic_;
}

void Space::SetGroupPairRule(int group_a, int group_b, CollisionRule rule) {
  group_rules_[Ordered(group_a, group_b)] = static_cast<int>(rule);
}

CollisionRule Space::GroupPairRule(int group_a, int group_b) const {
  auto it = group_rules_.find(Ordered(group_a, group_b));
  return it == group_rules_.end() ? CollisionRule::Defer : static_cast<CollisionRule>(it->second);
}

CollisionRule Space::ResolveRule(const Body& a, const Body& b) const {
  // Taking the maximum makes the order of the CollisionRule enumerators part of the behaviour.
  CollisionRule personal = std::max(a.personal_rule(), b.personal_rule());
  if (personal != CollisionRule::Defer) return personal;
  if (a.group() > 0 && b.group() > 0) {
    CollisionRule group = GroupPairRule(a.group(), b.group());
    if (group != CollisionRule::Defer) return group;
  }
  return CollisionRule::Normal;
}

Bounds Space::BoundsOf(const Body& body) const {
  FixVec3 extent;
  if (body.shape() == ShapeKind::Sphere) {
    extent = {body.radius(), body.radius(), body.radius()};
  } else {
    extent = AbsRow(FixMat3::FromQuat(body.orientation()), body.half_extents());
  }
  return {body.position() - extent, body.position() + extent};
}

void Space::UpdateTree() {
  if (!dirty_kinematic_.empty()) {
    // Sorting and removing duplicates refits each moved body once, in id order, whatever order the
    // moves came in.
    std::sort(dirty_kinematic_.begin(), dirty_kinematic_.end());
    dirty_kinematic_.erase(std::unique(dirty_kinematic_.begin(), dirty_kinematic_.end()), dirty_kinematic_.end());
    for (int id : dirty_kinematic_) {
      BodyPtr body = Find(id);
      if (body && tree_.Contains(id)) {
        tree_.Update(id, BoundsOf(*body));
        tree_changed_ = true;
      }
    }
    dirty_kinematic_.clear();
  }
  if (tree_changed_ && !noReconstructNodeTree) tree_.Rebuild();
  // Cleared even when the rebuild was held back, so resetting noReconstructNodeTree rebuilds
  // nothing until the next change.
  tree_changed_ = false;
}

void Space::Consider(const BodyPtr& a, const BodyPtr& b, std::map<PairKey, Touch>* touches) {
  CollisionRule rule = ResolveRule(*a, *b);
  if (rule == CollisionRule::NoBroadPhase || rule == CollisionRule::NoNarrowPhase) return;
  auto contact = FindContact(*a, *b);
  if (!contact) return;
  // Pairs are kept whatever their remaining rule, so one that is not Normal still raises events
  // although Update withholds it from the solver.
  touches->emplace(PairKey{a->id(), b->id()}, Touch{a, b, *contact, rule});
}

void Space::FindTouches(std::map<PairKey, Touch>* touches) {
  UpdateTree();
  std::vector<std::pair<Bounds, BodyPtr>> moving;
  for (const BodyPtr& body : ActiveDynamic()) {
    Bounds bounds = BoundsOf(*body);
    tree_.Query(bounds, &query_);
    for (int id : query_) {
      BodyPtr other = Find(id);
      // Passing the dynamic body first puts it first in the key, even when the other id is lower.
      if (other && other->active_) Consider(body, other, touches);
    }
    moving.emplace_back(bounds, body);
  }
  // Dynamic against dynamic: sweep along x, ties by id.
  std::sort(moving.begin(), moving.end(), [](const auto& l, const auto& r) {
    return l.first.min.x != r.first.min.x ? l.first.min.x < r.first.min.x : l.second->id() < r.second->id();
  });
  // Since the list is sorted by min.x, the inner loop can stop at the first body starting beyond
  // this one's max.x. For x ranges [0, 2], [1, 3] and [5, 6], the first body is tested against the
  // second and stops at the third.
  for (size_t i = 0; i < moving.size(); ++i) {
    for (size_t j = i + 1; j < moving.size() && moving[j].first.min.x <= moving[i].first.max.x; ++j) {
      if (!moving[i].first.Overlaps(moving[j].first)) continue;
      const BodyPtr& p = moving[i].second;
      const BodyPtr& q = moving[j].second;
      // The lower id goes first whichever body is further left; otherwise two balls passing each
      // other in x would change key and raise false end and begin events.
      if (p->id() < q->id()) {
        Consider(p, q, touches);
      } else {
        Consider(q, p, touches);
      }
    }
  }
}

void Space::Update() {
  // The counter belongs to the thread and is not reset here, so the step adds the difference.
  uint64_t saturations_before = SaturationCount();
  Fix64 dt = time_step_;
  for (const BodyPtr& body : ActiveDynamic())
    body->linear_velocity_ += (body->has_own_gravity_ ? body->own_gravity_ : gravity_) * dt;
  std::map<PairKey, Touch> touches;
  FindTouches(&touches);
  contacts_.clear();
  // The solver gets raw pointers; the touches map keeps those bodies alive through both solver
  // calls.
  for (auto& [key, touch] : touches)
    if (touch.rule == CollisionRule::Normal) contacts_.push_back({touch.a.get(), touch.b.get(), touch.contact});
  solver_.Solve(contacts_);
  // Moves with the velocities just solved, so this must follow Solve.
  for (const BodyPtr& body : ActiveDynamic()) {
    body->position_ += body->linear_velocity_ * dt;
    body->orientation_ = Integrate(body->orientation_, body->angular_velocity_, dt);
  }
  solver_.ProjectOut(contacts_);
  ++steps_;
  if (hashing_) HashBodies();
  // Taken before Dispatch, so arithmetic done by handlers is not counted.
  saturations_ += SaturationCount() - saturations_before;
  Dispatch(touches);
}

void Space::Update(Fix64 dt) {
  accumulated_ += dt;
  // A step that is not positive would never use up the time, hence the guard. Adding 1 at the
  // default step runs sixty steps and carries 16 raw units over.
  while (time_step_.raw > 0 && time_step_ <= accumulated_) {
    accumulated_ -= time_step_;
    Update();
  }
}

void Space::Dispatch(std::map<PairKey, Touch>& touches) {
  struct Event {
    uint64_t sequence;
    int other;
    bool created;
    Touch touch;
  };
  std::vector<Event> events;
  for (auto& ended : pending_ends_)
    events.push_back({ended.a->activation_sequence_, ended.b->id(), false, std::move(ended)});
  pending_ends_.clear();
  for (auto& [key, touch] : touching_)
    if (!touches.count(key)) events.push_back({touch.a->activation_sequence_, touch.b->id(), false, touch});
  for (auto& [key, touch] : touches)
    if (!touching_.count(key)) events.push_back({touch.a->activation_sequence_, touch.b->id(), true, touch});
  // Replaced before any handler runs, so a handler that removes a body edits the new set and its
  // ends wait for the next dispatch.
  touching_ = std::move(touches);
  std::stable_sort(events.begin(), events.end(), [](const Event& l, const Event& r) {
    if (l.sequence != r.sequence) return l.sequence < r.sequence;
    if (l.other != r.other) return l.other < r.other;
    // An end comes before a beginning for the same pair, as when a body is removed and added again
    // between steps.
    return !l.created && r.created;
  });
  if (hashing_) {
    for (const Event& e : events) {
      HashWord(e.created ? 1 : 2);
      HashWord(static_cast<uint64_t>(e.touch.a->id()));
      HashWord(static_cast<uint64_t>(e.touch.b->id()));
    }
  }

  // Handlers may change anything; keep every body of this dispatch alive through it.
  std::vector<BodyPtr> moved = ActiveDynamic();
  for (const BodyPtr& body : moved) body->position_updated.Raise("position updated", *body);
  for (const Event& e : events) {
    Body& a = *e.touch.a;
    Body& b = *e.touch.b;
    PairInfo pair{a.id(), b.id(), e.touch.rule};
    if (e.created) {
      a.contact_created.Raise("contact created", a, b, pair, e.touch.contact);
      // The second body gets the normal pointing towards itself, while the pair info keeps its
      // original order.
      Contact flipped = e.touch.contact;
      flipped.normal = -flipped.normal;
      b.contact_created.Raise("contact created", b, a, pair, flipped);
    } else {
      a.collision_ended.Raise("collision ended", a, b, pair);
      b.collision_ended.Raise("collision ended", b, a, pair);
    }
  }
}

void Space::HashWord(uint64_t word) {
  // Feeds the low byte first by shifting, so the hash does not depend on the machine's byte order.
  for (int i = 0; i < 8; ++i) {
    hash_ ^= (word >> (8 * i)) & 0xff;
    hash_ *= 1099511628211ull;
  }
}

void Space::HashBodies() {
  HashWord(steps_);
  for (const BodyPtr& body : bodies_) {
    if (!body->active_) continue;
    const Body& b = *body;
    HashWord(static_cast<uint64_t>(b.id()));
    // The order of these values shapes the hash; reordering them changes every recorded result.
    for (Fix64 v : {b.position_.x, b.position_.y, b.position_.z, b.orientation_.x, b.orientation_.y,
                    b.orientation_.z, b.orientation_.w, b.linear_velocity_.x, b.linear_velocity_.y,
                    b.linear_velocity_.z, b.angular_velocity_.x, b.angular_velocity_.y, b.angular_velocity_.z})
      HashWord(static_cast<uint64_t>(v.raw));
  }
}

}  // namespace engine::fixedphysics
