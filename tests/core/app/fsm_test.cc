#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/app/corvana_fsm_state_machine.h"
#include "support/log_capture.h"

namespace tabla {
namespace {

using Journal = std::vector<std::string>;

std::string NameOf(CorvanaFSMState* s) {
  return s ? s->Name() : "null";
}

class JournalState final : public CorvanaFSMState {
 public:
  JournalState(std::uint32_t id, std::string name, Journal* journal)
      : CorvanaFSMState(id, std::move(name)), journal_(journal) {}
  void Update(float d, float u) override {
    journal_->push_back(Name() + ".Update(" + std::to_string(int(d * 10)) + "," +
                        std::to_string(int(u * 10)) + ")");
  }
  void OnEnter(CorvanaFSMState* pre) override {
    journal_->push_back(Name() + ".OnEnter(" + NameOf(pre) + ")");
  }
  void OnLeave(CorvanaFSMState* next) override {
    journal_->push_back(Name() + ".OnLeave(" + NameOf(next) + ")");
  }

 private:
  Journal* journal_;
};

struct Case {
  const char* name;
  std::function<void(CorvanaFSMStateMachine&, Journal&)> steps;
  Journal journal;
  std::vector<std::string> logs;  // "E:" errors, "W:" warnings
  const char* current;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class FsmTest : public ::testing::TestWithParam<Case> {};

TEST_P(FsmTest, StepsGiveTheJournalAndTheLog) {
  const Case& c = GetParam();
  testing::LogCapture log;
  Journal journal;
  CorvanaFSMStateMachine fsm;
  ASSERT_TRUE(fsm.AddState(std::make_unique<JournalState>(0, "A", &journal), true));
  ASSERT_TRUE(fsm.AddState(std::make_unique<JournalState>(1, "B", &journal), false));
  c.steps(fsm, journal);
  EXPECT_EQ(journal, c.journal);
  std::vector<std::string> logs;
  for (const auto& e : log.entries)
    logs.push_back((e.type == engine::LogType::Error     ? "E:"
                    : e.type == engine::LogType::Warning ? "W:"
                                                         : "I:") +
                   e.message);
  EXPECT_EQ(logs, c.logs);
  EXPECT_EQ(NameOf(fsm.CurState()), c.current);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FsmTest,
    ::testing::Values(Case{"FirstUpdateEntersWithoutPreviousAndUpdatesInTheSameCall",
                           [](auto& fsm, auto&) {
                             fsm.Update(0.1f, 0.2f);
                             fsm.Update(0.3f, 0.4f);
                           },
                           {"A.OnEnter(null)", "A.Update(1,2)", "A.Update(3,4)"},
                           {},
                           "A"},
                      Case{"ChangeToKnownStateLeavesThenEnters",
                           [](auto& fsm, auto& j) {
                             fsm.Update(0, 0);
                             EXPECT_TRUE(fsm.ChangeState(1));
                             EXPECT_EQ(NameOf(fsm.PreState()), "A");
                             j.push_back("--");
                             fsm.Update(0, 0);
                           },
                           {"A.OnEnter(null)", "A.Update(0,0)", "A.OnLeave(B)", "B.OnEnter(A)", "--",
                            "B.Update(0,0)"},
                           {"W:FSMState change A --> B"},
                           "B"},
                      Case{"ChangeToTheCurrentIdIsRefused",
                           [](auto& fsm, auto&) { EXPECT_FALSE(fsm.ChangeState(0)); },
                           {},
                           {"E:FSMStateMachine:ChangeState error. the state is same CurState=0"},
                           "A"},
                      Case{"ChangeToAnUnknownIdIsRefused",
                           [](auto& fsm, auto&) { EXPECT_FALSE(fsm.ChangeState(7)); },
                           {},
                           {"E:FSMStateMachine:ChangeState error. next state is null =7"},
                           "A"},
                      Case{"ATakenIdIsRefusedAndTheFirstStays",
                           [](auto& fsm, auto& j) {
                             EXPECT_FALSE(fsm.AddState(std::make_unique<JournalState>(1, "C", &j), true));
                             EXPECT_EQ(fsm.GetStateByID(1)->Name(), "B");
                             EXPECT_EQ(fsm.GetStateByID(9), nullptr);
                           },
                           {},
                           {"E:FSMStateMachine:AddState Already have state id=1"},
                           "A"},
                      Case{"ReleaseLeavesWithoutNext",
                           [](auto& fsm, auto&) {
                             fsm.Update(0, 0);
                             fsm.Release();
                             fsm.Release();
                           },
                           {"A.OnEnter(null)", "A.Update(0,0)", "A.OnLeave(null)"},
                           {},
                           "null"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabla
