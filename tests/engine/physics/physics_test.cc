// The engine's 3D physics on Bullet: stepping after FixedUpdate, resting bodies reading velocity 0,
// collision enters, ray casts, the simulation switch and bodies leaving with their objects.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"

namespace engine {
namespace {

// Runs small scenes on a virtual clock and checks what the physics reports back to components,
// transforms and ray casts. PhysicsTest owns the world, builds floors and dice, and moves time on
// through world.Step. EnterLog records the collision callbacks a step delivers, and FixedProbe
// samples heights in FixedUpdate, so tests can tell the order of events within a frame. The last
// test checks the viewport ray maths without a world.
struct EnterLog : Component, CollisionReceiver {
  ENGINE_OBJECT_TYPE("EnterLog")
  std::vector<std::string> names;
  std::vector<Vector3> normals;
  bool throw_first = false;
  void OnCollisionEnter(const Collision& c) override {
    names.push_back(c.gameObject->name());
    // at(0) demands that an enter comes with at least one contact; an empty list would throw here.
    normals.push_back(c.contacts.at(0).normal);
    // The entry is stored before the throw, so a test can still count the call. Later calls pass.
    if (throw_first && names.size() == 1) throw std::runtime_error("enter handler failed");
  }
};

// Reads the body's height in FixedUpdate: the physics has not stepped yet in that step.
struct FixedProbe : Component {
  ENGINE_OBJECT_TYPE("FixedProbe")
  std::vector<float> seen;
  void FixedUpdate() override { seen.push_back(transform()->position().y); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { RegisterPhysicsTypes(); }

  // The box is 2 high and centred at -1, so its top lies at y = 0. Without a Rigidbody it stays
  // where it is.
  GameObject* Floor() {
    auto* floor = GameObject::Create("Floor");
    floor->transform()->set_position({0, -1, 0});
    floor->AddComponent<BoxShape>()->size = {20, 2, 20};
    return floor;
  }
  // The shape keeps its default size; a die resting on the floor has its centre near 0.5, half of
  // a unit cube.
  GameObject* Die(const char* name, const Vector3& at) {
    auto* die = GameObject::Create(name);
    die->transform()->set_position(at);
    die->AddComponent<BoxShape>();
    die->AddComponent<Rigidbody>();
    return die;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  // Declared before the world, so it is built first and destroyed last and also covers messages
  // from the world's construction and teardown.
  tabla::testing::LogCapture log;
  // 50 frames per second makes each Step 0.02 s of virtual time, which the tests use to turn step
  // counts into seconds.
  World world{WorldOptions{.virtual_clock = true, .target_frame_rate = 50}};
};

TEST_F(PhysicsTest, ADroppedBoxRestsWithVelocityExactlyZeroAndEntersOnce) {
  Floor();
  auto* die = Die("die", {0, 3, 0});
  auto* enters = die->AddComponent<EnterLog>();
  auto* rb = die->GetComponent<Rigidbody>();
  int landed_step = -1, still_step = -1;
  for (int i = 0; i < 300 && still_step < 0; ++i) {
    world.Step();
    if (landed_step < 0 && !enters->names.empty()) landed_step = i;
    // A new body also reads zero velocity, so stillness counts only after the landing. The
    // comparison is exact on purpose: a tiny leftover drift must not pass as rest.
    if (landed_step >= 0 && rb->velocity().x == 0 && rb->velocity().y == 0 && rb->velocity().z == 0)
      still_step = i;
  }
  ASSERT_GE(landed_step, 0);
  ASSERT_GE(still_step, 0) << "the box never read a velocity of exactly zero";
  EXPECT_LE((still_step - landed_step) * 0.02, 1.5) << "rests within about a second of landing";
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_NEAR(die->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(enters->names, std::vector<std::string>{"Floor"});
  // Indexing is valid because landed_step is set only once an enter was recorded, and the ASSERT
  // above has checked it.
  EXPECT_GT(enters->normals[0].y, 0.9f) << "the normal points from the floor to the box";
  Steps(20);
  EXPECT_EQ(enters->names.size(), 1u) << "a lasting contact enters once";
}

TEST_F(PhysicsTest, StepsOncePerFixedStepAfterFixedUpdate) {
  auto* die = Die("die", {0, 10, 0});
  auto* probe = die->AddComponent<FixedProbe>();
  Steps(3);  // 50 fps and a 0.02 s fixed step: one fixed step per frame
  ASSERT_EQ(probe->seen.size(), 3u);
  EXPECT_EQ(probe->seen[0], 10.0f) << "FixedUpdate runs before the first physics step";
  EXPECT_LT(probe->seen[1], 10.0f);
  // Three frames must give exactly three physics steps, neither skipped nor doubled.
  EXPECT_EQ(PhysicsScene::Current().step_count(), 3);
}

TEST_F(PhysicsTest, RaycastSkipsTheColliderHoldingTheOriginAndHitsTriggers) {
  auto* die = Die("die", {0, 0.5f, 0});
  die->GetComponent<Rigidbody>()->useGravity = false;
  // The face is centred at 0.5 + 0.45 = 0.95 and spans 0.9 to 1.0; the lid spans 4.95 to 5.05. A
  // ray from the die's centre needs 0.4 to reach the face, so a limit of 0.3 misses. No Step runs
  // before the casts, so Raycast has to see colliders and transforms that were set just now.
  for (int face = 0; face < 2; ++face) {  // a trigger face on top and a static lid above it
    auto* go = GameObject::Create(face == 0 ? "3" : "lid");
    go->transform()->SetParent(face == 0 ? die->transform() : nullptr, false);
    go->transform()->set_localPosition({0, face == 0 ? 0.45f : 5.0f, 0});
    auto* box = go->AddComponent<BoxShape>();
    box->size = {0.8f, 0.1f, 0.8f};
    box->isTrigger = face == 0;
  }
  struct Case {
    Vector3 origin;
    float max;
    const char* want;  // nullptr: no hit
  } cases[] = {
      {{0, 0.5f, 0}, 100, "3"},            // from the die's centre: its own box is skipped
      {{0, 0.5f, 0}, 0.3f, nullptr},       // too short to reach the face
      {{0, 1.2f, 0}, 100, "lid"},          // above the face
      {{0, 1.2f, 0}, INFINITY, "lid"},     // without a limit
      {{3, 1.2f, 0}, 100, nullptr},        // beside everything
      {{0, -5, 0}, 100, "die"},            // from below, the die is first
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, Vector3::up, &hit, c.max);
    ASSERT_EQ(found, c.want != nullptr) << c.origin.y << " " << c.max;
    if (found) {
      EXPECT_EQ(hit.gameObject()->name(), c.want);
    }
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1.2f, 0}, Vector3::up, &hit));
  // The ray meets the lid's underside, 5.0 - 0.05 = 4.95, at a distance of 4.95 - 1.2 = 3.75. The
  // hit's transform is still the lid's centre.
  EXPECT_NEAR(hit.point.y, 4.95f, 0.02f);
  EXPECT_NEAR(hit.distance, 3.75f, 0.02f);
  EXPECT_NEAR(hit.transform()->position().y, 5.0f, 1e-5f);
}

TEST_F(PhysicsTest, SwitchedOffNothingMovesAndInactiveBodiesKeepTheirVelocity) {
  auto* die = Die("die", {0, 10, 0});
  auto* rb = die->GetComponent<Rigidbody>();
  rb->useGravity = false;
  // An impulse of 3 gives a speed of 3, so the body's mass is 1 here. Gravity is off, which leaves
  // x as the only axis of motion.
  rb->AddForce({3, 0, 0}, ForceMode::Impulse);
  world.Step();
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
  PhysicsScene::Current().autoSimulation = false;
  Vector3 at = die->transform()->position();
  Steps(10);
  EXPECT_EQ(die->transform()->position().x, at.x);
  PhysicsScene::Current().autoSimulation = true;

  die->SetActive(false);
  Steps(5);
  die->SetActive(true);
  world.Step();
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f) << "a paused body comes back with its velocity";
  // Just one active step separates this from `at`, so the body is 3 * 0.02 = 0.06 further. Any
  // movement during the switched-off or inactive steps would add to that.
  EXPECT_NEAR(die->transform()->position().x, at.x + 3 * 0.02f, 1e-3f) << "and did not move while away";
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsAndWakes) {
  Floor();
  auto* die = Die("die", {0, 0.5f, 0});
  auto* rb = die->GetComponent<Rigidbody>();
  // 150 steps are 3 seconds, enough for the die to fall asleep; the teleport must then wake it, or
  // it would hang in the air.
  Steps(150);
  ASSERT_TRUE(rb->IsSleeping());
  die->transform()->set_position({2, 4, 0});
  world.Step();
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_NEAR(die->transform()->position().x, 2.0f, 1e-4f);
  // The upper bound shows that gravity acts again, and the lower one that only a single step of
  // falling has happened since the teleport.
  EXPECT_LT(die->transform()->position().y, 4.0f);
  EXPECT_GT(die->transform()->position().y, 3.9f);
}

TEST_F(PhysicsTest, AThrowingEnterHandlerDoesNotStopTheOtherSide) {
  Floor()->AddComponent<EnterLog>();
  // Starts 0.1 above its resting height, so it falls and makes a new contact within the 10 steps.
  auto* die = Die("die", {0, 0.6f, 0});
  auto* first = die->AddComponent<EnterLog>();
  first->throw_first = true;
  Steps(10);
  EXPECT_EQ(first->names.size(), 1u);
  auto* floor_log = GameObject::Find("Floor")->GetComponent<EnterLog>();
  EXPECT_EQ(floor_log->names, std::vector<std::string>{"die"});
  EXPECT_LT(floor_log->normals[0].y, -0.9f) << "towards the floor, as the floor sees it";
  // Must come before log[0], which needs an entry. The exception is reported through the log
  // instead of leaving Step.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].type, LogType::Exception);
}

// The render layer's BoxCollider is a physics box too, with its object's ColliderMaterial.
TEST_F(PhysicsTest, ABoxColliderIsAPhysicsBoxWithItsObjectsMaterial) {
  auto* floor = GameObject::Create("Floor");
  floor->transform()->set_position({0, -1, 0});
  floor->AddComponent<BoxCollider>()->size = {20, 2, 20};
  floor->AddComponent<ColliderMaterial>()->material.bounciness = 1;
  auto desc = ColliderShapes::Describe(*floor->GetComponent<BoxCollider>());
  // Both the description and its material are checked first, as the next line dereferences the
  // two.
  ASSERT_TRUE(desc && desc->material);
  EXPECT_EQ(desc->material->bounciness, 1.0f);
  auto* die = Die("die", {0, 3, 0});
  die->GetComponent<BoxShape>()->material = PhysicMaterial{1.0f, 0.6f, 0.6f};
  auto* enters = die->AddComponent<EnterLog>();
  float highest_after = -1;
  for (int i = 0; i < 100; ++i) {
    world.Step();
    // Heights count only from the first contact on, or the drop from 3 would satisfy the check. At
    // contact the centre is near 0.5, so passing 1.5 takes a real bounce.
    if (!enters->names.empty()) highest_after = std::max(highest_after, die->transform()->position().y);
  }
  ASSERT_EQ(enters->names, std::vector<std::string>{"Floor"});
  EXPECT_GT(highest_after, 1.5f) << "a bouncy pair bounces";
  // Changed while the simulation runs, so the physics must pick up the new flag. The floor reaches
  // from -2 to 0, and a centre below -2 means the die went through it.
  floor->GetComponent<BoxCollider>()->isTrigger = true;
  Steps(100);
  EXPECT_LT(die->transform()->position().y, -2.0f) << "a trigger holds nothing up";
}

TEST(ViewportRayTest, ThroughTheCentreAndTheTopEdge) {
  Ray centre = ViewportPointToRay({1, 2, 3}, Quaternion::identity, 60, 1.5f, {0.5f, 0.5f});
  EXPECT_NEAR(centre.direction.z, 1.0f, 1e-6f);
  Ray top = ViewportPointToRay({0, 0, 0}, Quaternion::identity, 60, 1.5f, {0.5f, 1.0f});
  // 60 is the full vertical field of view, so the top edge lies 30 degrees off the centre. The
  // aspect of 1.5 has no part in this.
  EXPECT_NEAR(Vector3::Angle(top.direction, Vector3::forward), 30.0f, 1e-3f);
  Ray turned = ViewportPointToRay({0, 0, 0}, Quaternion::Euler(0, 90, 0), 60, 1.5f, {0.5f, 0.5f});
  EXPECT_NEAR(turned.direction.x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
