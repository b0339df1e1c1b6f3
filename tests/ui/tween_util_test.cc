// TweenUtil's starters, run by the toolkit's tweeners frame by frame under the virtual clock.
#include "ui/tweens/tween_util.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/table_tween.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/ui_types.h"
#include "support/log_capture.h"
#include "support/math_expect.h"

namespace tabla {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::ExpectNear;

// Starts TweenUtil's tweens on plain objects and steps a world at 32 frames a second until they
// are part way or done. Run turns seconds into frames, and the tests then read the transform, the
// tweener components or the log. The log is declared before the world, so it also outlives it.
class TweenUtilTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the world already exists here. One frame
  // passes before any tween starts.
  TweenUtilTest() {
    engine::ui::RegisterUiToolkitTypes();
    world.Step();
  }
  // At 32 frames a second half a second is 16 steps and 1.25 seconds is 40. Adding 0.5 rounds to
  // the nearest frame, as the cast alone would cut off.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 32 + 0.5f); ++i) world.Step();
  }
  testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true, .target_frame_rate = 32}};
};

// Each row starts one tween on its own object and reads the value it ends on. The starters that
// take only x and y end with z at 0, which the rows with a z in the start value make visible.
TEST_F(TweenUtilTest, EndStates) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> start;
    std::function<Vector3(GameObject*)> read;
    Vector3 end;
  } cases[] = {
      {"ScaleTo",
       [](GameObject* g) { TweenUtil::ScaleTo(g, 2, 2, 1); },
       [](GameObject* g) { return g->transform()->localScale(); },
       {2, 2, 0}},
      {"ScaleToOne",
       [](GameObject* g) {
         g->transform()->set_localScale({3, 3, 3});
         TweenUtil::ScaleToOne(g, 1);
       },
       [](GameObject* g) { return g->transform()->localScale(); },
       {1, 1, 1}},
      {"ScaleWD",
       [](GameObject* g) { TweenUtil::ScaleWD(g, 0, 0, 4, 5, 0.5f, 0.25f); },
       [](GameObject* g) { return g->transform()->localScale(); },
       {4, 5, 0}},
      {"PositionWorldTo",
       [](GameObject* g) {
         // Starts at z 5 to show that the move takes z to 0 and does not keep it.
         g->transform()->set_position({1, 1, 5});
         TweenUtil::PositionWorldTo(g, 7, 8, 1);
       },
       [](GameObject* g) { return g->transform()->position(); },
       {7, 8, 0}},
      {"PositionWorldToObject",
       [](GameObject* g) {
         GameObject* to = GameObject::Create("To");
         // A move to another object takes over that object's z as well, here 9.
         to->transform()->set_position({3, 4, 9});
         TweenUtil::PositionWorldToObject(g, to, 1, 0);
       },
       [](GameObject* g) { return g->transform()->position(); },
       {3, 4, 9}},
      {"PositionLocalWD",
       [](GameObject* g) { TweenUtil::PositionLocalWD(g, 1, 2, 3, 4, 1, 0.5f); },
       [](GameObject* g) { return g->transform()->localPosition(); },
       {3, 4, 0}},
      {"RotationYToWD",
       [](GameObject* g) { TweenUtil::RotationYToWD(g, 90, 1, 0); },
       [](GameObject* g) { return g->transform()->localEulerAngles(); },
       {0, 90, 0}},
      {"RotationXWD",
       [](GameObject* g) { TweenUtil::RotationXWD(g, 10, 40, 1, 0); },
       [](GameObject* g) { return g->transform()->localEulerAngles(); },
       {40, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create(c.name);
    c.start(go);
    // Longer than the slowest row, which waits 0.5 seconds and then runs for 1.
    Run(2);
    ExpectNear(c.read(go), c.end, 1e-3f);
  }
}

// The end angle of -90 is used as 270, so the wheel turns forward through 135 at half time, where
// the short way round would be at -45.
TEST_F(TweenUtilTest, RotationsGoTheLongWayThroughEulerAngles) {
  GameObject* go = GameObject::Create("Wheel");
  TweenUtil::RotationZWD(go, 0, -90, 1, 0);
  Run(0.5f);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 135, 0.5);
  Run(0.5f);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 270, 1e-3);
}

// A second tween of the same kind reuses the component on the object. The first move is at about 5
// of 10 after half a second, and the restart begins there.
TEST_F(TweenUtilTest, OneTweenerPerKindAndZeroDurations) {
  GameObject* go = GameObject::Create("Mover");
  TweenUtil::PositionLocalTo(go, 10, 0, 1);
  Run(0.5f);
  TweenUtil::PositionLocalTo(go, 0, 0, 1);  // restarts from where the first got to
  EXPECT_EQ(go->GetComponents<engine::ui::TweenPosition>().size(), 1u);
  EXPECT_NEAR(go->GetComponent<engine::ui::TweenPosition>()->from.x, 5, 0.2);
  // With no duration the scale is set inside the call and the tweener is left disabled, so no
  // frame is needed before the check.
  TweenUtil::ScaleToZero(go, 0);
  EXPECT_EQ(go->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_FALSE(go->GetComponent<engine::ui::TweenScale>()->enabled());
  // The object has no widget to resize, so the call must log a message that names it.
  TweenUtil::BeginTweenWidth(go, 10, 20, 1, 0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.entries.back().message, "TweenUtil.BeginTweenWidth: Mover has no widget");
  TweenUtil::CleanAllTween(go);
  // Cleaning switches the tweeners off but leaves the components on the object.
  for (auto* t : go->GetComponents<engine::ui::UITweener>()) EXPECT_FALSE(t->enabled());
}

TEST_F(TweenUtilTest, HelperArgumentsPerFlagAndAPathCopied) {
  GameObject* go = GameObject::Create("Runner");
  // The path is static and may still hold points from an earlier test.
  TweenUtil::ClearITweenPathPoint();
  TweenUtil::AddITweenPathPoint(4, 0, 0);
  TweenUtil::AddITweenMove(go, 1, 0, false, "", false, false, false);
  TweenUtil::AddITweenPathPoint(4, 4, 0);  // after the call: not in the running move
  auto* move = go->GetComponent<engine::tween::TableTween>();
  ASSERT_NE(move, nullptr);
  std::vector<std::string> keys;
  for (const auto& [key, value] : move->args().values()) keys.push_back(key);
  // With the three flags off, only the move's own settings are passed on. The empty ease name is
  // replaced by "linear".
  EXPECT_EQ(keys, (std::vector<std::string>{"delay", "easeType", "islocal", "path", "time"}));
  EXPECT_EQ(move->args().Text("easeType"), "linear");
  TweenUtil::AddITweenRotateAdd(go, 1, 0, true, 0, 0, 90, "easeOutQuad", true, false, true);
  auto helpers = go->GetComponents<engine::tween::TableTween>();
  ASSERT_EQ(helpers.size(), 2u);
  keys.clear();
  for (const auto& [key, value] : helpers[1]->args().values()) keys.push_back(key);
  // Two of the last three flags are on, and each adds a callback name, its parameter and its
  // target. The flag that is off adds no key.
  EXPECT_EQ(keys, (std::vector<std::string>{"amount", "delay", "easeType", "islocal", "oncomplete",
                                            "oncompleteparams", "oncompletetarget", "onstart",
                                            "onstartparams", "onstarttarget", "time"}));
  TweenUtil::CleanAllTween(go);  // leaves the helper's tweens
  Run(1.25f);
  // The object stops at the first point, so the second one, added after the call, did not reach
  // the running move; CleanAllTween did not stop it either.
  ExpectNear(go->transform()->position(), {4, 0, 0}, 1e-3f);
  // This move starts with both points. It is stopped after a quarter of a second and must then
  // stay exactly where it is.
  TweenUtil::AddITweenMove(go, 1, 0, false, "", false, false, false);
  Run(0.25f);
  TweenUtil::iTweenStop(go);
  const Vector3 stopped = go->transform()->position();
  Run(1);
  EXPECT_EQ(go->transform()->position(), stopped);
  // Neither starting nor stopping a move empties the shared path.
  EXPECT_EQ(TweenUtil::path.size(), 2u);
}

}  // namespace
}  // namespace tabla
