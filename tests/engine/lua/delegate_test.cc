/*
 * Exercises the delegate type without a Lua state: call order, removal, copying, results and
 * throwing listeners. The named listeners append a line to the vector behind journal, which the
 * fixture points at its own calls before a test and sets back to null afterwards, so they must run
 * inside a DelegateTest. The tests invoke a delegate and compare calls with the expected lines,
 * clearing it between rounds where just the new lines matter.
 */
#include "engine/base/delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

using engine::Delegate;

std::vector<std::string>* journal = nullptr;
void First(int value) {
  journal->push_back("first " + std::to_string(value));
}
void Second(int value) {
  journal->push_back("second " + std::to_string(value));
}

struct Recorder {
  std::string name;
  void Hear(int value) { journal->push_back(name + " " + std::to_string(value)); }
};

class DelegateTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &calls; }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> calls;
};

TEST_F(DelegateTest, InvokesInSubscriptionOrderAndRemovesLastOccurrenceOneAtATime) {
  Delegate<void(int)> event;
  Recorder recorder{"recorder"};
  event += &First;
  event.Add(&recorder, &Recorder::Hear);
  event += &Second;
  event += &First;
  event(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "recorder 1", "second 1", "first 1"}));

  calls.clear();
  // The list is First, recorder, Second, First. The trailing First goes, so the one at the front
  // still runs before the others.
  EXPECT_TRUE(event.Remove(&First));
  event(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "recorder 2", "second 2"}));

  calls.clear();
  EXPECT_TRUE(event.Remove(&recorder, &Recorder::Hear));
  EXPECT_TRUE(event.Remove(&First));
  EXPECT_FALSE(event.Remove(&First));
  Recorder other{"other"};
  // A bound method is matched by its object as well: other has the same method but was never
  // added.
  EXPECT_FALSE(event.Remove(&other, &Recorder::Hear));
  event(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"second 3"}));
  EXPECT_EQ(event.size(), 1u);
  event.Clear();
  EXPECT_TRUE(event.empty());
  event(4);
  // Still the single line from event(3), since invoking an empty delegate calls nothing.
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DelegateTest, InvokesOverTheListAsItWasWhenTheCallStarted) {
  Delegate<void(int)> event;
  // The lambda captures adder by reference, so by the time it runs the variable is set and it can
  // remove itself.
  Delegate<void(int)>::ListenerPtr adder = Delegate<void(int)>::BindCallable([&](int value) {
    calls.push_back("adder " + std::to_string(value));
    event += &Second;
    event.Remove(adder);
  });
  event += adder;
  event += &First;
  // The change made during this call does not affect it: First still runs and Second does not. The
  // next call sees the new list, First then Second.
  event(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder 1", "first 1"}));
  calls.clear();
  event(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2"}));
}

TEST_F(DelegateTest, CopiesAreIndependentValues) {
  Delegate<void(int)> a = &First;
  Delegate<void(int)> b = a;
  b += &Second;
  Delegate<void(int)> both = a + b;
  a(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  EXPECT_EQ(both.size(), 3u);
  // both holds First, First, Second, and taking away b, which is First and Second, leaves one
  // First.
  EXPECT_EQ((both - b).size(), 1u);
  // The second subtraction finds no Second left and changes nothing.
  EXPECT_EQ((both - Delegate<void(int)>(&Second) - Delegate<void(int)>(&Second)).size(), 2u);
}

TEST_F(DelegateTest, ReturnsTheLastListenersResult) {
  Delegate<int(int)> twice;
  // An empty delegate with a return type gives a zero value.
  EXPECT_EQ(twice.Invoke(5), 0);
  twice += Delegate<int(int)>::BindCallable([](int v) { return v + 1; });
  twice += Delegate<int(int)>::BindCallable([](int v) { return v * 2; });
  // Both listeners receive the original 5. The first result, 6, is dropped and 5 * 2 = 10 is
  // returned; chaining them would give 12.
  EXPECT_EQ(twice.Invoke(5), 10);
}

TEST_F(DelegateTest, AListenerExceptionEndsTheCall) {
  Delegate<void(int)> event;
  event += Delegate<void(int)>::BindCallable([](int) { throw std::runtime_error("listener failed"); });
  event += &First;
  EXPECT_THROW(event(1), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

// At a delivery point a throwing listener is logged, and the others are called once each, in order.
TEST_F(DelegateTest, InvokeLoggedReportsAThrowingListenerAndCallsTheRest) {
  tabla::testing::LogCapture log;
  Delegate<void(int)> event;
  event += &First;
  event += Delegate<void(int)>::BindCallable([](int) { throw std::runtime_error("listener failed"); });
  // An int carries no message text, so the log entry falls back to "unknown exception".
  event += Delegate<void(int)>::BindCallable([](int) { throw 7; });
  event += &Second;
  event.InvokeLogged("OnNotify", 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second 3"}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, "listener failed");
  // The name passed to InvokeLogged is what the entry carries as its stack trace.
  EXPECT_EQ(log[0].stack_trace, "OnNotify");
  EXPECT_EQ(log[1].message, "unknown exception");
}

}  // namespace
