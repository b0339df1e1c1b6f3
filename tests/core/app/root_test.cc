// The root component: the module registry, pause and resume, the fatal dialog, the guarded SDK
// start-up and shutdown, and the Android 8 workaround.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <regex>
#include <stdexcept>

#include "core/base/coroutine_manager.h"
#include "core/config/persistent_data_mgr.h"
#include "core/lua/lua_module.h"
#include "support/host_fixture.h"

namespace tabla {
namespace {

using testing::HostFixture;

// A module that does nothing but record its release, and can be told to fail at it. The log is
// borrowed, so it must outlive each release.
class NamedModule final : public IGameModule {
 public:
  NamedModule(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  const std::string& Name() const override { return name_; }
  bool Initialize(IGameModuleManager*) override { return true; }
  // Writes the line before throwing, so a failed release is recorded as well.
  void OnRelease() override {
    log_->push_back("release " + name_);
    if (release_throws) throw std::runtime_error("release of " + name_ + " failed");
  }
  void OnUpdate(float, float) override {}
  bool release_throws = false;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class RootTest : public HostFixture {};

TEST_F(RootTest, TheRegistryKeepsOrderRefusesTakenNamesAndReleases) {
  // Made without StartRoot and without running a frame, so the registry holds only the modules
  // added below and the counts are exact.
  TablaClient* root = engine::GameObject::Create("Root")->AddComponent<TablaClient>();
  std::vector<std::string> log;
  auto a = std::make_shared<NamedModule>("A", &log);
  ASSERT_TRUE(root->AddModule(a));
  ASSERT_TRUE(root->AddModule(std::make_shared<NamedModule>("B", &log)));
  ASSERT_TRUE(root->AddModule(std::make_shared<NamedModule>("C", &log)));
  // A different object with a taken name: the name decides. The call returns false, logs an error
  // and leaves the count at 3.
  EXPECT_FALSE(root->AddModule(std::make_shared<NamedModule>("B", &log)));
  EXPECT_EQ(Errors(), std::vector<std::string>{"TablaClient.AddModule Failed ,B always added"});
  EXPECT_EQ(root->ModuleCount(), 3);
  EXPECT_EQ(root->FindModule("A"), a.get());
  EXPECT_EQ(root->FindModule<NamedModule>("A"), a.get());
  EXPECT_EQ(root->FindModule<LuaModule>("A"), nullptr);  // another type
  EXPECT_FALSE(root->HasModule("Z"));

  root->RemoveModule("B");
  // An unknown name is ignored: nothing is released and nothing is thrown.
  root->RemoveModule("Z");
  EXPECT_EQ(log, std::vector<std::string>{"release B"});
  a->release_throws = true;
  EXPECT_THROW(root->RemoveAllModules(), std::runtime_error);
  EXPECT_EQ(root->ModuleCount(), 2);  // a failed pass leaves the registry as it was
  a->release_throws = false;
  root->RemoveAllModules();
  EXPECT_EQ(root->ModuleCount(), 0);
  // "release A" appears twice because the failed pass began with A and threw before it got to C;
  // the second pass started again at A and then released C.
  EXPECT_EQ(log, (std::vector<std::string>{"release B", "release A", "release A", "release C"}));
}

// Pause and resume: each step is "P" (pause), "R" (resume), "3" (three frames) or "S" (run until the
// scripts have started).
struct PauseCase {
  const char* name;
  const char* steps;
  std::vector<std::string> socket;  // the ids of the scripts' OnSocket calls
  // In a "P3R" sequence this is three frames of 1/30 second, so 0.1. It is left unchecked where
  // the pause spans the scripts' start, whose number of frames is not fixed.
  double away;                      // the seconds 60003 carries; -1: not checked
  // Each resume call counts, even one that changes nothing: "SPP3RR" expects 2 and "SR" expects 1.
  size_t activations;
  // The first flag is the argument of OnApplicationPause, the second tells whether the call
  // changed the state. A second pause in a row thus gives "TrueFalse".
  std::vector<std::string> warnings;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << c.name;
}

class PauseTest : public HostFixture, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, ReachesTheWrappersAndTheScripts) {
  const PauseCase& c = GetParam();
  TablaClient* root = StartRoot();
  // One frame only, so a "P" that comes before "S" reaches the root while the scripts have not
  // started yet.
  Frames(1);
  for (const char* step = c.steps; *step; ++step) {
    switch (*step) {
      case 'P':
        root->OnApplicationPause(true);
        break;
      case 'R':
        root->OnApplicationPause(false);
        break;
      case '3':
        Frames(3);
        break;
      case 'S':
        ASSERT_TRUE(RunUntilEvent("script OnStart"));
        break;
    }
  }
  std::vector<std::string> socket;
  for (const auto& e : journal.events) {
    std::smatch m;
    // Picks out the two pause messages and skips every other journal line. The first group is the
    // id, the second the seconds, which may be written with an exponent.
    if (!std::regex_match(e, m, std::regex("script OnSocket (6000[34]) 0 ([0-9.e-]+)"))) continue;
    socket.push_back(m[1]);
    const double seconds = std::stod(m[2]);
    // 60004 carries the moment of the pause, which the root must still hold after the resume,
    // since it is read here once all steps are done. 60003 carries the time away.
    const double want = m[1] == "60004" ? root->mPauseTime() : c.away;
    if (want >= 0) {
      EXPECT_NEAR(seconds, want, 1e-5) << m[1];
    }
  }
  EXPECT_EQ(socket, c.socket);
  EXPECT_EQ(journal.Count("FBToolKit.FacebookActivateApp"), c.activations);
  const size_t pauses = std::count(c.steps, c.steps + std::strlen(c.steps), 'P');
  // Unlike the script messages, repeated pauses are passed on to the wrapper each time, so
  // "SPP3RR" expects 2 here but only one 60004. None is expected if the SDK start-up has not
  // finished by the end of the steps.
  EXPECT_EQ(journal.Count("FirebaseUtils.OnApplicationPause(True)"), TablaClient::isInitSDK() ? pauses : 0u);
  std::vector<std::string> warnings;
  for (const auto& w : env.Messages(engine::LogType::Warning))
    if (w.rfind("ApplicationStateChange:", 0) == 0) warnings.push_back(w);
  EXPECT_EQ(warnings, c.warnings);
}

// In the "PSR" case the scripts get 60003 without a 60004 before it: the pause came too early for
// them to hear. In the "SR" case there was no pause to end, so no message is sent at all.
INSTANTIATE_TEST_SUITE_P(
    Table, PauseTest,
    ::testing::Values(
        PauseCase{"PauseAndResumeWithScripts",
                  "SP3R",
                  {"60004", "60003"},
                  0.1,
                  1,
                  {"ApplicationStateChange:TrueTrue", "ApplicationStateChange:FalseTrue"}},
        PauseCase{"RepeatsChangeNothing",
                  "SPP3RR",
                  {"60004", "60003"},
                  0.1,
                  2,
                  {"ApplicationStateChange:TrueTrue", "ApplicationStateChange:TrueFalse",
                   "ApplicationStateChange:FalseTrue", "ApplicationStateChange:FalseFalse"}},
        PauseCase{"PauseBeforeTheScriptsResumeAfter",
                  "PSR",
                  {"60003"},
                  -1,
                  1,
                  {"ApplicationStateChange:TrueTrue", "ApplicationStateChange:FalseTrue"}},
        PauseCase{"ResumeWithoutPauseOnlyActivates", "SR", {}, -1, 1, {"ApplicationStateChange:FalseFalse"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, AbortErrorHandlerShowsTheQuitDialogAndStopsTheHostRoutines) {
  StartRoot();
  Frames(1);
  // Makes sure the SDK start-up is under way but not complete, so the missing AdjustToolKit start
  // below means that the routine was stopped halfway.
  ASSERT_TRUE(journal.Has("BuglyToolkit.OnInit"));
  TablaClient::AbortErrorHandler("Failed initialization! Code:1");
  // A full second of frames, ample time for the next wrapper to start if the routine were still
  // running.
  Frames(30);
  EXPECT_FALSE(journal.Has("AdjustToolKit.OnInit"));
  ASSERT_EQ(tips->dialogs.size(), 1u);
  EXPECT_EQ(tips->dialogs[0].id, "AError");
  EXPECT_EQ(tips->dialogs[0].content, "Failed initialization! Code:1");
  // Joining the two texts checks in one step that both are empty.
  EXPECT_EQ(tips->dialogs[0].confirmText + tips->dialogs[0].cancelText, "");
  // Calls the dialog's callback as a press of its button would; quitting hangs on this callback.
  tips->dialogs[0].confirm();
  EXPECT_TRUE(world->quit_requested());
}

// Without a dialog layer the fatal dialog cannot be shown: its text is logged as an error, once,
// and the host quits instead of waiting for a button nobody can press.
TEST_F(RootTest, AbortErrorHandlerWithoutADialogLayerLogsAndQuits) {
  TipsManagerLink::Install(nullptr);
  StartRoot();
  Frames(1);
  TablaClient::AbortErrorHandler("Failed initialization! Code:2");
  // The repeat must add nothing to the error list compared below.
  TablaClient::AbortErrorHandler("Failed initialization! Code:2");
  EXPECT_TRUE(world->quit_requested());
  EXPECT_EQ(Errors(),
            std::vector<std::string>{
                "No dialog layer: the dialog \"AError\" cannot be shown: Failed initialization! Code:2"});
}

TEST_F(RootTest, AFailingWrapperIsReportedAndTheStartGoesOn) {
  // The failing wrapper stands second in the list, so the start of FBToolKit, which comes later,
  // shows that the walk goes on. The SDK start-up also counts as done despite the failure.
  wrappers->wrappers[1]->init_throws = "attribution SDK down";
  StartRoot();
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  EXPECT_TRUE(journal.Has("FBToolKit.OnInit"));
  EXPECT_TRUE(TablaClient::isInitSDK());
  EXPECT_EQ(Errors(), std::vector<std::string>{"SDK OnInit failed: attribution SDK down"});
  ASSERT_EQ(env.reports.size(), 1u);
  EXPECT_EQ(env.reports[0].message, "attribution SDK down");
}

// No frame runs between creation and destruction, so no wrapper has started. The connection is
// closed regardless, and the journal shows no OnDestroy for wrappers that never began.
TEST_F(RootTest, DestroyedBeforeItsMachineExistsDisconnectsAndStopsCleanly) {
  TablaClient* root = engine::GameObject::Create("Root")->AddComponent<TablaClient>();
  engine::DestroyImmediate(root->gameObject());
  EXPECT_EQ(journal.events, std::vector<std::string>{"TcpClient.disConnect"});
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RootTest, EachShutdownStepRunsWhenAnEarlierOneFails) {
  std::vector<std::string> log;
  TablaClient* root = StartRoot();
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  auto broken = std::make_shared<NamedModule>("Broken", &log);
  broken->release_throws = true;
  // Added after the scripts have started, so it stands behind the Lua module in the registry and
  // is released after it.
  root->AddModule(broken);
  journal = {};
  engine::DestroyImmediate(root->gameObject());
  EXPECT_EQ(Without({}), (std::vector<std::string>{"TcpClient.disConnect", "BuglyToolkit.OnDestroy",
                                                   "AdjustToolKit.OnDestroy", "FirebaseUtils.OnDestroy",
                                                   "FBToolKit.OnDestroy"}));
  // One broken module causes two errors: the failed RemoveAllModules leaves the registry as it
  // was, so releasing the state machine runs into the same module again. Each step catches its own
  // failure, which is why the wrappers are still shut down.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "TablaClient.OnDestroy: RemoveAllModules failed: release of Broken failed",
                          "TablaClient.OnDestroy: FSM.Release failed: release of Broken failed"}));
  // The Lua module was released before the throw, so the failure behind it does not keep it alive.
  EXPECT_EQ(LuaModule::instance(), nullptr);
}

// Two roots: the one that awoke first runs the host; the second is refused at creation, names both
// objects, and neither its start nor its destruction touches the running root's wrappers or link.
TEST_F(RootTest, ASecondRootIsRefusedAndTheFirstRunsOn) {
  TablaClient* first = StartRoot();
  // The refused root disappears while the frames run, so it is held by a handle that can be asked
  // whether its component still exists; a plain pointer would dangle.
  engine::Handle<TablaClient> second(engine::GameObject::Create("Second")->AddComponent<TablaClient>());
  EXPECT_TRUE(second->refused());
  EXPECT_EQ(Errors(),
            std::vector<std::string>{
                "TablaClient on \"Second\" refused: \"Root\" already holds the root component TablaClient"});
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(TablaClient::Instance(), first);
  // A second start-up would show as a count of 2 for some wrapper.
  for (const char* wrapper : {"BuglyToolkit", "AdjustToolKit", "FirebaseUtils", "FBToolKit"})
    EXPECT_EQ(journal.Count(std::string(wrapper) + ".OnInit"), 1u) << wrapper;
  EXPECT_EQ(journal.Count("PanelManager.CreatePanel UI/Reservation/Prefab/Loading Loading False"), 1u);
  EXPECT_FALSE(journal.Has("TcpClient.disConnect"));
  // Still just the refusal from above: the second root's destruction adds no error.
  EXPECT_EQ(Errors().size(), 1u);
}

// A root made after the first was destroyed starts the wrappers again while the first root's SDK
// start-up, which outlives it on the routine host, is still walking its list.
TEST_F(RootTest, ARootMadeAgainWhileTheOldStartUpStillRunsWalksItsOwnList) {
  TablaClient* first = StartRoot();
  // One frame gets the first start-up as far as BuglyToolkit, leaving the rest of its list to be
  // walked after the new root exists.
  Frames(1);
  ASSERT_TRUE(journal.Has("BuglyToolkit.OnInit"));
  engine::Destroy(first->gameObject());  // going away at the end of the frame: not a second root
  TablaClient* again = StartRoot();
  EXPECT_FALSE(again->refused());
  Frames(1);
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  // Both walks reach the last wrapper: one start from the old routine and one from the new.
  EXPECT_EQ(journal.Count("FBToolKit.OnInit"), 2u);
  // Four objects, one for each wrapper: the old walk adds nothing to the new root's list.
  EXPECT_EQ(again->sdkBehaviourObjs().size(), 4u);
}

struct FixCase {
  const char* name;
  // The preference and the API level must both allow the workaround. Level 26 is the lowest that
  // does; 25 already turns it off.
  int fixAndroidO;
  int api_level;
  // Tries that fail before one succeeds: with 2 the third try works, so 3 attempts are expected.
  int failures;
  // Text of the exception each try throws, or null for none. It ends the retries at once, so the 5
  // failures set beside it are never used up.
  const char* throws;
  size_t attempts;
  // A message that must appear in full among the logs; empty when no message is checked.
  const char* line;
};

void PrintTo(const FixCase& c, std::ostream* os) {
  *os << c.name;
}

class AndroidFixTest : public HostFixture, public ::testing::WithParamInterface<FixCase> {};

TEST_P(AndroidFixTest, RetriesEverySecondUntilItSucceedsOrThrows) {
  const FixCase& c = GetParam();
  // The preference and the fake's settings are put in place before the root starts, so they
  // already hold when it decides whether to try.
  PersistentDataMgr::SetInt("fixAndroidO", c.fixAndroidO);
  tovenkit->api_level = c.api_level;
  tovenkit->failures_left = c.failures;
  tovenkit->fix_throws = c.throws;
  StartRoot();
  // Five seconds at 30 frames each. With one try a second this leaves room for more than three, so
  // the exact counts show that the retries stopped and did not merely run out of time.
  Frames(5 * 30);
  EXPECT_EQ(journal.Count("Tovenkit.FixAndroidOCrash"), c.attempts);
  bool logged = false;
  for (const auto& e : env.logs) logged = logged || e.message == c.line;
  EXPECT_TRUE(c.line[0] == 0 || logged) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Table, AndroidFixTest,
                         ::testing::Values(FixCase{"OffByPreference", 0, 26, 0, nullptr, 0, ""},
                                           FixCase{"OffBelowApiLevel26", 1, 25, 0, nullptr, 0, ""},
                                           FixCase{"SucceedsOnTheThirdTry", 1, 26, 2, nullptr, 3,
                                                   "FixAndroidOCrash Suceecss"},
                                           FixCase{"AnExceptionEndsIt", 1, 26, 5, "no Java class", 1,
                                                   "FixAndroidOCrash Error ! no Java class"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabla
