// The Plinko board on the fixture of examples/minigames: the global switches, shots and their
// independence, landings, the pool, power and the body layer's caches.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/skeleton/particle_system.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/tween/ui_tweener.h"
#include "scenes/plinko/bepu_physics_entity.h"
#include "scenes/plinko/plinko_audio.h"
#include "scenes/plinko/plinko_ball_node.h"
#include "scenes/plinko/plinko_ball_test_manager.h"
#include "scenes_env.h"

namespace tabla {
namespace {

using PlinkoBallGame::ForceDir;
using PlinkoBallGame::RewardResultType;
using testing::BoardEnv;
using testing::ScenesEnv;
namespace fp = engine::fixedphysics;

// Holds what must be identical between two flights. The comparison is exact, field by field and
// with no tolerance, because positions are fixed-point numbers and even one differing step counts
// as a failure.
struct Landing {
  std::vector<fp::FixVec3> path;  // the ball's body position after every physics step in flight
  RewardResultType result = RewardResultType::Empty;
  int contacts = 0;
  int frames = 0;
  bool landed = false;
  bool operator==(const Landing&) const = default;
};

// Shoots X (launch 2, force 5, Left 15) and follows it until it is parked; `crowd` more balls with
// other parameters fly meanwhile, shot in the same frames before and after X.
Landing ShootX(BoardEnv& env, int crowd) {
  // The crowd is split around X, so X is neither the first nor the last ball shot. A crowd of 99
  // puts 49 balls before it and 50 after.
  for (int i = 0; i < crowd / 2; ++i)
    env.board->ShotPlinkoBallWithParamAndRe(1 + i % 3, 5 + i % 4, i % 2 ? ForceDir::Left : ForceDir::Right, i, "");
  PlinkoBallItem* x = env.board->ShotPlinkoBallWithParamAndRe(2, 5, ForceDir::Left, 15, "");
  for (int i = crowd / 2; i < crowd; ++i)
    env.board->ShotPlinkoBallWithParamAndRe(1 + i % 3, 6, ForceDir::Left, 3 * i, "");
  Landing out;
  // A refused shot returns an empty Landing with landed false, which the caller has to check
  // before comparing.
  if (!x) return out;
  fp::Body& body = *x->Entity()->PhyEntity();
  // Positions are taken from the body after each physics step, not once per frame, since a frame
  // may hold a varying number of steps.
  int token = body.position_updated.Subscribe([&](fp::Body& b) {
    // Once the ball is parked its body may still be moved, and those positions are not part of the
    // flight.
    if (!x->isRecycle) out.path.push_back(b.position());
  });
  // The cap of 21 s lies just above the 20 s used below, so a ball that finds no hole still ends
  // the loop with landed false.
  while (!x->isRecycle && out.frames < 30 * 21) {
    env.Frames(1);
    ++out.frames;
  }
  // Must be done before returning: the callback writes to locals of this function, and the pooled
  // body will fly again.
  body.position_updated.Unsubscribe(token);
  out.frames = 0;  // frames depend on the phase of the shot against the fixed steps; steps do not
  out.result = x->dataS.resultType;
  out.contacts = x->dataS.contactTimes;
  out.landed = x->dataS.durationTime < 20;
  return out;
}

// One flight on an otherwise empty board is the reference, and each block repeats it with one
// condition changed. The blocks have their own scope so that each board is destroyed before the
// next is built.
TEST(PlinkoBoardTest, ABallsPathIgnoresOtherBallsTheRootScaleAndTheTreeFlag) {
  Landing alone;
  {
    BoardEnv env;
    alone = ShootX(env, 0);
    // No fixed-point value may hit its limit in the reference flight, or the later comparisons
    // would rest on clamped numbers.
    EXPECT_EQ(BEPUPhysicsManager::Instance().Space()->saturations(), 0u);
  }
  // Without this check, flights that all failed would be equal and the comparisons below would
  // prove nothing.
  ASSERT_TRUE(alone.landed);
  EXPECT_NE(alone.result, RewardResultType::Empty);
  {
    BoardEnv env;
    EXPECT_EQ(ShootX(env, 99), alone) << "among 99 other balls";
  }
  {
    BoardEnv env(0.0031f);
    EXPECT_EQ(ShootX(env, 0), alone) << "under another UI-root scale";
  }
  {
    BoardEnv env(0);
    EXPECT_EQ(ShootX(env, 0), alone) << "without a UI root, the board at the scene's origin";
  }
  {
    BoardEnv env;
    // The first flight only uses the ball. The pool hands out the last returned ball first, so the
    // second call gets the same one, and nothing may be left over from before.
    ShootX(env, 0);
    EXPECT_EQ(ShootX(env, 0), alone) << "on a ball that flew before";
  }
  {
    BoardEnv env;
    BEPUPhysicsManager::Instance().Space()->noReconstructNodeTree = false;
    EXPECT_EQ(ShootX(env, 0), alone) << "with the tree rebuilt";
  }
}

TEST(PlinkoBoardTest, OnlyTheRegisteredBoardSwitchesTheGlobalSettings) {
  BoardEnv env;
  auto& physics = engine::PhysicsScene::Current();
  EXPECT_FALSE(physics.autoSimulation);
  EXPECT_FALSE(physics.autoSyncTransforms);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(BEPUPhysicsOptions::FixedUpdateDuration, 0.02f);

  // A second board destroys itself and leaves the first one's settings alone.
  auto* second = engine::GameObject::Create("Second")->AddComponent<PlinkoBallManager>();
  (void)second;
  // The second board needs frames to remove itself. Its teardown must not run the restoring that
  // the registered board does, which the checks below would show.
  env.Frames(2);
  EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
  EXPECT_EQ(PlinkoBallManager::Instance(), env.board);
  EXPECT_FALSE(physics.autoSimulation);
  EXPECT_FLOAT_EQ(BEPUPhysicsOptions::FixedUpdateDuration, 0.02f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);

  // Destroy takes effect with the next frame. Only then are the switches back on and the step back
  // at 0.01.
  engine::Destroy(env.board_object);
  env.Frames(1);
  EXPECT_TRUE(physics.autoSimulation);
  EXPECT_TRUE(physics.autoSyncTransforms);
  EXPECT_FLOAT_EQ(BEPUPhysicsOptions::FixedUpdateDuration, 0.01f);
  EXPECT_FALSE(PlinkoBallManager::IsValid());
}

TEST(PlinkoBoardTest, LandingsReportInOrderAndFiltrateHolesGoEmpty) {
  BoardEnv env;
  std::vector<std::string> seen;
  auto listener = CorvanaDelegates::ObjectDelegate::BindCallable([&](const std::string& id, const ScriptValue& v) {
    // The value carries the ball's object. A failed ASSERT leaves only this callback, not the
    // test.
    auto* go = dynamic_cast<engine::GameObject*>(v.object());
    ASSERT_NE(go, nullptr);
    auto* item = go->GetComponent<PlinkoBallItem>();
    // Reported before the count drops and before the ball is parked.
    seen.push_back(id + " " + go->name() + " " + std::to_string(env.board->GetCurGameBallNum()) +
                   (item->isRecycle ? " parked" : " flying"));
  });
  PlinkoBallManager::onBallDownOver.Add(listener);
  // The shot itself does not raise the count, so it is set by hand. The notification then sees 1,
  // and the landing lowers it to 0.
  env.board->SetCurGameBallNum(1);
  PlinkoBallItem* ball = env.board->ShotPlinkoBallWithParamAndRe(2, 5, ForceDir::Left, 15, "");
  ASSERT_NE(ball, nullptr);
  std::string name = ball->gameObject()->name();
  EXPECT_TRUE(env.board->HasRunningBall());
  env.Seconds(20);
  // Taken off before the locals it refers to go out of scope; the delegate is static.
  PlinkoBallManager::onBallDownOver.Remove(listener);
  EXPECT_EQ(seen, std::vector<std::string>{"OnBallDownOver " + name + " 1 flying"});
  EXPECT_EQ(env.board->GetCurGameBallNum(), 0);
  EXPECT_FALSE(env.board->HasRunningBall());
  EXPECT_TRUE(ball->isRecycle);
  EXPECT_EQ(ball->transform()->parent()->gameObject()->name(), "Pool");
  // A parked ball's body is switched off, so it takes no part in later physics steps.
  EXPECT_FALSE(ball->Entity()->PhyEntity()->active());

  // A filtrate hole: the ball falls straight in from just above it.
  auto* filtrate = engine::GameObject::Find("Filtrate1");
  ASSERT_NE(filtrate, nullptr);
  auto* launch = engine::GameObject::Create("Above");
  // With false the new object keeps its local values instead of its world pose, so it takes on the
  // board's scale.
  launch->transform()->SetParent(env.board_object->transform(), false);
  launch->transform()->set_localPosition(filtrate->transform()->localPosition() + engine::Vector3(0, 60, 0));
  seen.clear();
  PlinkoBallManager::onBallDownOver.Add(listener);
  env.board->SetCurGameBallNum(1);
  // No direction is given, so the ball is not pushed to either side and drops into the hole below.
  PlinkoBallItem* into = env.board->ShotPlinkoBallWithParamAndRe(launch->transform(), 1, ForceDir::Empty, 0);
  env.Seconds(3);
  PlinkoBallManager::onBallDownOver.Remove(listener);
  EXPECT_TRUE(seen.empty()) << "a filtrate hole sends no notification";
  // The hole is silent but still does the bookkeeping: the count drops and the ball goes back to
  // the pool.
  EXPECT_EQ(env.board->GetCurGameBallNum(), 0);
  EXPECT_EQ(into->dataS.resultType, RewardResultType::Empty);
  EXPECT_TRUE(into->isRecycle);
  EXPECT_EQ(filtrate->GetComponent<PlinkoBallNode>()->rewardResultType, RewardResultType::Empty);
}

TEST(PlinkoBoardTest, ThePoolIsLastInFirstOutAndAnEmptyPoolRefusesTheShot) {
  int saved = PlinkoBallManager::CacheBallCount;
  // Set before the board exists, because the pool is filled when the board is built. It is static,
  // so the old value is put back once the board is gone.
  PlinkoBallManager::CacheBallCount = 3;
  {
    BoardEnv env;
    // A copy, so it still lists all three balls after the shots have taken them from the board.
    const auto pool = env.board->pool();
    ASSERT_EQ(pool.size(), 3u);
    PlinkoBallItem* first = env.board->ShotPlinkoBallWithParamAndRe(1, 5, ForceDir::Left, 1, "");
    EXPECT_EQ(first->gameObject(), pool.back().get());
    EXPECT_EQ(first->gameObject()->name(), "PlinkoBall1");
    env.board->ShotPlinkoBallWithParamAndRe(1, 5, ForceDir::Left, 2, "");
    env.board->ShotPlinkoBallWithParamAndRe(1, 5, ForceDir::Left, 3, "");
    env.log.clear();
    // The fourth shot finds the pool empty. It must return null and log one error rather than
    // create another ball.
    EXPECT_EQ(env.board->ShotPlinkoBallWithParam(env.board->shotPosList[1].get(), 5, ForceDir::Left, 4, "", 0),
              nullptr);
    ASSERT_EQ(env.log.size(), 1u);
    EXPECT_EQ(env.log[0].type, engine::LogType::Error);
    EXPECT_EQ(env.board->ShotPlinkoBallWithParamAndRe(9, 5, ForceDir::Left, 4, ""), nullptr) << "no launch 9";
    // Once a ball is given back, the next shot must get that same ball.
    env.board->GiveBackBall(first->gameObject());
    EXPECT_EQ(env.board->ShotPlinkoBallWithParamAndRe(1, 5, ForceDir::Left, 5, ""), first);
  }
  PlinkoBallManager::CacheBallCount = saved;
}

TEST(PlinkoBoardTest, PowerClampsRedrawsAndLogsMissingRings) {
  BoardEnv env;
  auto* rings = env.board->rechargeNode.get();
  ASSERT_NE(rings, nullptr);
  std::vector<float> fills;
  // The hook is global and its replacement writes to a local list, so the old one is kept and
  // restored at the end.
  auto connected = PlinkoEffectHooks::set_fill;
  PlinkoEffectHooks::set_fill = [&](engine::GameObject&, float f) {
    fills.push_back(f);
    return true;
  };
  std::vector<int> powers;
  for (int i = 0; i < 4; ++i) {
    env.board->AddRechargePower(30);
    powers.push_back(env.board->RechargePower());
  }
  EXPECT_EQ(powers, (std::vector<int>{30, 60, 90, 100}));
  // Each change fills both rings with power / 100, hence the pairs. The fourth step would reach
  // 120 and is held at 100.
  EXPECT_EQ(fills, (std::vector<float>{0.3f, 0.3f, 0.6f, 0.6f, 0.9f, 0.9f, 1.0f, 1.0f}));
  env.board->SetRechargePower(150);
  EXPECT_EQ(env.board->RechargePower(), 150) << "the property does not clamp";
  // Unlike the property above, this call does clamp: -5 becomes 0.
  env.board->SetRechargeValue(-5);
  EXPECT_EQ(env.board->RechargePower(), 0);
  rings->secondRingSp = nullptr;
  env.log.clear();
  // A missing ring is logged, but the new power is still stored.
  env.board->SetRechargeValue(40);
  ASSERT_EQ(env.log.size(), 1u);
  EXPECT_EQ(env.log[0].message, "PlinkoBall Error: secondRingSp is null");
  EXPECT_EQ(env.board->RechargePower(), 40);
  PlinkoEffectHooks::set_fill = connected;
}

TEST(PlinkoBoardTest, TheAudioSingletonsPlayTheirSources) {
  ScenesEnv env;
  auto* audio = PlinkoBallAudioManager::Instance();
  auto* source = audio->gameObject()->AddComponent<engine::AudioSource>();
  // 4410 samples at 44100 Hz make 0.1 s of sound in one channel.
  auto clip = engine::AudioClip::Create("hit", 4410, 1, 44100, false);
  source->set_clip(clip);
  // Both fields share one source, so the second call has a running sound to stop.
  audio->downHoleSrc = engine::Handle<engine::AudioSource>(source);
  audio->contactNodeSrc = engine::Handle<engine::AudioSource>(source);
  audio->PlayDownHoleAudio();
  EXPECT_TRUE(source->isPlaying());
  audio->PlayContactNode(clip);  // stops the source, plays the clip once beside it
  ASSERT_EQ(source->plays().size(), 1u);
  EXPECT_TRUE(source->plays()[0].stopped);
  EXPECT_TRUE(source->isPlaying()) << "the one-shot";
  audio->PlayBigNodeAudio();     // no source: nothing
  EXPECT_NE(PinkoBallAudioManager::Instance()->gameObject(), audio->gameObject()) << "two singletons";
}

// The effects reach the UI toolkit's sprites and tweeners and the particle systems.
TEST(PlinkoBoardTest, NodeEffectsFillSpritesReplayTweenersAndPlayParticles) {
  BoardEnv env;
  auto* ring = engine::GameObject::Create("Ring");
  auto* sprite = ring->AddComponent<engine::ui::UISprite>();
  env.board->rechargeNode->firstRingSp = engine::Handle<engine::GameObject>(ring);
  env.board->rechargeNode->secondRingSp = engine::Handle<engine::GameObject>(ring);
  env.board->SetRechargeValue(40);
  EXPECT_FLOAT_EQ(sprite->fillAmount(), 0.4f);

  auto* hole = engine::GameObject::Find("Hole5")->GetComponent<PlinkoBallRewardHoleNode>();
  ASSERT_NE(hole, nullptr);
  auto* effect = engine::GameObject::Create("HoleEffect");
  auto* particles = effect->AddComponent<engine::ParticleSystem>();
  auto* fade = effect->AddComponent<engine::ui::TweenAlpha>();
  // Put at its end first; otherwise the reset to 0 could not be told from a tween that never
  // moved.
  fade->set_tweenFactor(1);
  hole->enterHolePar = engine::Handle<engine::GameObject>(effect);
  hole->tweenEffect = engine::Handle<engine::GameObject>(effect);
  // Switched off first, so the effect call has to activate the object itself before particles and
  // tween can run.
  effect->SetActive(false);
  hole->PlayContactEffect();
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(particles->isPlaying());
  EXPECT_FLOAT_EQ(fade->tweenFactor(), 0.0f) << "reset to the beginning";
  EXPECT_TRUE(fade->enabled()) << "and playing forward";
}

TEST(PlinkoBoardTest, TriggerStaticObjPosUpdateResyncsOnlyBodiesThatDoNotMove) {
  BoardEnv env;
  PlinkoBallItem* ball = env.board->ShotPlinkoBallWithParamAndRe(2, 5, ForceDir::Left, 15, "");
  env.Frames(10);
  auto* peg = engine::GameObject::Find("Peg0_0");
  peg->transform()->set_localPosition(peg->transform()->localPosition() + engine::Vector3(5, 0, 0));
  // Read after the object was moved. No physics step has run since, so the body is still at its
  // old place.
  fp::FixVec3 peg_before = peg->GetComponent<BEPUPhysicsSphereEntity>()->PhyEntity()->position();
  // The ball's object drifts by a float round trip; its body must not be moved back to it.
  ball->transform()->set_localPosition(ball->transform()->localPosition() + engine::Vector3(0.25f, 0, 0));
  fp::FixVec3 ball_before = ball->Entity()->PhyEntity()->position();
  env.board->canShot = false;
  env.board->TriggerStaticObjPosUpdate();
  EXPECT_TRUE(env.board->canShot);
  EXPECT_EQ(ball->Entity()->PhyEntity()->position(), ball_before);
  // The difference is exactly 5, the local offset, so bodies work in the board's own units and the
  // UI root's scale does not enter.
  EXPECT_EQ(peg->GetComponent<BEPUPhysicsSphereEntity>()->PhyEntity()->position().x - peg_before.x,
            fp::FromFloat(5.0f));
}

TEST(PlinkoBoardTest, BodiesTakeCachesAndSizesAtInit) {
  ScenesEnv env;
  struct Case {
    const char* what;
    bool box;
    engine::Vector3 scale;
    float collider;  // box size (1, 1, 1) x this, or sphere radius
    double want_extent;
  } cases[] = {
      {"a box scaled (2, 1, 1) is 2 wide", true, {2, 1, 1}, 1.0f, 2.0},
      {"a sphere keeps its radius under scale", false, {2, 2, 2}, 0.5f, 0.5},
  };
  for (const Case& c : cases) {
    auto* go = engine::GameObject::Create(c.what);
    go->transform()->set_localScale(c.scale);
    BEPUPhysicsBaseEntity* entity;
    if (c.box) {
      go->AddComponent<engine::BoxShape>()->size = engine::Vector3::one * c.collider;
      entity = go->AddComponent<BEPUPhysicsBoxEntity>();
    } else {
      go->AddComponent<engine::SphereCollider>()->radius = c.collider;
      entity = go->AddComponent<BEPUPhysicsSphereEntity>();
    }
    // Everything from here to Init is called while there is no body yet, so the entity has to keep
    // the calls and apply them in Init.
    entity->useSingleGravity = true;
    // False reports that the force was not applied at once. It is kept, as the velocity check
    // below shows.
    EXPECT_FALSE(entity->AddForce({1, 0, 0}));
    EXPECT_FALSE(entity->AddForce({0, 2, 0}));
    entity->ApplySingleGravity(0);
    // Only the last value counts: 135 replaces the 0 set before it.
    entity->ApplySingleGravity(135);
    entity->SetActivityCompulsory(false);
    entity->Init();
    const fp::Body& body = *entity->PhyEntity();
    // The box is stored as half extents, so 1 x 2 wide reads as 1.0 and is doubled here. The
    // sphere's radius stays 0.5 although its object is scaled by 2.
    double extent = c.box ? body.half_extents().x.ToDouble() * 2 : body.radius().ToDouble();
    EXPECT_DOUBLE_EQ(extent, c.want_extent) << c.what;
    EXPECT_EQ(entity->GravityScale(), 135.0f) << c.what;
    EXPECT_EQ(body.own_gravity().y.raw, -5688040181760) << c.what;
    // Both cached forces arrive once, times 100.
    EXPECT_EQ(body.linear_velocity().x, fp::Fix64::FromInt(100)) << c.what;
    // No physics step has run yet, so gravity has not changed the y part and it is exactly 2 x
    // 100.
    EXPECT_EQ(body.linear_velocity().y, fp::Fix64::FromInt(200)) << c.what;
    EXPECT_TRUE(body.active()) << "the queued activity waits for a physics step";
    BEPUPhysicsManager::Instance().Update();
    EXPECT_FALSE(body.active()) << c.what;
  }
}

TEST(PlinkoBoardTest, CanUpdatePosFalseMovesTheBodyButNotTheObject) {
  ScenesEnv env;
  auto* go = engine::GameObject::Create("ball");
  go->AddComponent<engine::SphereCollider>()->radius = 1;
  auto* entity = go->AddComponent<BEPUPhysicsSphereEntity>();
  entity->Init();
  entity->SetCanUpdatePos(false);
  // Five steps let the body fall below 0 while its object must stay at 0.
  for (int i = 0; i < 5; ++i) BEPUPhysicsManager::Instance().Update();
  EXPECT_LT(entity->PhyEntity()->position().y.raw, 0);
  EXPECT_EQ(go->transform()->position().y, 0.0f);
  // Once allowed again, the next step moves the object straight to where the body is by then, so
  // the fall in between is not lost.
  entity->SetCanUpdatePos(true);
  BEPUPhysicsManager::Instance().Update();
  EXPECT_EQ(go->transform()->position().y, fp::ToFloat(entity->PhyEntity()->position().y));
}

}  // namespace
}  // namespace tabla
