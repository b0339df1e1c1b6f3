// Gestures through the UI camera's queue (what the player's ui press/move/release commands feed):
// listener events and the global notices frame by frame, and pull-to-refresh on a scroll view.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/input/ui_event_listener.h"
#include "engine/ui/scroll/spring_panel.h"
#include "engine/ui/scroll/ui_scroll_view.h"
#include "engine/ui/core/ui_basic_sprite.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/widgets/ui_button.h"
#include "engine/ui/widgets/ui_slider.h"
#include "engine/ui/ui_fixture.h"

namespace engine::ui::testing {
namespace {

using json = nlohmann::json;
using Lines = std::vector<std::string>;

// The atlas path and sprite name here must match the asset each test writes, where "UI/A" is the
// file Resources/UI/A.asset holding one sprite called "s". Depth decides which of two overlapping
// widgets takes a hit.
json Sprite(int w, int h, int depth = 0) {
  return {{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "s"}, {"width", w}, {"height", h}, {"depth", depth}};
}

class GesturesTest : public UiFixture {
 protected:
  void SetUp() override {
    SetUpApp(1280, 720);
    WriteResource("UI/A.asset", json{{"$type", "UIAtlas"}, {"sprites", {{{"name", "s"}, {"width", 8}, {"height", 8}}}}}.dump());
  }
  // Turns the listener events of one object into lines that start with the frame they arrived in,
  // so a single comparison checks order, timing and arguments together. The global notices go into
  // the same list without a frame number, which shows where they fall between the listener events.
  void Record(GameObject* go) {
    auto* l = UIEventListener::Get(go);
    // The helper is copied into every callback, so the callbacks stay usable after Record returns.
    // It reads the frame count when the event fires, not when the callback is added.
    auto at = [this](std::string what) { events.push_back(std::to_string(world_->frame_time().frame_count) + " " + what); };
    l->onPress.Add(UIEventListener::BoolDelegate::BindCallable([at](GameObject* g, bool p) { at(g->name() + " press " + (p ? "down" : "up")); }));
    l->onClick.Add(UIEventListener::VoidDelegate::BindCallable([at](GameObject* g) { at(g->name() + " click"); }));
    l->onDoubleClick.Add(UIEventListener::VoidDelegate::BindCallable([at](GameObject* g) { at(g->name() + " double click"); }));
    // The position comes in world units: the camera's half height is 1.0, so on a 720 px screen
    // one unit is 360 px, measured from the centre. A pointer at x = 500 gives (500 - 640) / 360,
    // which prints as -140. Rounding is needed because a cast would turn -139.99 into -139.
    l->onDragStart.Add(UIEventListener::VectorDelegate::BindCallable([at](GameObject* g, Vector2 p) {
      at(g->name() + " drag start " + std::to_string(static_cast<int>(std::lround(p.x * 360))) + "," +
         std::to_string(static_cast<int>(std::lround(p.y * 360))));
    }));
    // Unlike the start position, the drag value is a step in pixels since the last move, so it is
    // printed without scaling.
    l->onDrag.Add(UIEventListener::VectorDelegate::BindCallable([at](GameObject* g, Vector2 d) {
      at(g->name() + " drag " + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)));
    }));
    l->onDragEnd.Add(UIEventListener::VoidDelegate::BindCallable([at](GameObject* g) { at(g->name() + " drag end"); }));
    // The first argument is the object under the pointer and the second the one being dragged,
    // hence "B drop A".
    l->onDrop.Add(UIEventListener::ObjectDelegate::BindCallable([at](GameObject* g, GameObject* d) { at(g->name() + " drop " + d->name()); }));
  }
  Lines events;
};

TEST_F(GesturesTest, PressesDragsAndClicksReachListenersAndNotices) {
  // The root's manual height equals the screen height, so one layout unit is one pixel. A is
  // centred at screen x = 440 and B at 840, spanning 790 to 890. Cover spans only 820 to 860 with
  // a higher depth, which leaves a strip of B open on either side.
  GameObject* root = Build(UiRoot({{{"name", "P"}, {"layer", 5}, {"components", {{{"$type", "UIPanel"}}}},
                                    {"children",
                                     {{{"name", "A"}, {"layer", 5}, {"position", {-200, 0, 0}},
                                       {"components", {Sprite(100, 100), {{"$type", "BoxCollider"}, {"size", {100, 100, 1}}}}}},
                                      {{"name", "B"}, {"layer", 5}, {"position", {200, 0, 0}},
                                       {"components", {Sprite(100, 100), {{"$type", "BoxCollider"}, {"size", {100, 100, 1}}}}}},
                                      {{"name", "Cover"}, {"layer", 5}, {"position", {200, 0, 0}},
                                       {"components", {Sprite(40, 40, 5), {{"$type", "BoxCollider"}, {"size", {40, 40, 1}}}}}}}}}}));
  GameObject* a = root->transform()->Find("P/A")->gameObject();
  GameObject* b = root->transform()->Find("P/B")->gameObject();
  Record(a);
  Record(b);
  // This delegate is static and hears presses on any object, so it also reports Cover, which has
  // no recording listener.
  UICamera::onPress.Add(Delegate<void(GameObject*, bool)>::BindCallable([this](GameObject* g, bool p) {
    events.push_back("notice press " + std::string(g ? g->name() : "none") + (p ? " down" : " up"));
  }));
  UICamera::onDragStart.Add(Delegate<void(GameObject*)>::BindCallable([this](GameObject* g) { events.push_back("notice drag start " + g->name()); }));
  UICamera::onDragEnd.Add(Delegate<void(GameObject*)>::BindCallable([this](GameObject* g) { events.push_back("notice drag end " + g->name()); }));
  Frames(1);  // frame 1: laid out

  // A tap on A, a second one within 0.25 s (a double click), then a drag from A to B.
  UICamera::QueuePress({440, 360}, 1);
  // The last argument counts frames from the moment of queueing. Everything here is queued during
  // frame 1, so offset 2 is handled in frame 3, and the expected lines are each one higher than
  // the offsets.
  UICamera::QueueRelease({440, 360}, 2);
  UICamera::QueuePress({440, 360}, 3);
  UICamera::QueueRelease({440, 360}, 4);
  UICamera::QueuePress({440, 360}, 10);
  UICamera::QueueMove({470, 360}, 11);   // 30 px: not yet a drag
  UICamera::QueueMove({500, 360}, 12);   // 60 px in all: the drag starts
  UICamera::QueueMove({880, 340}, 13);   // over B (its own part, beside the cover)
  UICamera::QueueRelease({880, 340}, 14);
  Frames(14);
  // A release gives press up first and then the click, and a second quick tap adds the double
  // click after its own click. The move in frame 12 leaves no line, and the first drag step is 30,
  // not 60, as movement before the threshold is not carried over. The start position is where the
  // threshold was passed (500), not where the press was (440). At the end the drop comes first,
  // and the press up still goes to A although the pointer is over B; no click follows a drag.
  EXPECT_EQ(events, (Lines{"2 A press down", "notice press A down", "3 A press up", "notice press A up", "3 A click",
                           "4 A press down", "notice press A down", "5 A press up", "notice press A up", "5 A click",
                           "5 A double click", "11 A press down", "notice press A down", "13 A drag start -140,0",
                           "notice drag start A", "13 A drag 30,0", "14 A drag 380,-20", "15 B drop A", "15 A drag end",
                           "notice drag end A", "15 A press up", "notice press A up"}));

  // The cover on B takes the hit: B sees nothing.
  events.clear();
  // This point is the centre of both B and Cover, so depth alone decides who gets the press.
  UICamera::QueuePress({840, 360}, 1);
  UICamera::QueueRelease({840, 360}, 2);
  Frames(2);
  EXPECT_EQ(events, (Lines{"notice press Cover down", "notice press Cover up"}));
  // QueueClick checks what lies over the target and answers with the full path of the object in
  // the way.
  EXPECT_EQ(UICamera::QueueClick(b), "covered by UIRoot/P/Cover");
  // The flag silences the notices as well as the listeners: the press below lands on A, which
  // would otherwise add a line of each kind.
  UICamera::ignoreAllEvents = true;
  events.clear();
  UICamera::QueuePress({440, 360}, 1);
  Frames(1);
  EXPECT_TRUE(events.empty());
}

TEST_F(GesturesTest, HoverAndTooltipNeedAMouseScrollsAndKeysGoToTheSelection) {
  for (Platform platform : {Platform::Desktop, Platform::Android}) {
    // SetUp has already built a desktop world. It is dropped before SetUpApp replaces the global
    // state, the same order TearDown uses.
    world_.reset();
    SetUpApp(1280, 720, platform);
    WriteResource("UI/A.asset", json{{"$type", "UIAtlas"}, {"sprites", {{{"name", "s"}, {"width", 8}, {"height", 8}}}}}.dump());
    // Panel, sprite and collider share one object here. With no position given it sits at the
    // screen centre, which is pixel 640, 360.
    GameObject* root = Build(UiRoot({{{"name", "A"}, {"layer", 5},
                                      {"components", {{{"$type", "UIPanel"}}, Sprite(100, 100), {{"$type", "BoxCollider"}, {"size", {100, 100, 1}}}}}}}));
    GameObject* a = root->transform()->Find("A")->gameObject();
    Lines seen;
    auto* l = UIEventListener::Get(a);
    l->onHover.Add(UIEventListener::BoolDelegate::BindCallable([&](GameObject*, bool v) { seen.push_back(v ? "hover" : "unhover"); }));
    l->onTooltip.Add(UIEventListener::BoolDelegate::BindCallable([&](GameObject*, bool v) { seen.push_back(v ? "tip" : "untip"); }));
    l->onScroll.Add(UIEventListener::FloatDelegate::BindCallable([&](GameObject*, float d) { seen.push_back("scroll " + std::to_string(static_cast<int>(d))); }));
    l->onKey.Add(UIEventListener::KeyCodeDelegate::BindCallable([&](GameObject*, int k) { seen.push_back("key " + std::to_string(k)); }));
    int resizes = 0;
    UICamera::onScreenResize.Add(Delegate<void()>::BindCallable([&] { ++resizes; }));
    Frames(1);
    // The pointer arrives on A in the first of the 40 frames and then rests there, which is what
    // brings up the tooltip.
    UICamera::QueueMove({640, 360}, 1);
    Frames(40);  // more than the tooltip delay of 1 s
    // The tap makes A the selected object. The key event below carries no position, so the
    // selection is the only thing that can lead it to A.
    UICamera::QueuePress({640, 360}, 1);
    UICamera::QueueRelease({640, 360}, 2);
    // The first 3 is the scroll amount and the second the frame offset.
    UICamera::QueueScroll({640, 360}, 3, 3);
    UICamera::QueueKey(13, 4);
    Frames(4);
    Screen::SetResolution(1000, 700);
    // No frame runs between the resolution change and this check, so the notice must be sent from
    // within SetResolution, and just once.
    EXPECT_EQ(resizes, 1);
    // On the desktop the tap, scroll and key leave the hover and tooltip as they were, so no
    // "unhover" or "untip" line appears. On Android the same input gives neither hover nor
    // tooltip, while scroll and key still arrive.
    if (platform == Platform::Desktop) {
      EXPECT_EQ(seen, (Lines{"hover", "tip", "scroll 3", "key 13"}));
    } else {
      EXPECT_EQ(seen, (Lines{"scroll 3", "key 13"}));
    }
    Screen::SetResolution(1280, 720);
  }
}

TEST_F(GesturesTest, ButtonsTogglesAndSlidersAnswerClicksAndDrags) {
  json box = {{"$type", "BoxCollider"}, {"size", {100, 40, 1}}};
  // T1 and T2 share group 1, with T1 on at the start. The slider is 200 wide around the centre, so
  // it covers screen x 540 to 740 at y = 160. The references to its widgets are paths that begin
  // below the root object.
  GameObject* root = Build(UiRoot({{{"name", "P"}, {"layer", 5}, {"components", {{{"$type", "UIPanel"}}}},
                                    {"children",
                                     {{{"name", "Ok"}, {"layer", 5}, {"position", {-300, 0, 0}}, {"components", {Sprite(100, 40), box, {{"$type", "UIButton"}}}}},
                                      {{"name", "T1"}, {"layer", 5}, {"position", {-100, 0, 0}}, {"components", {Sprite(100, 40), box, {{"$type", "UIToggle"}, {"group", 1}, {"startsActive", true}}}}},
                                      {{"name", "T2"}, {"layer", 5}, {"position", {100, 0, 0}}, {"components", {Sprite(100, 40), box, {{"$type", "UIToggle"}, {"group", 1}}}}},
                                      {{"name", "S"}, {"layer", 5}, {"position", {0, -200, 0}},
                                       {"components", {Sprite(200, 20), {{"$type", "BoxCollider"}, {"size", {200, 20, 1}}},
                                                       {{"$type", "UISlider"}, {"backgroundWidget", {{"$ref", "P/S"}}}, {"foregroundWidget", {{"$ref", "P/S/Fg"}}}, {"value", 0}}}},
                                       {"children", {{{"name", "Fg"}, {"layer", 5}, {"components", {{{"$type", "UISprite"}, {"atlas", "UI/A"}, {"spriteName", "s"},
                                                                                              {"type", 3}, {"fillDirection", 0}, {"width", 200}, {"height", 20}, {"depth", 1}}}}}}}}}}}}));
  Lines clicks;
  auto* ok = root->transform()->Find("P/Ok")->gameObject()->GetComponent<UIButton>();
  // While the callbacks run, UIButton::current must point at the clicked button; "?" would show
  // that it does not.
  EventDelegate::Add(ok->onClick, [&] { clicks.push_back(UIButton::current == ok ? "ok" : "?"); });
  auto* t1 = root->transform()->Find("P/T1")->gameObject()->GetComponent<UIToggle>();
  auto* t2 = root->transform()->Find("P/T2")->gameObject()->GetComponent<UIToggle>();
  auto* slider = root->transform()->Find("P/S")->gameObject()->GetComponent<UISlider>();
  Frames(2);
  EXPECT_TRUE(t1->value());
  EXPECT_EQ(UICamera::QueueClick(ok->gameObject()), "");
  // QueueClick only puts the click in the queue, so the handler has not run until frames have
  // passed.
  Frames(2);
  EXPECT_EQ(clicks, Lines{"ok"});
  EXPECT_EQ(UICamera::QueueClick(t2->gameObject()), "");
  Frames(2);
  // T1 was never clicked: switching T2 on is what turns it off.
  EXPECT_FALSE(t1->value());
  EXPECT_TRUE(t2->value());
  EXPECT_EQ(UICamera::QueueClick(t2->gameObject()), "");  // the one that is on stays on in a group
  Frames(2);
  EXPECT_TRUE(t2->value());
  // A press at three quarters of the slider, then a drag to its end.
  UICamera::QueuePress({640 + 50, 360 - 200}, 1);
  Frames(1);
  // The press alone moves the value, before any drag: (690 - 540) / 200 = 0.75.
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  // x = 790 lies 50 px past the slider's right end. The raw ratio would be 250 / 200 = 1.25, so
  // this also checks that the value is held at 1.
  UICamera::QueueMove({640 + 150, 360 - 200}, 1);
  UICamera::QueueRelease({640 + 150, 360 - 200}, 2);
  Frames(2);
  EXPECT_EQ(slider->value(), 1.0f);
  auto* fg = root->transform()->Find("P/S/Fg")->gameObject()->GetComponent<UIBasicSprite>();
  // The foreground sprite shows the value through its fill amount, so the two must agree.
  EXPECT_EQ(fg->fillAmount(), 1.0f);
}

TEST_F(GesturesTest, PullToRefreshShowsTheStatesAndWaitsForEnabelSpring) {
  // The view clips to 400 x 400, with its top at y = 200. The content is 800 high and centred at
  // -200, so its top is also at 200 and there is no gap before the pull. Tip and Icon are siblings
  // of the view, so they do not move with its content.
  GameObject* root = Build(UiRoot({{{"name", "View"}, {"layer", 5},
                                    {"components", {{{"$type", "UIPanel"}, {"clipping", 3}, {"baseClipRegion", {0, 0, 400, 400}}, {"clipSoftness", {0, 0}}},
                                                    {{"$type", "UIScrollView"}, {"movement", 1}}}},
                                    {"children",
                                     {{{"name", "Content"}, {"layer", 5},
                                       {"components", {Sprite(400, 800), {{"$type", "BoxCollider"}, {"size", {400, 800, 1}}}, {{"$type", "UIDragScrollView"}}}},
                                       {"position", {0, -200, 0}}}}}},
                                   {{"name", "Tip"}, {"layer", 5}, {"position", {0, 300, 0}}, {"components", {{{"$type", "UILabel"}, {"trueTypeFont", "DejaVuSans"}}}}},
                                   {{"name", "Icon"}, {"layer", 5}, {"position", {0, 260, 0}}}}));
  auto* sv = root->transform()->Find("View")->gameObject()->GetComponent<UIScrollView>();
  auto* tip = root->transform()->Find("Tip")->gameObject()->GetComponent<UILabel>();
  GameObject* icon = root->transform()->Find("Icon")->gameObject();
  std::string s0 = "Pull to refresh", s1 = "Release to refresh", s2 = "Refreshing";
  // The texts are given in the order of the states: normal, ready to refresh, refreshing.
  sv->SetDragShowData(tip, icon, &s0, &s1, &s2);
  std::vector<int> directions;
  sv->onSpringDirection.Add(UIScrollView::OnSpringDirectionNotification::BindCallable(
      [&](UIScrollView::SpringDirection d) { directions.push_back(static_cast<int>(d)); }));
  Frames(1);
  // Content top is at the view's top; pulling down opens a gap above it (a positive constrain offset).
  UICamera::QueuePress({640, 360}, 1);
  UICamera::QueueMove({640, 310}, 2);  // 50 px down: a drag, within 0.12 x 720 = 86.4
  Frames(2);
  // The gap is still under the 86.4 px threshold, so the state and the text stay as they were even
  // though a drag is under way.
  EXPECT_EQ(sv->sprState, UIScrollView::SpringReturnState::Normal);
  EXPECT_EQ(tip->text(), "Pull to refresh");
  EXPECT_FALSE(sv->isDragSpringKeyUp);
  // The pointer is still down from the earlier frames, so this move continues the same drag, and
  // its offset counts from the current frame.
  UICamera::QueueMove({640, 220}, 1);  // 140 px in all
  Frames(1);
  // 140 px is past 86.4, so the state changes while the pointer is still held; refreshing itself
  // waits for the release.
  EXPECT_EQ(sv->sprState, UIScrollView::SpringReturnState::ReadyRefresh);
  EXPECT_EQ(tip->text(), "Release to refresh");
  UICamera::QueueRelease({640, 220}, 1);
  Frames(1);
  // The list has been filling since before the press, so this also proves that the whole gesture
  // reported a direction once only.
  EXPECT_EQ(directions, std::vector<int>{static_cast<int>(UIScrollView::SpringDirection::Head)});
  EXPECT_TRUE(sv->isDragSpringKeyUp);
  Frames(60);  // the spring pulls the content back until the gap is within 0.12 H: refreshing
  EXPECT_EQ(sv->sprState, UIScrollView::SpringReturnState::Refreshing);
  EXPECT_EQ(tip->text(), "Refreshing");
  // The tree gives the view no SpringPanel, so it was added while the gesture ran. The assertion
  // stops the test before a null pointer is used.
  auto* spring = sv->gameObject()->GetComponent<SpringPanel>();
  ASSERT_TRUE(spring);
  // The spring is switched off for as long as the view is refreshing, and it is EnabelSpring that
  // lets it go on. That call resets the state and the text at once, with no frame in between.
  EXPECT_FALSE(spring->enabled());
  sv->EnabelSpring();
  EXPECT_EQ(sv->sprState, UIScrollView::SpringReturnState::Normal);
  EXPECT_EQ(tip->text(), "Pull to refresh");
  EXPECT_TRUE(spring->enabled());
}

}  // namespace
}  // namespace engine::ui::testing
