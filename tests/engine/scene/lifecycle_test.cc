/*
 * Checks which callbacks a component receives, and in what order, as objects are made, activated,
 * disabled, moved and destroyed around frame steps. Recorder components write a line per callback
 * into a shared journal, and a hook on a recorder can act from inside a callback, which is how the
 * tests create, destroy or throw in the middle of a pass. World::Step() drives each frame under
 * the virtual clock, so the time per frame is fixed and journals can be compared exactly. Failures
 * inside callbacks are checked through the captured log.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>

#include "engine/base/log.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/recorder.h"

namespace engine {
namespace {

using tabla::testing::Journal;
using tabla::testing::Recorder;
using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 public:

  // Awake and OnEnable run inside AddComponent, before the caller gets the recorder back. A hook
  // set on the result therefore sees Start and later callbacks only, and record_updates silences
  // just the per-frame ones.
  Recorder* Make(const std::string& label, bool record_updates = true) {
    auto* r = GameObject::Create(label)->AddComponent<Recorder>(&journal, label);
    r->record_updates = record_updates;
    return r;
  }

  // Ends the old world before building the next, because a plain assignment would construct the
  // new one while the old still lived. The journal is cleared last, so that it also drops what the
  // old world's end wrote.
  void Reset() {
    world_holder.reset();
    world_holder = std::make_unique<World>(WorldOptions{.virtual_clock = true, .target_frame_rate = 50});
    journal.lines.clear();
  }

  Journal journal;  // outlives the world, whose components write to it
  std::unique_ptr<World> world_holder =
      std::make_unique<World>(WorldOptions{.virtual_clock = true, .target_frame_rate = 50});
  // Refers to a destroyed world once Reset() has run, so tests that call Reset() use
  // World::Require() instead.
  World& world = *world_holder;  // the first world; the table test makes fresh ones
  tabla::testing::LogCapture log;
};

TEST_F(LifecycleTest, OrderForObjectsMadeBeforeAndDuringFrames) {
  struct Case {
    const char* name;
    std::function<void(LifecycleTest&)> setup;
    int frames;
    Lines expected;
  };
  const Case cases[] = {
      {"before the first frame",
       [](LifecycleTest& t) { t.Make("a"); },
       2,
       {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.FixedUpdate",
        "a.Update", "a.LateUpdate"}},
      {"inside another's Update: Start and Update from the next frame",
       [](LifecycleTest& t) {
         auto* a = t.Make("a");
         // The flag makes b only once, although the hook runs again in the second frame. b wakes
         // and is enabled on the spot, but gets not even LateUpdate in that frame, since its Start
         // has yet to run.
         a->hook = [&t, made = false](Recorder&, const std::string& what) mutable {
           if (what == "Update" && !made) {
             made = true;
             t.Make("b");
           }
         };
       },
       2,
       {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable",
        "a.LateUpdate", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
        "b.LateUpdate"}},
      {"inside another's Awake: it is enabled first, so it starts first",
       [](LifecycleTest& t) {
         World::Require().frame_time().fixed_delta_time = 1;  // keep fixed updates out of the journal
         auto* go = GameObject::Create("a");
         // Built by hand so that the hook is in place before AddComponent runs Awake; the object
         // then takes ownership.
         auto* a = new Recorder(&t.journal, "a");
         // b goes through Awake and OnEnable while a is still in Awake. Start follows the order of
         // enabling, so b comes first, while Update follows the order of creation, so a does.
         a->hook = [&t](Recorder&, const std::string& what) {
           if (what == "Awake") t.Make("b");
         };
         go->AddComponent(std::unique_ptr<Component>(a));
       },
       1,
       {"a.Awake", "b.Awake", "b.OnEnable", "a.OnEnable", "b.Start", "a.Start", "a.Update", "b.Update",
        "a.LateUpdate", "b.LateUpdate"}},
  };
  for (const auto& c : cases) {
    Reset();
    c.setup(*this);
    for (int i = 0; i < c.frames; ++i) World::Require().Step();
    EXPECT_EQ(journal.lines, c.expected) << c.name;
  }
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrameAndHandlesGoDead) {
  auto* a = Make("a", false);
  auto* child = GameObject::Create("child");
  child->AddComponent<Recorder>(&journal, "child")->record_updates = false;
  child->transform()->SetParent(a->transform());
  Handle<GameObject> parent_handle(a->gameObject());
  Handle<GameObject> child_handle(child);
  // Gets Awake, OnEnable and Start out of the way, so that the journal holds only what the
  // destruction causes.
  world.Step();
  journal.lines.clear();

  Destroy(a->gameObject());
  EXPECT_TRUE(parent_handle) << "destroy is deferred";
  EXPECT_TRUE(journal.lines.empty());
  world.Step();
  // The whole tree is disabled before any part of it is destroyed, the parent ahead of the child
  // in both rounds.
  EXPECT_EQ(journal.lines, (Lines{"a.OnDisable", "child.OnDisable", "a.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(parent_handle);
  EXPECT_FALSE(child_handle);
  EXPECT_EQ(world.object_count(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndDeactivationDisables) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>(&journal, "a")->record_updates = false;
  world.Step();
  EXPECT_TRUE(journal.lines.empty());
  go->SetActive(true);
  world.Step();
  // Both switches take effect at once, without a step. Awake and Start happen once in a
  // component's life, so only OnDisable and OnEnable are added.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(journal.lines, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable"}));

  journal.lines.clear();
  Destroy(go);
  // Deactivating an object already marked for destruction must not lead to a second OnDisable when
  // the destruction is carried out.
  go->SetActive(false);
  world.Step();
  EXPECT_EQ(journal.lines, (Lines{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  auto* a = Make("a", true);
  a->hook = [](Recorder&, const std::string& what) {
    if (what == "Update") throw std::runtime_error("boom");
  };
  Make("b", true);
  world.Step();
  // b comes after a in the same Update pass, so its line shows that the throw did not cut the pass
  // short.
  EXPECT_EQ(journal.With("b.Update"), Lines{"b.Update"});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Exception);
  EXPECT_EQ(log[0].message, "boom");
  // The trace is made of the component's type, the callback and the object's name.
  EXPECT_EQ(log[0].stack_trace, "Recorder.Update on 'a'");
}

// A Lua error raised outside any protected call unwinds as a foreign exception, for which
// std::current_exception() is empty: the guard logs it and the frame goes on.
TEST_F(LifecycleTest, AForeignExceptionFromACallbackIsLoggedAndTheFrameGoesOn) {
  std::unique_ptr<lua_State, void (*)(lua_State*)> lua(luaL_newstate(), lua_close);
  auto* a = Make("a", true);
  // The Lua state is a local and closes before the fixture's world ends. Callbacks sent during the
  // world's end still reach this hook, so it must return before touching L for anything but
  // Update.
  a->hook = [L = lua.get()](Recorder&, const std::string& what) {
    if (what != "Update") return;
    lua_pushstring(L, "not enough memory");
    lua_error(L);
  };
  Make("b", true);
  world.Step();
  EXPECT_EQ(journal.With("b.Update"), Lines{"b.Update"});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Exception);
  EXPECT_NE(log[0].message.find("foreign exception"), std::string::npos) << log[0].message;
  EXPECT_EQ(log[0].stack_trace, "Recorder.Update on 'a'");
}

TEST_F(LifecycleTest, PostedTasksThatThrowAreLoggedAndTheOthersRunOnce) {
  std::vector<int> ran;
  world.Post([&ran] { ran.push_back(1); });
  world.Post([] { throw std::runtime_error("task failed"); });
  // An int carries no message, so it is logged as an unknown exception.
  world.Post([] { throw 42; });
  world.Post([&ran] { ran.push_back(4); });
  world.Step();
  // The second step shows that tasks leave the queue even when they throw: nothing runs or is
  // logged twice.
  world.Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, "task failed");
  EXPECT_EQ(log[1].message, "unknown exception");
  EXPECT_EQ(log[1].stack_trace, "in a posted task");
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryComponent) {
  Make("a", false);
  world.Step();
  journal.lines.clear();
  world.SetApplicationPaused(true);
  // Repeating the current state sends no notice; only the two changes appear in the journal.
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  // Shutdown sends Quit first, then disables and destroys the components.
  world.Shutdown();
  EXPECT_EQ(journal.lines, (Lines{"a.Pause:true", "a.Pause:false", "a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, FindByNameAndPathSeesActiveObjectsOnly) {
  auto* root = GameObject::Create("UIRoot");
  auto* panel = GameObject::Create("Panel");
  panel->transform()->SetParent(root->transform());
  auto* label = GameObject::Create("Label");
  label->transform()->SetParent(panel->transform());
  EXPECT_EQ(GameObject::Find("Label"), label);
  // A path without a leading slash may start at any depth. With one, its first name must be a
  // root, so "/Panel/Label" finds nothing.
  EXPECT_EQ(GameObject::Find("Panel/Label"), label);
  EXPECT_EQ(GameObject::Find("/UIRoot/Panel/Label"), label);
  EXPECT_EQ(GameObject::Find("/Panel/Label"), nullptr);
  EXPECT_EQ(root->transform()->Find("Panel/Label"), label->transform());
  EXPECT_EQ(label->transform()->Path(), "UIRoot/Panel/Label");
  // Hides the label through its parent: its own active flag stays set, but it no longer counts as
  // active in the hierarchy.
  panel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Label"), nullptr);
  EXPECT_EQ(root->transform()->Find("Panel/Label"), label->transform()) << "transform search sees inactive";
  EXPECT_FALSE(label->activeInHierarchy());
  EXPECT_TRUE(label->activeSelf());
}

TEST_F(LifecycleTest, ComponentSearchInChildrenAndParents) {
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child");
  child->transform()->SetParent(root->transform());
  auto* r = child->AddComponent<Recorder>();
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  // The search begins at the object itself, so it returns the child's own transform and not the
  // root's. The flag is needed because the child is inactive by now.
  EXPECT_EQ(child->GetComponentInParent<Transform>(true), child->transform());
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, ReparentingUnderOwnDescendantIsRefused) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  b->transform()->SetParent(a->transform());
  // This would close a loop, as b already sits under a. The call leaves a as a root and logs one
  // error.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Error);
}

// A component that destroys itself or its object in Awake or OnEnable, while its object becomes
// active: the next component still gets its callbacks, and nothing touches the one that went.
TEST_F(LifecycleTest, AComponentThatDestroysItselfOrItsObjectWhileActivatingSkipsNobody) {
  struct Case {
    const char* when;
    // True destroys the object with both components, false only the component that is in the
    // callback.
    bool whole_object;
    Lines expected;
  };
  // A component destroyed in Awake was never enabled, so it gets OnDestroy without OnDisable. When
  // the whole object goes, b has not been woken yet and stays silent.
  const Case cases[] = {
      {"Awake", false, {"a.Awake", "a.OnDestroy", "b.Awake", "b.OnEnable"}},
      {"OnEnable", false, {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"}},
      {"Awake", true, {"a.Awake", "a.OnDestroy"}},
      {"OnEnable", true, {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}},
  };
  for (const Case& c : cases) {
    Reset();
    auto* go = GameObject::Create("o");
    // Keeps both components asleep until the hook is set; SetActive(true) then wakes them in one
    // pass, during which the hook destroys.
    go->SetActive(false);
    auto* a = go->AddComponent<Recorder>(&journal, "a");
    a->hook = [&c](Recorder& self, const std::string& what) {
      if (what != c.when) return;
      if (c.whole_object) {
        DestroyImmediate(self.gameObject());
      } else {
        DestroyImmediate(&self);
      }
    };
    go->AddComponent<Recorder>(&journal, "b")->record_updates = false;
    go->SetActive(true);
    EXPECT_EQ(journal.lines, c.expected) << c.when << (c.whole_object ? ", the object" : ", itself");
    // A frame must still run after the destruction, with nothing left in the callback lists that
    // points to the removed component.
    World::Require().Step();
  }
}

// The callback lists keep creation order while components stop and start running, and a component
// destroyed during a pass is not called.
TEST_F(LifecycleTest, UpdatesKeepCreationOrderWhileComponentsComeAndGo) {
  // Two frames of 0.02 s stay far below a fixed step of 1 s, so no FixedUpdate enters the journal.
  world.frame_time().fixed_delta_time = 1;
  auto* a = Make("a");
  auto* b = Make("b");
  auto* c = Make("c");
  world.Step();
  // Leaves and rejoins the callback lists; a must get its old place ahead of b back and not move
  // to the end.
  a->set_enabled(false);
  a->set_enabled(true);
  // c comes after b in the pass under way, so it has to be skipped in this very Update and in the
  // LateUpdate that follows.
  b->hook = [c](Recorder&, const std::string& what) {
    if (what == "Update") DestroyImmediate(c->gameObject());
  };
  journal.lines.clear();
  world.Step();
  EXPECT_EQ(journal.With("a.Update"), Lines{"a.Update"});
  EXPECT_EQ(journal.lines, (Lines{"a.Update", "b.Update", "c.OnDisable", "c.OnDestroy", "a.LateUpdate",
                                  "b.LateUpdate"}));
  auto* d = GameObject::Create("d");
  EXPECT_EQ(world.roots(), (std::vector<GameObject*>{a->gameObject(), b->gameObject(), d}));
}

TEST_F(LifecycleTest, FixedUpdatesCatchUpWithGameTime) {
  auto* a = Make("a");
  world.frame_time().target_frame_rate = 10;  // 0.1 s frames, 0.02 s fixed steps
  // Three frames of 0.1 s make 0.3 s, which is 15 steps of 0.02 s with nothing left over for the
  // next part.
  for (int i = 0; i < 3; ++i) world.Step();
  EXPECT_EQ(journal.With("a.FixedUpdate").size(), 15u);
  journal.lines.clear();
  world.frame_time().time_scale = 0.5;
  world.Step();
  EXPECT_EQ(journal.With("a.FixedUpdate").size(), 2u) << "0.05 s of game time holds two and a half steps";
  (void)a;
}

}  // namespace
}  // namespace engine
