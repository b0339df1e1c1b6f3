/*
 * Runs coroutines on a host component and checks when each one resumes, what ends it and where its
 * errors go. Starting a routine runs it at once up to its first wait; after that World::Step()
 * resumes it when its wait is over. The tests collect lines marked with the frame number, so a
 * trace shows both order and timing. Stopping, deactivating or destroying the host ends its
 * routines, while a child's error travels to the routine that awaits it and reaches the log only
 * if nobody catches it.
 */
#include "engine/scene/routine.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "support/recorder.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class Host : public Component {
 public:
  ENGINE_OBJECT_TYPE("Host")
};

// Runs at 10 frames per second under the virtual clock, so each step adds 0.1 s. The world is
// declared after the lines and the log, so it is destroyed before them.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { host = GameObject::Create("host")->AddComponent<Host>(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  // Before the first step the frame count is 0, so a mark made on starting reads like "begin@0".
  std::string Mark(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

  Lines lines;
  tabla::testing::LogCapture log;
  World world{WorldOptions{.virtual_clock = true, .target_frame_rate = 10}};
  Host* host = nullptr;
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
  // A coroutine lambda reads its captures from the lambda object, not from its own frame. It is
  // therefore kept in a local that lives for as long as the routine can resume, and never called
  // as a temporary.
  auto routine = [this]() -> Routine {
    lines.push_back(Mark("begin"));
    co_await NextFrame();
    lines.push_back(Mark("after frame"));
  };
  host->StartCoroutine(routine());
  EXPECT_EQ(lines, Lines{"begin@0"});
  Frames(2);
  EXPECT_EQ(lines, (Lines{"begin@0", "after frame@1"}));
}

TEST_F(RoutineTest, WaitsFollowFramesAndScaledOrRealTime) {
  struct Case {
    const char* name;
    double time_scale;
    std::function<Routine(Lines&)> body;
    int frames;
    Lines expected;
  };
  auto mark = [](Lines& out, const char* what) {
    out.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
  };
  const Case cases[] = {
      {"frame waits in a row",
       1,
       [mark](Lines& out) -> Routine {
         co_await NextFrame();
         mark(out, "a");
         co_await NextFrame();
         mark(out, "b");
       },
       3,
       {"a@1", "b@2"}},
      {"0.3 s at 10 fps",
       1,
       [mark](Lines& out) -> Routine {
         // Frames of 0.1 s reach 0.3 s in the third.
         co_await WaitForSeconds(0.3);
         mark(out, "done");
       },
       5,
       {"done@3"}},
      {"scaled wait under time scale 0.5",
       0.5,
       [mark](Lines& out) -> Routine {
         // Each frame adds only 0.05 s of game time, so 0.3 s takes six.
         co_await WaitForSeconds(0.3);
         mark(out, "done");
       },
       8,
       {"done@6"}},
      {"real-time wait ignores the time scale",
       0.5,
       [mark](Lines& out) -> Routine {
         // Real time still moves 0.1 s per frame, so this one needs three.
         co_await WaitForSecondsRealtime(0.3);
         mark(out, "done");
       },
       8,
       {"done@3"}},
      {"a zero wait still waits one frame",
       1,
       [mark](Lines& out) -> Routine {
         co_await WaitForSeconds(0);
         mark(out, "done");
       },
       2,
       {"done@1"}},
      {"end of frame resumes in the same frame",
       1,
       [mark](Lines& out) -> Routine {
         co_await WaitForEndOfFrame();
         mark(out, "end");
         // This wait begins at the end of frame 1 and must not be met by that same end, so it
         // resumes in frame 2.
         co_await WaitForEndOfFrame();
         mark(out, "end2");
       },
       2,
       {"end@1", "end2@2"}},
  };
  for (const auto& c : cases) {
    // The routine keeps a reference to this vector, so each case runs enough frames for its
    // routine to finish before the vector goes away.
    Lines out;
    world.frame_time().time_scale = c.time_scale;
    host->StartCoroutine(c.body(out));
    // Starting a routine advances no frame, so this is also the frame in which it began.
    int start = Time::frameCount();
    Frames(c.frames);
    // Express frames relative to the case's start.
    Lines relative;
    for (auto& l : out) {
      auto at = l.find('@');
      // Keeps the label with its '@' and shifts the number: in a case that starts at frame 3,
      // "done@6" becomes "done@3".
      relative.push_back(l.substr(0, at + 1) + std::to_string(std::stoi(l.substr(at + 1)) - start));
    }
    EXPECT_EQ(relative, c.expected) << c.name;
  }
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  int counter = 0;
  int checks = 0;
  auto routine = [&]() -> Routine {
    // The condition is tested at once on starting, with the counter at 0, then in each frame until
    // it holds. The third step tests nothing, as the routine is over.
    co_await WaitUntil([&] {
      ++checks;
      return counter >= 2;
    });
    lines.push_back(Mark("ok"));
  };
  host->StartCoroutine(routine());
  for (int i = 0; i < 3; ++i) {
    ++counter;
    world.Step();
  }
  EXPECT_EQ(lines, Lines{"ok@2"});
  EXPECT_EQ(checks, 3) << "at start, then frames 1 and 2";
}

TEST_F(RoutineTest, ChildRoutinesAreAwaitedAndPassTheirErrorsUp) {
  auto child = [this](bool fail) -> Routine {
    lines.push_back(Mark("child begin"));
    co_await NextFrame();
    if (fail) throw std::runtime_error("child failed");
    lines.push_back(Mark("child end"));
  };
  auto parent = [&](bool fail) -> Routine {
    try {
      // The child starts within the same frame. When it throws, the error comes out of this
      // co_await, where the parent can catch it like any other.
      co_await child(fail);
      lines.push_back(Mark("parent resumed"));
    } catch (const std::exception& e) {
      lines.push_back(Mark(std::string("caught ") + e.what()));
    }
  };
  host->StartCoroutine(parent(false));
  Frames(2);
  EXPECT_EQ(lines, (Lines{"child begin@0", "child end@1", "parent resumed@1"}));
  lines.clear();
  host->StartCoroutine(parent(true));
  Frames(2);
  EXPECT_EQ(lines, (Lines{"child begin@2", "caught child failed@3"}));
  EXPECT_TRUE(log.empty()) << "a caught error is not logged";
}

TEST_F(RoutineTest, ChildThatEndsAtOnceDoesNotSuspendTheParent) {
  auto child = []() -> Routine { co_return; };
  auto parent = [&]() -> Routine {
    co_await child();
    lines.push_back(Mark("parent"));
  };
  host->StartCoroutine(parent());
  EXPECT_EQ(lines, Lines{"parent@0"});
  // No step has run: both routines finished inside StartCoroutine and left nothing behind.
  EXPECT_EQ(world.routines().running_count(), 0u);
}

TEST_F(RoutineTest, StopByHandleStopAllAndDeathWithTheHost) {
  // The name is taken by value so that it lives in the routine's frame; the caller's temporary is
  // gone by the first resume.
  auto forever = [this](std::string name) -> Routine {
    for (;;) {
      co_await NextFrame();
      lines.push_back(name);
    }
  };
  auto a = host->StartCoroutine(forever("a"));
  host->StartCoroutine(forever("b"));
  auto* other = GameObject::Create("other")->AddComponent<Host>();
  other->StartCoroutine(forever("c"));
  Frames(1);
  host->StopCoroutine(a);
  Frames(1);
  // Ends only the routines of this host, so c on the other object goes on.
  host->StopAllCoroutines();
  Frames(1);
  // Takes effect at the end of the next frame, so c adds one more line there and none in the frame
  // after.
  Destroy(other->gameObject());
  Frames(2);
  EXPECT_EQ(lines, (Lines{"a", "b", "c", "b", "c", "c", "c"}));
  EXPECT_EQ(world.routines().running_count(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndInactiveHostsRefuseToStart) {
  auto forever = [this]() -> Routine {
    for (;;) {
      co_await NextFrame();
      lines.push_back("tick");
    }
  };
  host->StartCoroutine(forever());
  // Stops the routine at once: not even the next frame resumes it.
  host->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(host->StartCoroutine(forever()));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Error);
}

TEST_F(RoutineTest, EscapingExceptionEndsTheRoutineAndIsLogged) {
  auto bad = [this]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("bad step");
  };
  auto good = [this]() -> Routine {
    co_await NextFrame();
    co_await NextFrame();
    lines.push_back("good");
  };
  // The name given here is what the log shows as the place of the error.
  host->StartCoroutine(bad(), "bad");
  // Waits one frame longer than the failing routine, so its line shows that later frames still
  // resume the others.
  host->StartCoroutine(good());
  Frames(3);
  EXPECT_EQ(lines, Lines{"good"});
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, LogType::Exception);
  EXPECT_EQ(log[0].message, "bad step");
  EXPECT_EQ(log[0].stack_trace, "in routine bad");
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  RoutineHandle self;
  auto routine = [&]() -> Routine {
    // The handle is assigned only when StartCoroutine returns. Waiting a frame first makes sure
    // that it is set when the routine uses it.
    co_await NextFrame();
    // A running body cannot be cut off in the middle, so the stop takes hold when it next
    // suspends.
    host->StopCoroutine(self);
    lines.push_back("runs on to its wait");
    co_await NextFrame();
    lines.push_back("never");
  };
  self = host->StartCoroutine(routine());
  Frames(3);
  EXPECT_EQ(lines, Lines{"runs on to its wait"});
  EXPECT_EQ(world.routines().running_count(), 0u);
}

TEST_F(RoutineTest, StoppingAParentLeavesTheChildItAwaits) {
  auto child = [this]() -> Routine {
    co_await NextFrame();
    co_await NextFrame();
    lines.push_back("child done");
  };
  auto parent = [&]() -> Routine {
    co_await child();
    lines.push_back("parent never resumes");
  };
  auto handle = host->StartCoroutine(parent());
  Frames(1);
  // The child is one frame short of its end here. It runs on by itself and finishes in the second
  // frame, with no parent left to resume.
  host->StopCoroutine(handle);
  Frames(2);
  EXPECT_EQ(lines, Lines{"child done"});
}

// Stops a routine when it is destroyed; a routine's parameters live (and die) with its frame.
struct StopOnDestroy {
  Host* host;
  RoutineHandle* target;
  StopOnDestroy(Host* h, RoutineHandle* t) : host(h), target(t) {}
  // Clears the source's target, so that the temporaries left over from passing the object into the
  // routine's frame stop nothing when they are destroyed.
  StopOnDestroy(StopOnDestroy&& other) noexcept : host(other.host), target(std::exchange(other.target, nullptr)) {}
  ~StopOnDestroy() {
    if (target) host->StopCoroutine(*target);
  }
};

// The body never uses the parameter; it is there for its destructor, which runs when the routine's
// frame is destroyed.
Routine ChildThatStopsItsParentWhenItGoes([[maybe_unused]] StopOnDestroy stopper) {
  co_await NextFrame();
}

TEST_F(RoutineTest, AChildWhoseEndStopsItsParentLeavesTheParentStopped) {
  RoutineHandle parent;
  bool resumed = false;
  auto routine = [&]() -> Routine {
    // The child ends in frame 1, just when the parent is due to resume, and its destruction stops
    // that parent. By then the handle is set, because the child's wait let StartCoroutine return.
    co_await ChildThatStopsItsParentWhenItGoes(StopOnDestroy(host, &parent));
    resumed = true;
  };
  parent = host->StartCoroutine(routine());
  Frames(3);
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
