// Key-up and axis polling of the input module, frame by frame, as the scripts hear it through the
// native module's callbacks.
#include "engine/scene/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modules/input_module.h"
#include "core/modules/native_module.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"

namespace tabla {
namespace {

// Polls the module in every frame's update, as the run state does.
class Poller final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("Poller")
  InputModule* module = nullptr;

 protected:
  void Update() override { module->OnUpdate(0, 0); }
};

class InputTest : public ::testing::Test {
 protected:
  // The native module's delegates are static and outlive the fixture. The listeners are therefore
  // kept as members, so that TearDown can remove the same ones.
  void SetUp() override {
    module.Initialize(nullptr);
    engine::GameObject::Create("Poller")->AddComponent<Poller>()->module = &module;
    on_key = CorvanaDelegates::NullDelegate::BindCallable([this](const std::string& id) {
      heard.push_back(id);
      // The id is recorded before the reaction runs, so the order heard is the order of the calls.
      if (reaction) reaction(id);
    });
    on_axis = CorvanaDelegates::FloatDelegate::BindCallable([this](const std::string& id, float v) {
      // Keeps four characters of the six-decimal text: -0.5 is written "-0.500000" and becomes
      // "-0.5".
      heard.push_back(id + "=" + std::to_string(v).substr(0, 4));
    });
    NativeModule::NullCallBack.Add(on_key);
    NativeModule::FloatCallBack.Add(on_axis);
  }
  void TearDown() override {
    // A listener left behind would use a destroyed fixture when a later test polls.
    NativeModule::NullCallBack.Remove(on_key);
    NativeModule::FloatCallBack.Remove(on_axis);
  }

  // One frame; what the scripts heard in it.
  std::vector<std::string> Frame() {
    // Cleared before the step, so that the result holds this frame's calls only.
    heard.clear();
    world.Step();
    return heard;
  }
  using Heard = std::vector<std::string>;

  testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  InputModule module;
  CorvanaDelegates::NullDelegate::ListenerPtr on_key;
  CorvanaDelegates::FloatDelegate::ListenerPtr on_axis;
  std::vector<std::string> heard;
  std::function<void(const std::string&)> reaction;
};

TEST_F(InputTest, AReleasedKeyReachesEveryIdOfItAndAHeldKeyWaits) {
  module.RegisterKey("escape", "back");
  module.RegisterKey("escape", "menu");
  module.RegisterKey("a", "jump");
  world.input().TapKey("escape");
  EXPECT_EQ(Frame(), (Heard{"back", "menu"}));
  // Two frames with the key down hear nothing; the id is called in the frame after the release.
  world.input().PressKey("a");
  EXPECT_EQ(Frame(), Heard{});
  EXPECT_EQ(Frame(), Heard{});
  world.input().ReleaseKey("a");
  EXPECT_EQ(Frame(), Heard{"jump"});
  world.input().TapKey("space");  // nobody listens
  EXPECT_EQ(Frame(), Heard{});
}

TEST_F(InputTest, AnAxisSpeaksEveryFrameItIsNotZero) {
  module.ListenInputAxis("Horizontal", "steer");
  // An axis at exactly zero is silent, even though an id listens to it.
  world.input().SetAxis("Horizontal", 0);
  EXPECT_EQ(Frame(), Heard{});
  world.input().SetAxis("Horizontal", -0.5f);
  EXPECT_EQ(Frame(), Heard{"steer=-0.5"});
  EXPECT_EQ(Frame(), Heard{"steer=-0.5"});
  module.RemoveInputAxis("Horizontal", "steer");
  EXPECT_EQ(Frame(), Heard{});
  // Removing the last id also drops the axis from the list.
  EXPECT_TRUE(module.inputAxisKeyList().empty());
}

TEST_F(InputTest, RemovingOneIdKeepsTheKeyForTheOthers) {
  module.RegisterKey("escape", "back");
  module.RegisterKey("escape", "menu");
  module.RemoveKey("escape", "back");
  // The key stays listed while one id is left, and goes with the last one below.
  EXPECT_EQ(module.keyListenerList(), std::vector<std::string>{"escape"});
  world.input().TapKey("escape");
  EXPECT_EQ(Frame(), Heard{"menu"});
  module.RemoveKey("escape", "menu");
  EXPECT_TRUE(module.keyListenerList().empty());
  world.input().TapKey("escape");
  EXPECT_EQ(Frame(), Heard{});
}

TEST_F(InputTest, CallbacksMayRemoveAndAddKeysDuringThePoll) {
  module.RegisterKey("a", "once");
  module.RegisterKey("a", "stays");
  module.RegisterKey("b", "other");
  // Only "once" makes changes. It removes itself, and "stays", next on the same key, must still be
  // called.
  reaction = [this](const std::string& id) {
    if (id != "once") return;
    module.RemoveKey("a", "once");
    module.RemoveKey("b", "other");
    module.RegisterKey("c", "late");
  };
  world.input().TapKey("a");
  world.input().TapKey("b");
  // "c" is tapped in the same frame, so its silence comes from its late registration and not from
  // a missing key-up.
  world.input().TapKey("c");
  // "b" was dropped before its turn in this poll; "c" joined after the poll's list was taken.
  EXPECT_EQ(Frame(), (Heard{"once", "stays"}));
  // "a" is kept by "stays", "b" lost its only id, and "c" comes last as the newest key.
  EXPECT_EQ(module.keyListenerList(), (std::vector<std::string>{"a", "c"}));
  reaction = nullptr;
  world.input().TapKey("a");
  world.input().TapKey("c");
  EXPECT_EQ(Frame(), (Heard{"stays", "late"}));
}

}  // namespace
}  // namespace tabla
