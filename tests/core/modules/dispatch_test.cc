/*
 * Checks how a module passes an event to a delegate's listeners, once for each id registered under
 * the event's type. A test builds a Rig, registers ids, fires a type and compares the recorded
 * "id:arg" strings with the expected order. The parameterised tests change the registry from
 * inside a listener, then fire a second time without that listener's changes to see what the first
 * dispatch left behind. Warnings and exceptions are read from a log capture, which is created
 * before the module so that nothing logged is missed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/modules/tool_base_module.h"
#include "support/log_capture.h"

namespace tabla {
namespace {

// A module whose single callback calls back into the test with each id.
struct Rig {
  ToolBaseModule module;
  CorvanaDelegates::StringDelegate callback;
  std::vector<std::string> calls;
  // Runs after the call was recorded, so a reaction that throws or dispatches again still leaves
  // its own entry first. While it is empty, calls are only recorded.
  std::function<void(const std::string& id, const std::string& arg)> reaction;

  Rig() {
    // The listener captures this, so a Rig has to stay where it was built: a copy's listener would
    // still write into the first object.
    callback.Add(
        CorvanaDelegates::StringDelegate::BindCallable([this](const std::string& id, const std::string& arg) {
          calls.push_back(id + ":" + arg);
          if (reaction) reaction(id, arg);
        }));
  }
  void Fire(const std::string& type, const std::string& arg) { module.Execute(callback, type, arg); }
};

// Keeps the logged order and drops other log types, so a test can compare the whole list of
// warnings exactly.
std::vector<std::string> Warnings(const testing::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& e : log.entries)
    if (e.type == engine::LogType::Warning) out.push_back(e.message);
  return out;
}

TEST(DispatchTest, IdsAreCalledInRegistrationOrderAndDuplicatesAndUnknownsOnlyWarn) {
  testing::LogCapture log;
  Rig rig;
  rig.module.RegisterOperationType("OnPay", "7");
  rig.module.RegisterOperationType("OnPay", "3");
  // The repeat neither moves nor doubles the id: the list stays 7, 3, and only a warning is
  // logged.
  rig.module.RegisterOperationType("OnPay", "7");
  rig.module.RemoveOperationType("OnPay", "9");
  // An unknown type gives the same kind of warning as an unknown id under a known type.
  rig.module.RemoveOperationType("OnLogin", "3");
  rig.Fire("OnPay", "x");
  // OnLogin has no ids, so this adds neither a call nor a fourth warning to the exact lists below.
  rig.Fire("OnLogin", "y");
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"7:x", "3:x"}));
  EXPECT_EQ(Warnings(log),
            (std::vector<std::string>{
                "[TovenkitMoudle.RegisterOperationType]  the type(OnPay) repreat the id(7)!",
                "[TovenkitMoudle.RemoveOperationType] can not found the type(OnPay) or the id(9)!",
                "[TovenkitMoudle.RemoveOperationType] can not found the type(OnLogin) or the id(3)!",
            }));
}

TEST(DispatchTest, NothingHappensWithoutListenersOrIds) {
  Rig rig;
  // A delegate without listeners, while the type does have an id; the next dispatch is the
  // reverse, with a listener but no ids.
  CorvanaDelegates::StringDelegate silent;
  rig.module.RegisterOperationType("E", "1");
  rig.module.Execute(silent, "E", "x");
  rig.Fire("Other", "x");
  EXPECT_TRUE(rig.calls.empty());
  // The executing flag must be down again even after a dispatch that called nobody.
  EXPECT_FALSE(rig.module.isExecute());
}

// Listeners that change the registry while it is dispatched: the changes wait for the end of the
// dispatch and apply removals first.
struct ChangeCase {
  // Becomes part of the test's name through the generator at the end of the table, so it must be
  // unique and made of letters and digits.
  const char* name;
  // Gets the whole rig, so that it can change the registry or dispatch again. It runs only during
  // the first fire.
  std::function<void(Rig&, const std::string& id)> reaction;
  // The calls heard in the dispatch where the reaction ran, then those of a plain dispatch after
  // it.
  std::vector<std::string> first, second;
  std::vector<std::string> registered_after;
};

// GoogleTest finds this by its name and parameter type, and prints the case's name in place of the
// object's raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class DispatchChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DispatchChangeTest, ChangesApplyWhenTheDispatchEnds) {
  const ChangeCase& c = GetParam();
  testing::LogCapture log;
  Rig rig;
  rig.module.RegisterOperationType("E", "a");
  rig.module.RegisterOperationType("E", "b");
  rig.reaction = [&](const std::string& id, const std::string&) { c.reaction(rig, id); };
  rig.Fire("E", "1");
  EXPECT_EQ(rig.calls, c.first);
  rig.calls.clear();
  // Without this the second dispatch would change the registry again, and the ids checked at the
  // end would be the result of two rounds.
  rig.reaction = nullptr;
  rig.Fire("E", "2");
  EXPECT_EQ(rig.calls, c.second);
  EXPECT_EQ(rig.module.RegisteredIds("E"), c.registered_after);
}

INSTANTIATE_TEST_SUITE_P(Table, DispatchChangeTest,
                         ::testing::Values(ChangeCase{"ANewIdWaitsForTheNextDispatch",
                                                      [](Rig& r, const std::string& id) {
                                                        // "c" is asked for before "b" has had its turn, and
                                                        // still the first dispatch ends with "b:1".
                                                        if (id == "a")
                                                          r.module.RegisterOperationType("E", "c");
                                                      },
                                                      {"a:1", "b:1"},
                                                      {"a:2", "b:2", "c:2"},
                                                      {"a", "b", "c"}},
                                           ChangeCase{"AnIdRemovingItselfCompletesTheDispatch",
                                                      [](Rig& r, const std::string& id) {
                                                        // Erasing "a" at once would move "b" into its place
                                                        // in the middle of the loop, where it could be
                                                        // skipped.
                                                        if (id == "a") r.module.RemoveOperationType("E", "a");
                                                      },
                                                      {"a:1", "b:1"},
                                                      {"b:2"},
                                                      {"b"}},
                                           ChangeCase{"RemovalsComeBeforeRegistrations",
                                                      [](Rig& r, const std::string& id) {
                                                        if (id != "b") return;
                                                        // Asked for first, applied last: the removal leaves
                                                        // a, then the registration gives a, b. In the order
                                                        // of the calls, "b" would be a duplicate and then be
                                                        // removed, leaving only a.
                                                        r.module.RegisterOperationType(
                                                            "E", "b");  // pending; applied after the removal
                                                        r.module.RemoveOperationType("E", "b");
                                                      },
                                                      {"a:1", "b:1"},
                                                      {"a:2", "b:2"},
                                                      {"a", "b"}},
                                           ChangeCase{
                                               "ADispatchInsideADispatchAppliesNothingUntilTheOuterEnds",
                                               [](Rig& r, const std::string& id) {
                                                 if (id != "a") return;
                                                 // Stays pending through both inner dispatches, which
                                                 // is why "b:nested" and "b:1" are still heard.
                                                 r.module.RemoveOperationType("E", "b");
                                                 // Even this empty dispatch must not apply the
                                                 // pending removal or lower the executing flag.
                                                 r.module.Execute(r.callback, "F",
                                                                  "inner");  // no ids: returns at once
                                                 r.module.RegisterOperationType("F", "f");
                                                 // Replaces the reaction before "E" is dispatched
                                                 // again. With the old one, "a" would start another
                                                 // nested dispatch each time and never finish.
                                                 r.reaction = [&r](const std::string&, const std::string&) {
                                                   r.module.RegisterOperationType("F", "g");
                                                 };
                                                 r.module.Execute(r.callback, "E", "nested");
                                                 // The nested dispatch is over but the outer one is
                                                 // not: the flag is still up and "b" is still
                                                 // registered.
                                                 EXPECT_TRUE(r.module.isExecute());
                                                 EXPECT_EQ(r.module.RegisteredIds("E").size(), 2u);
                                               },
                                               {"a:1", "a:nested", "b:nested", "b:1"},
                                               {"a:2"},
                                               {"a"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DispatchTest, AThrowingListenerIsLoggedAndEveryOtherListenerAndIdIsStillCalled) {
  testing::LogCapture log;
  Rig rig;
  std::vector<std::string> second;
  // A second listener on the same delegate shows that a throw in the rig's listener does not cost
  // the others their call for that id.
  rig.callback.Add(CorvanaDelegates::StringDelegate::BindCallable(
      [&](const std::string& id, const std::string& arg) { second.push_back(id + ":" + arg); }));
  rig.module.RegisterOperationType("E", "a");
  rig.module.RegisterOperationType("E", "b");
  // Both ids ask for the same two changes, so each request arrives twice; the result must still
  // hold "c" just once.
  rig.reaction = [&](const std::string& id, const std::string&) {
    rig.module.RemoveOperationType("E", "b");
    rig.module.RegisterOperationType("E", "c");
    // Thrown after the changes were requested, so the ids checked below also prove that pending
    // changes are applied when a listener fails.
    if (id == "a") throw std::runtime_error("listener failed");
  };
  rig.Fire("E", "1");
  EXPECT_FALSE(rig.module.isExecute());
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"a:1", "b:1"}));
  EXPECT_EQ(second, (std::vector<std::string>{"a:1", "b:1"}));
  EXPECT_EQ(rig.module.RegisteredIds("E"), (std::vector<std::string>{"a", "c"}));
  // Only "a" throws, so exactly one exception entry may carry the text. Other entries, such as
  // warnings, are not counted.
  int logged = 0;
  for (const auto& e : log.entries)
    if (e.type == engine::LogType::Exception && e.message.find("listener failed") != std::string::npos)
      ++logged;
  EXPECT_EQ(logged, 1);
}

}  // namespace
}  // namespace tabla
