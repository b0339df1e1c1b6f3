#include "engine/animation/animation.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/math_expect.h"

namespace engine {
namespace {

using tabla::testing::ExpectNear;

// Icon's y rises from 0 to 40 over the clip (linear), the root's scale x from 1 to 2, and the
// root turns to 270 degrees about z.
constexpr const char* kClip = R"({"$type": "AnimationClip", "length": 1, "wrapMode": 1, "curves": [
  {"path": "Icon", "property": "localPosition.y",
   "curve": [{"time": 0, "value": 0, "outTangent": 40}, {"time": 1, "value": 40, "inTangent": 40}]},
  {"property": "localScale.x",
   "curve": [{"time": 0, "value": 1, "outTangent": 1}, {"time": 1, "value": 2, "inTangent": 1}]},
  {"property": "localEulerAngles.z", "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 270}]},
  {"path": "Missing", "property": "localPosition.x", "curve": [{"time": 0, "value": 5}]},
  {"property": "nothing.x", "curve": [{"time": 0, "value": 5}]}]})";

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    RegisterAnimationTypes();
    std::string error;
    clip = std::dynamic_pointer_cast<AnimationClip>(Resources::ParseDataAsset(kClip, "Show.asset", &error));
    EXPECT_TRUE(clip) << error;
    root = GameObject::Create("Panel");
    icon = GameObject::Create("Icon")->transform();
    icon->SetParent(root->transform());
    icon->set_localPosition({7, 0, 0});
    anim = root->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clip, "Show");
    world.Step();  // starts the component; the first frame has no delta
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  tabla::testing::LogCapture log;
  World world{WorldOptions{.virtual_clock = true, .target_frame_rate = 4}};  // 0.25 s frames
  std::shared_ptr<AnimationClip> clip;
  GameObject* root = nullptr;
  Transform* icon = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, AClipPlaysInScaledTimeAndStopsAtItsEnd) {
  ASSERT_TRUE(anim->Play("Show"));
  AnimationClipState* state = anim->GetState("Show");
  EXPECT_EQ(state->wrapMode, WrapMode::Once);
  EXPECT_FLOAT_EQ(state->length(), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(state->time, 0.5f);
  EXPECT_FLOAT_EQ(state->normalizedTime(), 0.5f);
  ExpectNear(icon->localPosition(), {7, 20, 0});  // x is not animated
  EXPECT_NEAR(root->transform()->localScale().x, 1.5f, 1e-5);
  Time::setTimeScale(0);
  Frames(3);
  EXPECT_FLOAT_EQ(state->time, 0.5f);
  Time::setTimeScale(1);
  Frames(2);
  ExpectNear(icon->localPosition(), {7, 40, 0});
  EXPECT_LT(Quaternion::Angle(root->transform()->localRotation(), Quaternion::Euler(0, 0, 270)), 0.01f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(state->enabled);
  EXPECT_EQ(state->time, 0);
  EXPECT_TRUE(log.empty());  // the curves with a missing child or property are skipped quietly
}

TEST_F(AnimationTest, WrapModesAndBackwardPlay) {
  struct Case {
    WrapMode mode;
    float speed, start;
    int frames;
    float want_y;
    bool playing;
  } cases[] = {{WrapMode::Loop, 1, 0, 5, 10, true},          // 1.25 s: a quarter into the second run
               {WrapMode::PingPong, 1, 0, 5, 30, true},      // 0.75 s back from the end
               {WrapMode::ClampForever, 1, 0, 6, 40, true},  // holds the end
               {WrapMode::Once, -1, 1, 2, 20, true},         // backwards from the end, halfway
               {WrapMode::Once, -1, 1, 5, 0, false}};        // and at the start it stops
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.frames);
    anim->Stop();
    AnimationClipState* s = anim->GetState("Show");
    s->wrapMode = c.mode;
    s->speed = c.speed;
    s->time = c.start;
    anim->Play("Show");
    Frames(c.frames);
    EXPECT_NEAR(icon->localPosition().y, c.want_y, 1e-4);
    EXPECT_EQ(anim->IsPlaying("Show"), c.playing);
  }
}

TEST_F(AnimationTest, SampleAppliesStatesMovedByHand) {
  anim->Play("Show");
  Time::setTimeScale(0);
  AnimationClipState* s = (*anim)["Show"];
  s->set_normalizedTime(0.25f);
  anim->Sample();
  EXPECT_NEAR(icon->localPosition().y, 10, 1e-4);
  Frames(2);
  EXPECT_FLOAT_EQ(s->time, 0.25f);
  Time::setTimeScale(1);
  EXPECT_EQ(anim->GetClip("Show"), clip);
  EXPECT_EQ(anim->GetClip("Hide"), nullptr);
  EXPECT_FALSE(anim->Play("Hide"));
  anim->AddClip(nullptr, "Hide");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "Animation.AddClip: no clip for \"Hide\"");
  EXPECT_EQ(anim->GetClipCount(), 1);
}

TEST_F(AnimationTest, TheDefaultClipPlaysAutomatically) {
  GameObject* other = GameObject::Create("Other");
  auto* a = other->AddComponent<Animation>();
  a->clip = clip;
  a->Play();  // before Awake has added it: nothing to play yet
  EXPECT_FALSE(a->isPlaying());
  GameObject* later = GameObject::Create("Later");
  later->SetActive(false);
  auto* b = later->AddComponent<Animation>();
  b->clip = clip;
  later->SetActive(true);  // awakes: the clip is added under its name
  Frames(1);               // starts: playAutomatically
  EXPECT_TRUE(b->IsPlaying(clip->name()));
}

}  // namespace
}  // namespace engine
