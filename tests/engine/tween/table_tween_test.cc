/*
 * Drives TableTween, which builds tweens from string-keyed argument tables, by stepping a World on
 * a virtual clock at 0.25 s a frame. The fixture registers Listener's handlers by name, so the
 * messages named in a table reach the component on the tweened object and are recorded there.
 * After a number of whole frames the tests compare the transform with a position or angle worked
 * out from the elapsed time.
 */
#include "engine/tween/table_tween.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/math_expect.h"

namespace engine::tween {
namespace {

using tabla::testing::ExpectNear;

// Records the messages the helper sends, with their object argument.
class Listener final : public Component {
 public:
  ENGINE_OBJECT_TYPE("TableTweenTestListener")
  void OnStart(Object* o) { heard.push_back("start " + (o ? o->name() : "-")); }
  void OnUpdate(Object*) { ++updates; }
  void OnComplete(Object* o) { heard.push_back("complete " + (o ? o->name() : "-")); }
  std::vector<std::string> heard;
  int updates = 0;
};

class TableTweenTest : public ::testing::Test {
 protected:
  // The names registered here are the strings the tables pass as onstart, onupdate and oncomplete.
  // Its one step runs before a test creates objects.
  TableTweenTest() {
    TypeRegistry::AddComponent<Listener>()
        .Message("OnStart", &Listener::OnStart)
        .Message("OnUpdate", &Listener::OnUpdate)
        .Message("OnComplete", &Listener::OnComplete);
    world.Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  tabla::testing::LogCapture log;
  World world{WorldOptions{.virtual_clock = true, .target_frame_rate = 4}};  // 0.25 s frames
};

TEST_F(TableTweenTest, MoveAlongAPathWithMessagesToTheTarget) {
  GameObject* mover = GameObject::Create("Mover");
  auto* listener = mover->AddComponent<Listener>();
  mover->transform()->set_position({0, 0, 0});
  TweenTable args;
  // Only onstart names a target. The listener on mover still hears onupdate and oncomplete, so the
  // tweened object is the default receiver.
  args.Set("path", std::vector<Vector3>{{3, 0, 0}, {3, 1, 0}})  // legs of 3 and 1
      .Set("time", 1.0)
      .Set("delay", 0.5)
      .Set("easeType", std::string("linear"))
      .Set("islocal", false)
      .Set("onstart", std::string("OnStart"))
      .Set("onstarttarget", Handle<Object>(mover))
      .Set("onstartparams", Handle<Object>(mover))
      .Set("onupdate", std::string("OnUpdate"))
      .Set("oncomplete", std::string("OnComplete"))
      .Set("oncompleteparams", Handle<Object>(mover));
  TableTween::MoveTo(mover, args);
  Frames(1);  // within the delay
  EXPECT_TRUE(listener->heard.empty());
  Frames(1);  // the delay is over: the start
  EXPECT_EQ(listener->heard, std::vector<std::string>{"start Mover"});
  Frames(2);  // half of the way: 2 of 4 along
  ExpectNear(mover->transform()->position(), {2, 0, 0});
  Frames(2);
  EXPECT_EQ(mover->transform()->position(), Vector3(3, 1, 0));
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"start Mover", "complete Mover"}));
  // Of the six frames run, one lies inside the delay; the other five each send an update, the
  // starting and the finishing frame included.
  EXPECT_EQ(listener->updates, 5);
  EXPECT_EQ(mover->GetComponent<TableTween>(), nullptr);  // removed when done
}

TEST_F(TableTweenTest, RotateAddAndStop) {
  GameObject* spinner = GameObject::Create("Spinner");
  TweenTable args;
  args.Set("amount", Vector3(0, 0, 90)).Set("time", 1.0).Set("islocal", true);
  TableTween::RotateAdd(spinner, args);
  Frames(2);
  // Two frames are 0.5 s of 1 s, so half of the 90 degrees is done.
  EXPECT_LT(Quaternion::Angle(spinner->transform()->localRotation(), Quaternion::Euler(0, 0, 45)), 0.01f);
  TableTween::Stop(spinner);
  Frames(4);
  EXPECT_LT(Quaternion::Angle(spinner->transform()->localRotation(), Quaternion::Euler(0, 0, 45)), 0.01f);
  EXPECT_EQ(spinner->GetComponent<TableTween>(), nullptr);
}

TEST_F(TableTweenTest, EaseNames) {
  // An unknown name yields Linear, as the valid name linear does, so the flag alone tells them
  // apart. The lookup is case-sensitive and wants the full name: easeinquad and easeIn both fail.
  struct Case {
    const char* name;
    Ease ease;
    bool known;
  } cases[] = {{"linear", Ease::Linear, true},           {"easeInQuad", Ease::InQuad, true},
               {"easeOutBounce", Ease::OutBounce, true}, {"easeInOutElastic", Ease::InOutElastic, true},
               {"easeInOutSine", Ease::InOutSine, true}, {"spring", Ease::Linear, false},
               {"easeinquad", Ease::Linear, false},      {"easeIn", Ease::Linear, false}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a lookup that leaves it unwritten fails the
    // test.
    bool known = !c.known;
    EXPECT_EQ(TableTween::EaseByName(c.name, &known), c.ease) << c.name;
    EXPECT_EQ(known, c.known) << c.name;
  }
  GameObject* mover = GameObject::Create("Mover");
  TweenTable args;
  args.Set("path", std::vector<Vector3>{{4, 0, 0}}).Set("time", 1.0).Set("easeType", std::string("punchy"));
  TableTween::MoveTo(mover, args);
  // ASSERT stops here if the log is empty, before log[0] is read. The count of 1 also shows that
  // the direct lookups above logged nothing.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, "TableTween: unknown easeType \"punchy\", linear used");
  Frames(2);
  ExpectNear(mover->transform()->position(), {2, 0, 0});
}

}  // namespace
}  // namespace engine::tween
