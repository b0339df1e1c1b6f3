/*
 * Checks the tween engine in short scripted runs: tweens, paths, sequences and delayed calls are
 * created, time is advanced, and the transforms and callback counts are compared with values
 * worked out by hand. A new tween is held by the static Manager, which the tests drive directly
 * through Run; one test steps the world instead, to see the installed tween phase at work. Because
 * Manager is shared between tests, the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweeners.h"
#include "support/log_capture.h"
#include "support/math_expect.h"

namespace engine::tween {
namespace {

using tabla::testing::ExpectNear;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    InstallTweenPhase();
    Manager::Clear();
  }
  ~TweenTest() override { Manager::Clear(); }

  Transform* MakeObject(const char* name = "Object") { return GameObject::Create(name)->transform(); }
  // Advances the tween manager by `seconds` in steps of `step`.
  static void Run(double seconds, double step = 0.125) {
    // The margin absorbs rounding in the sum: ten steps of 0.1 add up to slightly less than 1, and
    // without it Run(1, 0.1) would take an eleventh step. A length that is no multiple of the step
    // is rounded up, so Run(0.3) advances 0.375.
    for (double t = 0; t < seconds - 1e-9; t += step) Manager::Update(static_cast<float>(step));
  }

  tabla::testing::LogCapture log;
  World world{WorldOptions{.virtual_clock = true, .target_frame_rate = 32}};
};

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEndsAndTheEndIsExact) {
  Transform* t = MakeObject();
  int starts = 0, completes = 0;
  TweenPtr tween = LocalMove(t, {10, 20, 0}, 1);
  tween->SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  Run(0.25);
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
  t->set_localPosition({5, 0, 0});  // moved during the delay: the tween starts from here
  Run(0.75);
  // 1.0 s have passed, 0.5 of them after the delay: halfway from (5, 0, 0) to (10, 20, 0).
  ExpectNear(t->localPosition(), {7.5f, 10, 0});
  Run(0.625);
  EXPECT_EQ(t->localPosition(), Vector3(10, 20, 0));  // exact, not a blend
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tween->active());
  EXPECT_EQ(Manager::ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsEndByTheirType) {
  // end_x follows from a move of 10: Restart ends at 10 whatever the count, Yoyo ends at the start
  // after an even count and at the far end after an odd one, and Incremental adds 10 a loop, 3 x
  // 10 = 30.
  struct Case {
    LoopType type;
    int loops;
    float end_x;
  } cases[] = {{LoopType::Restart, 3, 10},
               {LoopType::Yoyo, 2, 0},
               {LoopType::Yoyo, 3, 10},
               {LoopType::Incremental, 3, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    Transform* t = MakeObject();
    int steps = 0;
    TweenPtr tween = LocalMove(t, {10, 0, 0}, 1);
    tween->SetLoops(c.loops, c.type).SetEase(Ease::Linear).OnStepComplete([&] { ++steps; });
    Run(1.5);
    // Halfway through the second loop.
    const float mid = c.type == LoopType::Restart ? 5 : c.type == LoopType::Yoyo ? 5 : 15;
    EXPECT_NEAR(t->localPosition().x, mid, 1e-4);
    Run(c.loops);
    EXPECT_EQ(t->localPosition().x, c.end_x);
    EXPECT_EQ(steps, c.loops);
    EXPECT_FALSE(tween->active());
  }
}

TEST_F(TweenTest, RotateModes) {
  auto angle = [](const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); };
  const Quaternion start = Quaternion::Euler(0, 0, 10);
  // The start is 10 degrees about z. Added turns multiply it, on the left for the world axis and
  // on the right for the object's own axis; the two products differ because turns about x and z do
  // not commute.
  struct Case {
    RotateMode mode;
    Vector3 end;
    Quaternion halfway, last;
  } cases[] = {
      // The shortest way from 10 to 350 passes 0; the Euler way passes 180.
      {RotateMode::Fast, {0, 0, 350}, Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 0, 350)},
      {RotateMode::FastBeyond360, {0, 0, 350}, Quaternion::Euler(0, 0, 180), Quaternion::Euler(0, 0, 350)},
      {RotateMode::WorldAxisAdd,
       {90, 0, 0},
       Quaternion::Euler(45, 0, 0) * start,
       Quaternion::Euler(90, 0, 0) * start},
      {RotateMode::LocalAxisAdd,
       {90, 0, 0},
       start * Quaternion::Euler(45, 0, 0),
       start * Quaternion::Euler(90, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Transform* t = MakeObject();
    t->set_localRotation(start);
    LocalRotate(t, c.end, 1, c.mode)->SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_LT(angle(t->localRotation(), c.halfway), 0.01f);
    Run(0.5);
    EXPECT_LT(angle(t->localRotation(), c.last), 0.01f);
  }
}

TEST_F(TweenTest, PathsRunAtConstantSpeedFromWhereTheObjectIs) {
  Transform* t = MakeObject();
  t->set_localPosition({1, 1, 0});
  LocalPath(t, {{4, 1, 0}, {4, 5, 0}, {4, 5, 2}}, 1)->SetEase(Ease::Linear);  // legs of 3, 4 and 2
  Run(0.5);                                                                   // 4.5 of 9 along
  // Leg one takes 3, leaving 1.5 of the 4 in leg two: y = 1 + 1.5. Equal time per leg would give y
  // = 3 instead.
  ExpectNear(t->localPosition(), {4, 2.5f, 0});
  Run(0.5);
  EXPECT_EQ(t->localPosition(), Vector3(4, 5, 2));

  Transform* r = MakeObject();
  r->set_position({10, 0, 0});
  // SetRelative makes the waypoint an offset from (10, 0, 0); taken as absolute, the halfway point
  // would be (5, 1, 0).
  Path(r, {{0, 2, 0}}, 1)->SetRelative().SetEase(Ease::Linear);
  Run(0.5);
  ExpectNear(r->position(), {10, 1, 0});
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
  Transform* a = MakeObject("A");
  Transform* b = MakeObject("B");
  int a_done = 0, b_done = 0;
  LocalMove(a, {10, 0, 0}, 1)->OnComplete([&] { ++a_done; });
  Scale(a, {2, 2, 2}, 1)->OnComplete([&] { ++a_done; });
  LocalMove(b, {10, 0, 0}, 1)->OnComplete([&] { ++b_done; });
  Run(0.25);
  // With true, both tweens jump to their end values and call OnComplete. KillObject below is
  // called without the flag and leaves the value where it was, with no callback.
  EXPECT_EQ(Manager::Kill(a, true), 2);
  EXPECT_EQ(a->localPosition(), Vector3(10, 0, 0));
  EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(a_done, 2);
  const Vector3 where = b->localPosition();
  EXPECT_EQ(Manager::KillObject(b->gameObject()), 1);  // its transform's tween
  Run(1);
  EXPECT_EQ(b->localPosition(), where);
  EXPECT_EQ(b_done, 0);
  EXPECT_EQ(Manager::ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenWhoseTargetDiesEndsSilently) {
  Transform* t = MakeObject();
  int done = 0;
  TweenPtr tween = LocalMove(t, {10, 0, 0}, 1);
  tween->OnComplete([&] { ++done; });
  Run(0.25);
  DestroyImmediate(t->gameObject());
  Run(1);
  EXPECT_FALSE(tween->active());
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheOthersRun) {
  Transform* t = MakeObject();
  int others = 0;
  LocalMove(t, {1, 0, 0}, 0.5f)->OnComplete([] { throw std::runtime_error("boom"); });
  Scale(t, {3, 3, 3}, 0.5f)->OnComplete([&] { ++others; });
  DelayedCall(0.5f, [&] { ++others; });
  Run(0.5);
  EXPECT_EQ(others, 2);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Exception);
  EXPECT_EQ(log[0].message, "boom");
  EXPECT_EQ(Manager::ActiveCount(), 0u);
}

TEST_F(TweenTest, TweensRunAfterTheUpdatesInScaledTime) {
  Transform* t = MakeObject();
  LocalMove(t, {32, 0, 0}, 1)->SetEase(Ease::Linear);
  world.Step();
  world.Step();
  // 32 units in 1 s at 32 frames a second is 1 unit a frame. Scale 0 then freezes the tween, and
  // scale 2 moves it 2 units in one frame.
  EXPECT_NEAR(t->localPosition().x, 2, 1e-4);
  Time::setTimeScale(0);
  for (int i = 0; i < 10; ++i) world.Step();
  EXPECT_NEAR(t->localPosition().x, 2, 1e-4);
  Time::setTimeScale(2);
  world.Step();
  EXPECT_NEAR(t->localPosition().x, 4, 1e-4);
  Time::setTimeScale(1);
}

TEST_F(TweenTest, SequencesPlaceTweensAndCallbacksOnOneTimeLine) {
  Transform* t = MakeObject();
  std::vector<std::string> calls;
  auto s = MakeSequence();
  // The timeline is: move from 0 to 1 s, scale from 0 to 0.5 s beside it, pause until 1.5 s,
  // callback, second move from 1.5 to 2.5 s. The setters return a reference; shared_from_this
  // turns it into the pointer that Append and Join take.
  s->Append(LocalMove(t, {10, 0, 0}, 1)->SetEase(Ease::Linear).shared_from_this())
      .Join(Scale(t, {3, 3, 3}, 0.5f)->SetEase(Ease::Linear).shared_from_this())
      .AppendInterval(0.5f)
      .AppendCallback([&] { calls.push_back("after the interval"); })
      .Append(LocalMove(t, {0, 4, 0}, 1)->SetEase(Ease::Linear).SetRelative().shared_from_this());
  s->OnComplete([&] { calls.push_back("complete"); });
  EXPECT_EQ(Manager::ActiveCount(), 1u);  // the parts belong to the sequence
  EXPECT_FLOAT_EQ(s->duration(), 2.5f);
  Run(0.5);
  ExpectNear(t->localPosition(), {5, 0, 0});
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  Run(1.25);
  EXPECT_EQ(calls, std::vector<std::string>{"after the interval"});
  // At 1.75 s the second move is 0.25 s in, so y is a quarter of 4.
  ExpectNear(t->localPosition(), {10, 1, 0});  // the relative move started from (10, 0, 0)
  Run(0.75);
  EXPECT_EQ(t->localPosition(), Vector3(10, 4, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"after the interval", "complete"}));

  auto killed = MakeSequence();
  TweenPtr part = LocalMove(t, {0, 0, 0}, 1);
  killed->Append(part);
  // Killing the sequence also ends the tweens it holds.
  killed->Kill();
  EXPECT_FALSE(part->active());
}

TEST_F(TweenTest, CurveEaseAndZeroDuration) {
  Transform* t = MakeObject();
  // A curve that overshoots to 2 at the middle and comes back to 1.
  LocalMove(t, {10, 0, 0}, 1)->SetEase(AnimationCurve({{0, 0}, {0.5f, 2}, {1, 1}}));
  Run(0.5);
  // A curve value of 2 goes past the target without clamping: 0 + 2 x 10 = 20.
  EXPECT_NEAR(t->localPosition().x, 20, 1e-4);
  Run(0.5);
  EXPECT_EQ(t->localPosition().x, 10);

  Transform* z = MakeObject();
  int done = 0;
  Scale(z, {0, 0, 0}, 0)->OnComplete([&] { ++done; });
  // With no duration the tween finishes in the first update, even one that advances 0 s.
  Manager::Update(0);
  EXPECT_EQ(z->localScale(), Vector3(0, 0, 0));
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace engine::tween
