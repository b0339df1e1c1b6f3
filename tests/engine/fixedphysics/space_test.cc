// The fixed-point world: collision rules, contacts and the solver, events and their order, ball
// independence, and the golden trajectory hash that guards every generated table.
#include "engine/fixedphysics/space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/fixedphysics/fix_convert.h"
#include "support/log_capture.h"

namespace engine::fixedphysics {
namespace {

Fix64 F(double v) { return FromDouble(v); }
}  // namespace
// GoogleTest finds this printer by looking in the namespace of Fix64, so it must stand outside the
// unnamed namespace, which is closed and reopened around it. The raw integer is printed too, since
// two values that differ in their last bits can look the same as doubles.
void PrintTo(Fix64 v, std::ostream* os) { *os << v.ToDouble() << " (raw " << v.raw << ")"; }
namespace {
FixVec3 V(double x, double y, double z = 0) { return {F(x), F(y), F(z)}; }

// A small board: a floor, two rotated boxes and a grid of pegs.
struct Board {
  Space space;
  // Order matters, as tests pick bodies by index: 0 is the floor, 1 and 2 are the left and right
  // ramps, and 3 to 56 are the pegs row by row.
  std::vector<BodyPtr> fixed;
  int ball_group = 0;

  explicit Board(bool no_rebuild = false) {
    space.noReconstructNodeTree = no_rebuild;
    space.set_gravity(V(0, -196.2));
    space.set_time_step(FromDecimal15(0.016));
    ball_group = space.NewGroup();
    // Balls share one group whose members skip each other from the broad phase on. The tests that
    // expect a ball's path to ignore a crowd rest on this rule.
    space.SetGroupPairRule(ball_group, ball_group, CollisionRule::NoBroadPhase);
    // The floor's centre is at y = -300 and it is 10 high, so its top is at -295 and a ball of
    // radius 8 comes to rest with its centre near -287.
    auto floor = space.CreateBox(BodyKind::Kinematic, V(400, 10, 40), Fix64::Zero());
    floor->set_position(V(0, -300));
    Add(floor);
    for (int side : {-1, 1}) {
      auto ramp = space.CreateBox(BodyKind::Kinematic, V(120, 8, 40), Fix64::Zero());
      ramp->set_position(V(side * 110, -150));
      // The unnormalized pair (0.2, 1) stands for a turn of 2 * atan(0.2), about 22.6 degrees,
      // around z. The sign follows the side, so the two ramps mirror each other and slope down
      // towards the middle.
      ramp->set_orientation(Normalize(FixQuat{F(0), F(0), F(side * 0.2), F(1)}));
      Add(ramp);
    }
    for (int row = 0; row < 6; ++row)
      for (int col = -4; col <= 4; ++col) {
        auto peg = space.CreateSphere(BodyKind::Kinematic, F(5), Fix64::Zero());
        // Odd rows shift by 20, half the column spacing of 40, so a ball that drops between two
        // pegs meets one in the next row. Rows run from y = 200 down to -25.
        peg->set_position(V(col * 40 + (row % 2) * 20, 200 - row * 45));
        peg->material().bounciness = F(0.6);
        Add(peg);
      }
  }
  void Add(const BodyPtr& b) {
    space.Add(b);
    fixed.push_back(b);
  }
  // Starts a ball at y = 260, clear of the top row of pegs at 200. Its mass is 1, so the impulse
  // (kick, -50) equals the change in velocity. Flight repeats these numbers by hand for its reused
  // ball, so change both together.
  BodyPtr Ball(double x, double kick) {
    auto ball = space.CreateSphere(BodyKind::Dynamic, F(8), F(1));
    ball->set_group(ball_group);
    ball->set_position(V(x, 260));
    ball->material().bounciness = F(0.5);
    space.Add(ball);
    ball->ApplyLinearImpulse(V(kick, -50));
    return ball;
  }
};

struct Raw {
  FixVec3 p, v;
  FixQuat q;
  // The comparison is member by member and exact, with no tolerance: one differing bit in a
  // position, velocity or orientation makes two paths unequal.
  bool operator==(const Raw&) const = default;
};
Raw RawOf(const Body& b) { return {b.position(), b.linear_velocity(), b.orientation()}; }

TEST(SpaceTest, CollisionRulesResolveMostRestrictiveFirst) {
  Space space;
  int g1 = space.NewGroup(), g2 = space.NewGroup();
  space.SetGroupPairRule(g1, g1, CollisionRule::NoBroadPhase);
  // The rule is set as (g2, g1) but the table below asks for (g1, g2), so a pair rule has to hold
  // in both orders.
  space.SetGroupPairRule(g2, g1, CollisionRule::NoSolver);
  // A personal rule other than Defer settles the pair before the groups are asked: NoSolver on one
  // body wins even inside g1, whose own rule is NoBroadPhase. Of two personal rules the stricter
  // counts, so Normal with NoSolver gives NoSolver. Where neither body nor group pair has a rule,
  // as for g2 with itself, the answer is Normal.
  struct Case {
    CollisionRule personal_a, personal_b;
    int group_a, group_b;
    CollisionRule want;
  } cases[] = {
      {CollisionRule::Defer, CollisionRule::Defer, 0, 0, CollisionRule::Normal},
      {CollisionRule::Defer, CollisionRule::Defer, g1, g1, CollisionRule::NoBroadPhase},
      {CollisionRule::Defer, CollisionRule::Defer, g1, g2, CollisionRule::NoSolver},
      {CollisionRule::Defer, CollisionRule::Defer, g2, g2, CollisionRule::Normal},
      {CollisionRule::Defer, CollisionRule::Defer, g1, 0, CollisionRule::Normal},
      {CollisionRule::NoSolver, CollisionRule::Defer, g1, g1, CollisionRule::NoSolver},
      {CollisionRule::Defer, CollisionRule::NoSolver, 0, 0, CollisionRule::NoSolver},
      {CollisionRule::Normal, CollisionRule::NoSolver, 0, 0, CollisionRule::NoSolver},
  };
  for (const Case& c : cases) {
    auto a = space.CreateSphere(BodyKind::Dynamic, F(1), F(1));
    auto b = space.CreateSphere(BodyKind::Dynamic, F(1), F(1));
    a->set_personal_rule(c.personal_a);
    b->set_personal_rule(c.personal_b);
    a->set_group(c.group_a);
    b->set_group(c.group_b);
    EXPECT_EQ(space.ResolveRule(*a, *b), c.want) << int(c.personal_a) << int(c.personal_b) << c.group_a << c.group_b;
    // Swapping the bodies must not change the answer.
    EXPECT_EQ(space.ResolveRule(*b, *a), c.want);
  }
}

// Two spheres start overlapping; what each rule lets them do.
TEST(SpaceTest, RulesDecideWhetherBodiesMeetAndPush) {
  struct Case {
    const char* what;
    bool same_group;
    bool trigger;
    bool want_events;
    bool want_push;
  } cases[] = {
      {"normal pair", false, false, true, true},
      {"balls of one group pass through each other", true, false, false, false},
      {"a trigger reports contacts and pushes nothing", false, true, true, false},
  };
  for (const Case& c : cases) {
    Space space;
    int group = space.NewGroup();
    space.SetGroupPairRule(group, group, CollisionRule::NoBroadPhase);
    auto a = space.CreateSphere(BodyKind::Dynamic, F(1), F(1));
    auto b = space.CreateSphere(BodyKind::Dynamic, F(1), F(1));
    a->set_position(V(0, 0));
    // Two spheres of radius 1 stand 1.5 apart, so they overlap by 0.5 from the first step, and a
    // moves towards b at speed 1.
    b->set_position(V(1.5, 0));
    a->set_linear_velocity(V(1, 0));
    // The comma keeps both calls under the one if, so the bodies join the group together or not at
    // all.
    if (c.same_group) a->set_group(group), b->set_group(group);
    // Setting the rule on one of the two bodies is enough to make the pair a trigger.
    if (c.trigger) b->set_personal_rule(CollisionRule::NoSolver);
    space.Add(a);
    space.Add(b);
    int created = 0;
    a->contact_created.Subscribe([&](Body&, Body&, const PairInfo&, const Contact&) { ++created; });
    space.Update();
    EXPECT_EQ(created > 0, c.want_events) << c.what;
    EXPECT_EQ(a->linear_velocity().x < F(1), c.want_push) << c.what;
    // Comparing raw with zero catches a push of a single unit in the last place. With no solver b
    // must keep exactly its starting speed of zero, or less.
    EXPECT_EQ(b->linear_velocity().x.raw > 0, c.want_push) << c.what;
  }
}

TEST(SpaceTest, BallRestsOnARotatedBoxAndBouncesByRestitution) {
  for (double e : {0.0, 0.8}) {
    Space space;
    space.set_gravity(V(0, -10));
    space.set_time_step(F(0.01));
    // The box is 2 high around the origin, so its top is y = 1 and the ball of radius 1 rests with
    // its centre at y = 2. The limits 1.9, 2.2 and 3 below are measured against that.
    auto floor = space.CreateBox(BodyKind::Kinematic, V(100, 2, 100), Fix64::Zero());
    // The floor is fully bouncy in both runs. With a ball of 0 there must still be no bounce, so
    // the pair's value cannot be the larger of the two or their average: an average of 0.5 would
    // lift the centre to about 2.75.
    floor->material().bounciness = F(1);
    space.Add(floor);
    auto ball = space.CreateSphere(BodyKind::Dynamic, F(1), F(1));
    ball->material().bounciness = F(e);
    ball->set_position(V(0, 5));
    space.Add(ball);
    // Starting from the lowest value lets the first height after contact replace it, whatever it
    // is.
    Fix64 highest_after_first_contact = Fix64::Min();
    bool touched = false;
    ball->contact_created.Subscribe([&](Body&, Body&, const PairInfo&, const Contact& c) {
      touched = true;
      EXPECT_GT(c.normal.y, F(0.99));  // from the floor up to the ball
    });
    for (int i = 0; i < 600; ++i) {
      space.Update();
      // The contact handler runs inside Update, so the step of the first touch is counted already.
      // The fall from y = 5 before it is left out, or the starting height would hide a missing
      // bounce.
      if (touched) highest_after_first_contact = Max(highest_after_first_contact, ball->position().y);
    }
    EXPECT_TRUE(touched);
    // The ball never sinks into the floor (its top at y = 1) by more than a little.
    EXPECT_GT(ball->position().y, F(1.9));
    if (e == 0) {
      EXPECT_LT(highest_after_first_contact, F(2.2)) << "no bounce without restitution";
    } else {
      // A fall of 3 units with 0.8 of the speed kept rebounds about 0.64 * 3 = 1.9 units, to a
      // centre near 3.9.
      EXPECT_GT(highest_after_first_contact, F(3)) << "a lively bounce with restitution";
    }
    EXPECT_EQ(space.saturations(), 0u);
  }
}

TEST(SpaceTest, EventsComeInActivationOrderAndRemovalEndsPairsAtTheNextDispatch) {
  Space space;
  space.set_gravity(V(0, 0));
  auto wall = space.CreateBox(BodyKind::Kinematic, V(2, 20, 2), Fix64::Zero());
  space.Add(wall);
  std::vector<std::string> log;
  // Makes a ball that logs "+name" when its contact begins and "-name" when the pair ends. The
  // handlers copy the name pointer because the parameter is gone when they run, but hold the log
  // by reference, so the log must outlive the updates.
  auto ball = [&](const char* name, double x) {
    auto b = space.CreateSphere(BodyKind::Dynamic, F(1), F(1));
    b->set_position(V(x, 0));
    // Balls enter the space inactive so that the test, and not the order of creation, decides who
    // is activated first.
    b->SetActive(false);
    space.Add(b);
    b->contact_created.Subscribe(
        [&log, name](Body&, Body&, const PairInfo&, const Contact&) { log.push_back(std::string("+") + name); });
    b->collision_ended.Subscribe(
        [&log, name](Body&, Body&, const PairInfo&) { log.push_back(std::string("-") + name); });
    return b;
  };
  auto first = ball("first", 1.5);   // created first, lower id
  auto second = ball("second", -1.5);
  second->SetActive(true);  // activated first: its events come first
  first->SetActive(true);
  int wall_events = 0;
  wall->contact_created.Subscribe([&](Body&, Body& other, const PairInfo&, const Contact& c) {
    ++wall_events;
    // The normal is given from the receiver's view: it points towards the body whose event is
    // raised. For a ball on the left (x < 0) the wall's normal therefore has a positive x.
    EXPECT_EQ(c.normal.x.raw > 0, other.position().x.raw < 0);  // towards the wall now
  });
  space.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"+second", "+first"}));
  EXPECT_EQ(wall_events, 2);
  space.Update();
  EXPECT_EQ(log.size(), 2u) << "a lasting contact is announced once";

  log.clear();
  // Removing the wall ends both pairs, but the handlers hear of it in the next Update and again in
  // activation order.
  space.Remove(*wall);
  EXPECT_TRUE(log.empty()) << "ends wait for the dispatch";
  space.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"-second", "-first"}));

  log.clear();
  space.Add(wall);
  space.Update();
  // Switching off one ball ends its pair alone. The second ball still touches the wall and logs no
  // end.
  first->SetActive(false);
  space.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"+second", "+first", "-first"}));
}

TEST(SpaceTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  tabla::testing::LogCapture capture;
  Space space;
  auto peg = space.CreateSphere(BodyKind::Kinematic, F(1), Fix64::Zero());
  auto ball = space.CreateSphere(BodyKind::Dynamic, F(1), F(1));
  ball->set_position(V(0, 1.5));
  space.Add(peg);
  space.Add(ball);
  int after = 0;
  // The throwing handler is subscribed ahead of the counting one, so the count shows that dispatch
  // went on after the exception.
  ball->position_updated.Subscribe([](Body&) { throw std::runtime_error("boom"); });
  ball->position_updated.Subscribe([&](Body&) { ++after; });
  // An int is thrown here, which a catch of std::exception would miss; dispatch has to catch other
  // types too.
  ball->contact_created.Subscribe([](Body&, Body&, const PairInfo&, const Contact&) { throw 1; });
  ball->contact_created.Subscribe([&](Body&, Body&, const PairInfo&, const Contact&) { ++after; });
  space.Update();
  EXPECT_EQ(after, 2);
  ASSERT_EQ(capture.size(), 2u);
  // Finding "boom" in the first message also fixes the order: position events are dispatched
  // before contact events.
  EXPECT_NE(capture[0].message.find("boom"), std::string::npos);
}

// Runs ball X (x = 3, kick 17) for 900 steps and returns its raws per step.
std::vector<Raw> Flight(bool crowd, bool no_rebuild, bool reuse) {
  Board board(no_rebuild);
  std::vector<BodyPtr> others;
  if (crowd)
    for (int i = 0; i < 99; ++i) others.push_back(board.Ball(-180 + i * 3.7, (i % 7) * 9 - 27));
  // The tracked ball is made after the crowd, so its place among the bodies differs between runs
  // and must not affect its path.
  BodyPtr x;
  if (reuse) {
    // A ball that flew before, parked, and shot again: it carries nothing over.
    x = board.Ball(-50, 40);
    for (int i = 0; i < 50; ++i) board.space.Update();
    // The ball is parked before its state is reset and woken afterwards. Position, both velocities
    // and orientation are all set back; a leftover spin, for one, would alter the first bounce.
    x->SetActive(false);
    x->set_position(V(3, 260));
    x->set_linear_velocity(FixVec3::Zero());
    x->set_angular_velocity(FixVec3::Zero());
    x->set_orientation(FixQuat::Identity());
    x->SetActive(true);
    x->ApplyLinearImpulse(V(17, -50));
  } else {
    x = board.Ball(3, 17);
  }
  std::vector<Raw> path;
  for (int i = 0; i < 900; ++i) {
    board.space.Update();
    path.push_back(RawOf(*x));
  }
  EXPECT_EQ(board.space.saturations(), 0u);
  return path;
}

TEST(SpaceTest, ABallsPathIgnoresOtherBallsTheTreeFlagAndItsPast) {
  auto alone = Flight(false, false, false);
  // A path that stopped early would make the comparisons below pass without proving much. Going
  // under -280 means the ball got down to the floor, where its centre rests near -287.
  EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const Raw& r) { return r.p.y < F(-280); }))
      << "the ball reaches the floor";
  EXPECT_EQ(Flight(true, false, false), alone);
  EXPECT_EQ(Flight(false, true, false), alone);
  EXPECT_EQ(Flight(true, true, false), alone);
  EXPECT_EQ(Flight(false, false, true), alone);
}

TEST(SpaceTest, NoReconstructNodeTreeOnlyRefits) {
  for (bool flag : {false, true}) {
    Board board(flag);
    board.Ball(0, 0);
    board.space.Update();
    // The count is taken after a first Update so that building the tree initially is not mistaken
    // for a rebuild.
    int before = board.space.tree_rebuilds();
    // Moving one peg and removing another both leave the tree out of date. Without the flag the
    // next Update must rebuild it; with the flag the count has to stay the same.
    board.fixed[3]->set_position(V(500, 500));
    board.space.Remove(*board.fixed[4]);
    board.space.Update();
    EXPECT_EQ(board.space.tree_rebuilds() > before, !flag);
  }
}

// The golden hash: any change to the numbers, the rules or the step order changes it, and with it
// every table generated on the board. Change it only together with the shipped tables.
TEST(SpaceTest, GoldenTrajectoryHash) {
  Board board;
  board.space.EnableTrajectoryHash(true);
  std::vector<BodyPtr> balls;
  int landed = 0;
  for (int step = 0; step < 900; ++step) {
    if (step % 30 == 0 && balls.size() < 20) {
      // The cast is needed: size() is unsigned, so -100 plus a small count would wrap to a huge
      // number. The 20 balls enter at steps 0, 30, ... 570, from x = -100 to 109, with kicks
      // cycling through -15, -5 and 5.
      balls.push_back(board.Ball(-100 + static_cast<double>(balls.size()) * 11, (step % 90) / 3.0 - 15));
      balls.back()->collision_ended.Subscribe([&, floor = board.fixed[0].get()](Body& self, Body& other, const PairInfo&) {
        // A ball is parked when it leaves the floor, from inside its own event, so the dispatch
        // must cope with a body going inactive while handlers run.
        if (&other == floor) ++landed, self.SetActive(false);
      });
    }
    board.space.Update();
  }
  // Without a landing the hash would not cover floor contacts or parking.
  EXPECT_GT(landed, 0);
  EXPECT_EQ(board.space.saturations(), 0u);
  EXPECT_EQ(board.space.trajectory_hash(), 0x9d93a3ec883913e2u) << std::hex << board.space.trajectory_hash();
}

}  // namespace
}  // namespace engine::fixedphysics
