// The dialog queue without a UI toolkit: one dialog shown at a time, its buttons pressed directly or
// by the "DialogButton" message the player's `dialog` command sends.
#include "ui/tips_manager.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "ui/ui_setup.h"

namespace tabla {
namespace {

class TipsManagerTest : public ::testing::Test {
 protected:
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& e : log.entries)
      if (e.message.rfind("[Dialog ", 0) == 0) out.push_back(e.message);
    return out;
  }
  testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  std::vector<std::string> ran;
};

TEST_F(TipsManagerTest, DialogsShowOneAtATimeAndTheButtonsRunTheirActions) {
  TipsManager* tips = TipsManager::Instance();
  tips->Push(
      "netError", "No network", [this] { ran.push_back("retry"); }, [this] { ran.push_back("close"); },
      "Retry", "");
  tips->Push(
      "notice", "Update ready", nullptr, [this] { ran.push_back("ok"); }, "", "Later");
  EXPECT_EQ(Shown(), std::vector<std::string>{"[Dialog netError] No network [Retry] [Cancel]"});

  tips->PressConfirm();
  tips->PressConfirm();  // no confirm action: the cancel action runs
  tips->PressCancel();   // no dialog left
  EXPECT_EQ(ran, (std::vector<std::string>{"retry", "ok"}));
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{
                "[Dialog netError] No network [Retry] [Cancel]", "[Dialog netError] Retry pressed",
                "[Dialog notice] Update ready [Confirm] [Later]", "[Dialog notice] Confirm pressed"}));
  EXPECT_TRUE(tips->tipsList().empty());
}

TEST_F(TipsManagerTest, TheDialogButtonMessagePressesTheHeadDialog) {
  RegisterUiTypes();
  TipsManager::Instance()->Push(
      "InitFaild", "Run:", [this] { ran.push_back("quit"); }, [this] { ran.push_back("quit too"); }, "", "");
  world.PostMessage("TipsManager", "DialogButton", "cancel");
  world.Step();
  EXPECT_EQ(ran, std::vector<std::string>{"quit too"});
}

}  // namespace
}  // namespace tabla
