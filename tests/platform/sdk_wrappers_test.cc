// The SDK wrappers and the device plugin as the root reaches them through the core's links.
#include "platform/sdk_wrappers.h"

#include <gtest/gtest.h>

#include "core/links/platform_links.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "platform/platform_setup.h"
#include "support/core_env.h"

namespace tabla {
namespace {

TEST(SdkWrappersTest, TheRootGetsTheFourWrappersInStartOrderAndTheirCallsAreRecorded) {
  testing::CoreEnv env;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  InstallPlatformLinks();
  // Clearing after the links are installed leaves just the calls made below in the record.
  SDKCallRecord::Clear();
  for (ISDKBehaviour* wrapper : SDKWrappersLink::Get().Wrappers()) wrapper->OnInit();
  // The last wrapper is FBToolKit, as the record's fifth entry shows.
  SDKWrappersLink::Get().Wrappers().back()->OnApplicationPause(true);
  SDKWrappersLink::Get().FacebookActivateApp();
  EXPECT_EQ(SDKCallRecord::Calls(),
            (std::vector<std::string>{"BuglyToolkit.OnInit", "AdjustToolKit.OnInit", "FirebaseUtils.OnInit",
                                      "FBToolKit.OnInit", "FBToolKit.OnApplicationPause(True)",
                                      "FBToolKit.FacebookActivateApp"}));

  // With no settings stored, the level is 0 and the flag false. The same link then answers 26 and
  // true, so the values are read at the time of the call.
  EXPECT_EQ(TovenkitLink::Get().GetAPILevel(), 0);
  EXPECT_FALSE(TovenkitLink::Get().FixAndroidOCrash());
  engine::Settings::Global().Set("platform.apiLevel", 26);
  engine::Settings::Global().Set("platform.fixAndroidOCrash", true);
  EXPECT_EQ(TovenkitLink::Get().GetAPILevel(), 26);
  EXPECT_TRUE(TovenkitLink::Get().FixAndroidOCrash());
  EXPECT_NE(engine::GameObject::Find("Tovenkit"), nullptr);

  // The links are reached through static getters and would outlive this test's world, so both are
  // taken out again.
  SDKWrappersLink::Install(nullptr);
  TovenkitLink::Install(nullptr);
}

}  // namespace
}  // namespace tabla
