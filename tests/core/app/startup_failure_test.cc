// Failures while a start-up state is entered, or inside its start-up routines: the "InitFaild"
// dialog whose buttons quit, the crash report and the error log; the state stays current.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <regex>

#include "core/config/app_const.h"
#include "support/host_fixture.h"

namespace tabla {
namespace {

using testing::HostFixture;

struct FailureCase {
  const char* name;
  std::function<void(HostFixture&)> arrange;
  const char* prefix;
  const char* state;        // the state that stays current
  const char* dialog_tail;  // after prefix, date and time
  const char* cause;        // in the crash report's message and the error log
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class StartupFailureTest : public HostFixture, public ::testing::WithParamInterface<FailureCase> {
 public:
  using HostFixture::hotfix;
  using HostFixture::package;
  using HostFixture::update;
};

const char* kDateTime = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)";

TEST_P(StartupFailureTest, ShowsTheDialogReportsAndLogs) {
  const FailureCase& c = GetParam();
  c.arrange(*this);
  StartRoot();
  ASSERT_TRUE(RunUntilEvent("TipsManager.Push InitFaild"));
  Frames(3);

  ASSERT_EQ(tips->dialogs.size(), 1u);
  const testing::Dialog& dialog = tips->dialogs[0];
  EXPECT_EQ(dialog.id, "InitFaild");
  EXPECT_TRUE(std::regex_match(dialog.content, std::regex(c.prefix + std::string(kDateTime) + c.dialog_tail)))
      << dialog.content;
  EXPECT_EQ(dialog.confirmText, "");
  EXPECT_EQ(dialog.cancelText, "");

  const auto& report = env.reports.back();
  EXPECT_EQ(report.name, "InitFaild");
  EXPECT_TRUE(std::regex_search(report.message, std::regex(std::string("^") + c.prefix + kDateTime)))
      << report.message;
  EXPECT_NE(report.message.find(c.cause), std::string::npos) << report.message;
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(Errors().back().find(c.cause), std::string::npos) << Errors().back();

  EXPECT_EQ(TablaClient::Instance()->FSM()->CurState()->Name(), c.state);
  EXPECT_FALSE(journal.Has("script OnStart"));

  // Both buttons quit.
  dialog.cancel();
  EXPECT_TRUE(world->quit_requested());
  dialog.confirm();
  EXPECT_TRUE(world->quit_requested());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupFailureTest,
    ::testing::Values(
        FailureCase{"EnteringTheStartState",
                    [](HostFixture& f) {
                      AppConst::DebugMode = true;
                      static_cast<StartupFailureTest&>(f).hotfix->throws = "hot-fix switch unreadable";
                    },
                    "StartUp:", "AppStartup", "hot-fix switch unreadable", "hot-fix switch unreadable"},
        FailureCase{
            "InsideTheStartRoutine",
            [](HostFixture& f) { static_cast<StartupFailureTest&>(f).package->init_throws = "no package"; },
            "StartUp:", "AppStartup", "no package", "no package"},
        FailureCase{"EnteringTheUpdateState",
                    [](HostFixture& f) {
                      static_cast<StartupFailureTest&>(f).update->handle_throws = "update refused";
                    },
                    "Update:", "AppUpdate", "update refused", "update refused"},
        FailureCase{"AFailingMain",
                    [](HostFixture& f) {
                      static_cast<StartupFailureTest&>(f).package->assets["Assets/Scripts_lua/Main.lua"] =
                          "function Main() error('main gave up') end";
                    },
                    "Run:", "AppRun", "Failed initialization! Code:", "main gave up"}),
    [](const auto& info) { return std::string(info.param.name); });

class MissingMainTest : public HostFixture {};

TEST_F(MissingMainTest, LuaMissWithEachPatternThenCannotOpenThenTheRunDialog) {
  package->assets.clear();
  StartRoot();
  ASSERT_TRUE(RunUntilEvent("TipsManager.Push InitFaild"));

  const std::string miss =
      "Lua Miss!Main>>|Assets/Scripts_lua/Main.lua|Assets/Binding/Lua/Main.lua|Assets/Slots/Main.lua"
      "|Assets/SaBong/Scripts_lua/Main.lua";
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0], miss);
  EXPECT_EQ(errors[1].rfind("cannot open Main.lua: No such file or directory", 0), 0u) << errors[1];

  ASSERT_EQ(env.reports.size(), 2u);
  EXPECT_EQ(env.reports[0].name, "Lua Miss!");
  EXPECT_EQ(env.reports[0].message, miss);
  EXPECT_EQ(env.reports[0].stack, "");
  EXPECT_EQ(env.reports[1].name, "InitFaild");
  EXPECT_NE(env.reports[1].message.find("cannot open Main.lua"), std::string::npos);

  ASSERT_EQ(tips->dialogs.size(), 1u);
  EXPECT_TRUE(std::regex_match(tips->dialogs[0].content,
                               std::regex(std::string("Run:") + kDateTime + "Failed initialization! Code:")))
      << tips->dialogs[0].content;
}

}  // namespace
}  // namespace tabla
