// The UI event registry from registration to what a real script's "LuaAPI.UI.OnEvent" receives,
// through the Lua host's handlers, for every name of the table.
#include <gtest/gtest.h>

#include <functional>

#include "core/lua/lua_bindings.h"
#include "core/lua/lua_module.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/ui/input/event_delegate.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/input/ui_event_listener.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/scroll/spring_panel.h"
#include "engine/ui/scroll/ui_scroll_view.h"
#include "engine/ui/scroll/ui_table.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/widgets/ui_button.h"
#include "engine/ui/widgets/ui_input.h"
#include "engine/ui/widgets/ui_slider.h"
#include "support/host_fixture.h"
#include "ui/anim/time_scale_independent.h"
#include "ui/bindings/bind_toolkit.h"
#include "ui/bindings/bind_ui_events.h"
#include "ui/events/ui_event_handle.h"
#include "ui/events/ui_event_registry.h"
#include "ui/facade/ui_tools.h"
#include "ui/ui_events_setup.h"
#include "ui/ui_setup.h"

namespace tabla {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

// The script describes each argument: objects by name, numbers and flags by value, with its type.
const char* kEventsLua = R"(
LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }
local function describe(v)
  local t = type(v)
  if t == "userdata" then return "obj:" .. (v.gameObject or v).name end
  if t == "number" then return "num:" .. string.format("%g", v) end
  return t .. ":" .. tostring(v)
end
function Main() end
function LuaAPI.Tcp.OnStart() Logger.Infor("script OnStart") end
function LuaAPI.GameUpdate() end
function LuaAPI.UI.OnEvent(...)
  local parts = {"script OnEvent", select('#', ...)}
  for i = 1, select('#', ...) do parts[#parts + 1] = describe((select(i, ...))) end
  Logger.Infor(table.concat(parts, " "))
end
function wait_real_time(updater, seconds)
  coroutine.start(function()
    coroutine.www(updater:TimeScaleIndependentWaitForSeconds(seconds))
    Logger.Infor(string.format("script waited %.2f", seconds))
  end)
end
function move_with_tween_util(go)
  TweenUtil.ClearITweenPathPoint()
  TweenUtil.AddITweenPathPoint(10, 0, 0)
  TweenUtil.AddITweenMove(go, 0.5, 0, true, "", false, false, false)
  TweenUtil.ScaleTo(go, 2, 2, 0)
end
function LuaAPI.UI.OnNotify(id, a, b) Logger.Infor("script OnNotify " .. id .. " " .. describe(a) .. " " .. describe(b)) end
)";

// Registers UI events on real components and checks what a script's OnEvent handler is given for
// them. SetUp adds the UI types, links and Lua bindings to the host, starts it with the script
// above and waits until that script has started. A test then registers with UITools::AddEvtArg,
// fires the source inside Heard and compares the lines the script logged, in which each argument
// is written with its type. Ids returned by AddEvtArg are what DelEvtArg takes to end a
// registration.
class UIEventsTest : public testing::HostFixture {
 protected:
  // The base fixture comes first because it provides the package and environment used here. Types,
  // links, bindings and the script must all be in place before StartRoot, since the script uses
  // the bound names.
  void SetUp() override {
    HostFixture::SetUp();
    RegisterUiTypes();
    RegisterUiEventTypes();
    InstallUiEventLinks();
    LuaBindings::Add(&BindToolkit);
    LuaBindings::Add(&BindUi);
    LuaBindings::Add(&BindUiEvents);
    package->assets["Assets/Scripts_lua/Main.lua"] = kEventsLua;
    StartRoot();
    // Waits for the script's own start line, so that no event is fired before its handlers exist.
    ASSERT_TRUE(RunUntilEvent("script OnStart"));
    target = GameObject::Create("Target");
    other = GameObject::Create("Other");
  }
  // The link is taken out while the host is still there, and only then does the base fixture take
  // the host down.
  void TearDown() override {
    UIEventHandleLink::Install(nullptr);
    HostFixture::TearDown();
  }
  // What the scripts heard while `fire` ran.
  std::vector<std::string> Heard(const std::function<void()>& fire) {
    journal = {};
    fire();
    std::vector<std::string> out;
    for (const auto& e : journal.events)
      if (e.rfind("script On", 0) == 0) out.push_back(e);
    return out;
  }
  // Writes an id the way the script's describe does. The script formats numbers with %g, which
  // gives the same digits as to_string for ids below a million.
  static std::string Id(int id) { return "num:" + std::to_string(id); }
  static engine::lua::State& lua() { return *LuaModule::instance()->lua(); }

  GameObject* target = nullptr;
  GameObject* other = nullptr;
};

// Goes through the table one event name at a time: register, fire, compare, remove, fire again.
// The components are added first because a registration looks for its source on the target.
TEST_F(UIEventsTest, EveryNameDeliversItsShapeAndRemovalUnsubscribes) {
  auto* panel = target->AddComponent<ui::UIPanel>();
  auto* input = target->AddComponent<ui::UIInput>();
  auto* toggle = target->AddComponent<ui::UIToggle>();
  auto* bar = target->AddComponent<ui::UIProgressBar>();
  auto* tweener = target->AddComponent<ui::TweenPosition>();
  auto* scroll = target->AddComponent<ui::UIScrollView>();
  auto* grid = target->AddComponent<ui::UIGrid>();
  auto* table = target->AddComponent<ui::UITable>();
  auto* center = target->AddComponent<ui::UICenterOnChild>();
  auto* spring = target->AddComponent<ui::SpringPanel>();
  auto* skeleton = target->AddComponent<engine::SkeletonAnimation>();
  // The asset has to be set before Initialize, which builds the state whose Complete event the
  // last row of the table refers to.
  skeleton->skeletonDataAsset = std::make_shared<engine::SkeletonDataAsset>();
  skeleton->skeletonDataAsset->animations = {{"idle", 1.0f}};
  skeleton->Initialize(true);
  ui::UIEventListener* l = ui::UIEventListener::Get(target);
  GameObject* t = target;
  GameObject* o = other;
  using Dir = ui::UIScrollView::SpringDirection;
  struct Case {
    const char* name;
    std::function<void()> fire;
    std::string heard;                  // after "script OnEvent <count> <id>"
    std::function<size_t()> listeners;  // of the source
  };
  // The returned function refers to the source's own list and not to a copy, so each call gives
  // the current number of listeners. The field helper does the same for delegate members.
  auto list = [](ui::EventDelegate::List& l) { return [&l] { return l.size(); }; };
  auto field = [](const auto& d) { return [&d] { return d.size(); }; };
  // In the expected text the first number counts the arguments, the id among them, so a plain
  // click has 2. Most events go on with the target; the two spring directions arrive as bare
  // numbers, 1 for Head and 2 for Tail, and onCenter passes the centred object in place of the
  // target.
  const Case cases[] = {
      {"onClick", [&] { l->onClick(t); }, "2 {id} obj:Target", field(l->onClick)},
      {"onDoubleClick", [&] { l->onDoubleClick(t); }, "2 {id} obj:Target", field(l->onDoubleClick)},
      {"onHover", [&] { l->onHover(t, true); }, "3 {id} obj:Target boolean:true", field(l->onHover)},
      {"onPress", [&] { l->onPress(t, false); }, "3 {id} obj:Target boolean:false", field(l->onPress)},
      {"onSelect", [&] { l->onSelect(t, true); }, "3 {id} obj:Target boolean:true", field(l->onSelect)},
      {"onTooltip", [&] { l->onTooltip(t, true); }, "3 {id} obj:Target boolean:true", field(l->onTooltip)},
      {"onScroll", [&] { l->onScroll(t, 0.25f); }, "3 {id} obj:Target num:0.25", field(l->onScroll)},
      {"onDragStart",
       [&] {
         // A drag vector is handed to the script as two separate numbers, which makes four
         // arguments with the id and the object.
         l->onDragStart(t, {12.5f, -3});
       },
       "4 {id} obj:Target num:12.5 num:-3", field(l->onDragStart)},
      {"onDrag",
       [&] {
         l->onDrag(t, {1, 2});
       },
       "4 {id} obj:Target num:1 num:2", field(l->onDrag)},
      {"onDragOver", [&] { l->onDragOver(t); }, "2 {id} obj:Target", field(l->onDragOver)},
      {"onDragOut", [&] { l->onDragOut(t); }, "2 {id} obj:Target", field(l->onDragOut)},
      {"onDragEnd", [&] { l->onDragEnd(t); }, "2 {id} obj:Target", field(l->onDragEnd)},
      {"onDrop", [&] { l->onDrop(t, o); }, "3 {id} obj:Target obj:Other", field(l->onDrop)},
      {"onKey", [&] { l->onKey(t, 13); }, "3 {id} obj:Target num:13", field(l->onKey)},
      {"onSubmit", [&] { ui::EventDelegate::Execute(input->onSubmit); }, "2 {id} obj:Target",
       list(input->onSubmit)},
      {"onInputChange", [&] { ui::EventDelegate::Execute(input->onChange); }, "2 {id} obj:Target",
       list(input->onChange)},
      {"toggleOnChange", [&] { ui::EventDelegate::Execute(toggle->onChange); }, "2 {id} obj:Target",
       list(toggle->onChange)},
      {"onProgressBarChange", [&] { ui::EventDelegate::Execute(bar->onChange); }, "2 {id} obj:Target",
       list(bar->onChange)},
      {"onProgressBarDragFinish", [&] { bar->onDragFinished(); }, "2 {id} obj:Target",
       field(bar->onDragFinished)},
      {"onFinished", [&] { ui::EventDelegate::Execute(tweener->onFinished); }, "2 {id} obj:Target",
       list(tweener->onFinished)},
      {"ScrollViewOnDragStarted", [&] { scroll->onDragStarted(); }, "2 {id} obj:Target",
       field(scroll->onDragStarted)},
      {"ScrollViewOnDragFinish", [&] { scroll->onDragFinished(); }, "2 {id} obj:Target",
       field(scroll->onDragFinished)},
      {"ScrollViewOnStoppedMoving", [&] { scroll->onStoppedMoving(); }, "2 {id} obj:Target",
       field(scroll->onStoppedMoving)},
      {"OnMomentumMove", [&] { scroll->onMomentumMove(); }, "2 {id} obj:Target",
       field(scroll->onMomentumMove)},
      {"OnSpringDirectionNotification", [&] { scroll->onSpringDirection(Dir::Head); }, "2 {id} num:1",
       field(scroll->onSpringDirection)},
      {"OnContentGoToEnd", [&] { scroll->onContentGoToEnd(Dir::Tail); }, "2 {id} num:2",
       field(scroll->onContentGoToEnd)},
      {"OnGridReposition", [&] { grid->onReposition(); }, "2 {id} obj:Target", field(grid->onReposition)},
      {"OnTableReposition", [&] { table->onReposition(); }, "2 {id} obj:Target", field(table->onReposition)},
      {"onCenter", [&] { center->onCenter(o); }, "2 {id} obj:Other", field(center->onCenter)},
      {"CenterOnChildOnFinish", [&] { center->onFinished(); }, "2 {id} obj:Target",
       field(center->onFinished)},
      {"SpringPanelOnFinish", [&] { spring->onFinished(); }, "2 {id} obj:Target", field(spring->onFinished)},
      {"OnClipMove", [&] { panel->onClipMove(panel); }, "3 {id} obj:Target obj:Target",
       field(panel->onClipMove)},
      {"OnScreenResize", [&] { ui::UICamera::onScreenResize(); }, "2 {id} obj:Target",
       field(ui::UICamera::onScreenResize)},
      {"SpineAnimationComplete", [&] { skeleton->state()->Complete(std::make_shared<engine::TrackEntry>()); },
       "2 {id} obj:Target", field(skeleton->state()->Complete)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as a difference, because a source may have listeners of its own before the script
    // registers.
    const size_t before = c.listeners();
    // The empty path stands for the target itself.
    const int id = UITools::AddEvtArg(target, "", "label", c.name);
    ASSERT_NE(id, 0);
    EXPECT_EQ(c.listeners(), before + 1);
    std::string want = "script OnEvent " + std::string(c.heard);
    // Puts the real id in place of the four characters "{id}". With id 3 a click is expected as
    // "script OnEvent 2 num:3 obj:Target".
    want.replace(want.find("{id}"), 4, Id(id));
    EXPECT_EQ(Heard(c.fire), std::vector<std::string>{want});
    UITools::DelEvtArg(id);
    EXPECT_EQ(c.listeners(), before);
    // Firing again after the removal shows that the script no longer hears the source, not just
    // that the count went down.
    EXPECT_TRUE(Heard(c.fire).empty());
    EXPECT_EQ(UITools::UIEventHandleMap.count(id), 0u);
  }
  // Every event has been through the script by now, so a Lua error in any of the calls would show
  // here.
  EXPECT_TRUE(Errors().empty());
}

// Each registration has a handle component of its own on the target. A removed one is kept and
// used again, with the same id, for the next registration.
TEST_F(UIEventsTest, HandlesAreReusedAndIdsStayStable) {
  ui::UIEventListener* l = ui::UIEventListener::Get(target);
  const int click = UITools::AddEvtArg(target, "", "a", "onClick");
  const int press = UITools::AddEvtArg(target, "", "b", "onPress");
  const int again = UITools::AddEvtArg(target, "", "c", "onClick");
  EXPECT_NE(click, press);
  EXPECT_NE(click, again);
  // Two registrations of one event on one object are both heard, in the order they were made.
  EXPECT_EQ(Heard([&] { l->onClick(target); }),
            (std::vector<std::string>{"script OnEvent 2 " + Id(click) + " obj:Target",
                                      "script OnEvent 2 " + Id(again) + " obj:Target"}));
  UITools::DelEvtArg(click);
  EXPECT_EQ(UITools::AddEvtArg(target, "", "d", "onDoubleClick"), click);  // the freed handle
  // An unknown event name still takes a handle and gets an id that can be removed like any other.
  const int unknown = UITools::AddEvtArg(target, "", "e", "noSuchEvent");
  EXPECT_NE(unknown, 0);
  UITools::DelEvtArg(unknown);
  UITools::DelEvtArg(424242);  // not in the map: nothing
  // Three handles came from a, b and c, d took over the one freed by a, and the unknown name
  // needed a fourth. Removing registrations does not remove the components.
  EXPECT_EQ(target->GetComponents<UIEventHandle>().size(), 4u);
  // A path: empty is the root, a bad one warns and gives 0.
  GameObject* child = GameObject::Create("Child");
  // The path is looked up from the target, so the child must hang below it before "Child" can be
  // found.
  child->transform()->SetParent(target->transform());
  EXPECT_NE(UITools::AddEvtArg(target, "Child", "f", "onClick"), 0);
  EXPECT_EQ(UITools::AddEvtArg(target, "Nope", "g", "onClick"), 0);
  EXPECT_EQ(env.Messages(engine::LogType::Warning).back(),
            "[UITools.AddEvtArg] the gameobject is not found! (Nope)");
}

// Uses the resize event because it is static and outlives the objects: an entry left by a
// destroyed object would stay in the list and be called at the next resize.
TEST_F(UIEventsTest, DestroyedObjectsLeaveNoRegistrationsBehind) {
  // The camera is there to pass the change of screen size on to onScreenResize.
  GameObject::Create("UICamera")->AddComponent<ui::UICamera>();
  auto resize = [] {
    // Kept between calls, so each call sets a width that differs from the last and counts as a
    // change.
    static int width = 1000;
    engine::Screen::SetResolution(++width, 600);  // what the player's `ui screen W H` does
  };
  const auto& listeners = ui::UICamera::onScreenResize;
  // The event is shared by the whole process, so the checks count from what is already there.
  const size_t before = listeners.size();
  GameObject* a = GameObject::Create("A");
  GameObject* sleeping = GameObject::Create("Sleeping");
  // The registrations of this object must be cleared as well, so the clean-up cannot depend on the
  // handle having woken.
  sleeping->SetActive(false);  // its handle never wakes
  const int ida = UITools::AddEvtArg(a, "", "a", "OnScreenResize");
  const int idt = UITools::AddEvtArg(target, "", "t", "OnScreenResize");
  const int ids = UITools::AddEvtArg(sleeping, "", "s", "OnScreenResize");
  UITools::AddEvtArg(sleeping, "", "s2", "onClick");
  EXPECT_EQ(listeners.size(), before + 3);
  EXPECT_EQ(Heard([&] { resize(); }).size(), 3u);
  // Takes effect within the call, so the counts can be read on the next lines without a frame
  // between.
  engine::DestroyImmediate(a);
  engine::DestroyImmediate(sleeping);
  // Of the three added, only the target's registration is left.
  EXPECT_EQ(listeners.size(), before + 1);
  EXPECT_EQ(UITools::UIEventHandleMap.count(ida) + UITools::UIEventHandleMap.count(ids), 0u);
  EXPECT_EQ(Heard([&] { resize(); }),
            std::vector<std::string>{"script OnEvent 2 " + Id(idt) + " obj:Target"});

  // A source missing at registration: a warning, and an id that never fires.
  const int none = UITools::AddEvtArg(other, "", "x", "OnGridReposition");
  EXPECT_NE(none, 0);
  EXPECT_EQ(UITools::UIEventHandleMap.count(none), 1u);
  UITools::DelEvtArg(none);
}

// The finish list is shared with listeners that are not scripts, so a removal must take out the
// script's entry alone.
TEST_F(UIEventsTest, FinishRemovalTakesItsOwnEntryAndARestartEmptiesTheList) {
  auto* tweener = target->AddComponent<ui::TweenScale>();
  int others = 0;
  // Stands for such a listener; it must still be called after the script's entry is gone.
  ui::EventDelegate::Add(tweener->onFinished, [&] { ++others; });
  const int id = UITools::AddEvtArg(target, "", "f", "onFinished");
  EXPECT_EQ(tweener->onFinished.size(), 2u);
  UITools::DelEvtArg(id);
  ASSERT_EQ(tweener->onFinished.size(), 1u);
  ui::EventDelegate::Execute(tweener->onFinished);
  EXPECT_EQ(others, 1);
  const int before_start = UITools::AddEvtArg(target, "", "f", "onFinished");
  // Begin reuses the tweener on the target and clears its whole list, the other listener included.
  ui::TweenScale::Begin(target, 1, engine::Vector3(2, 2, 2));
  EXPECT_TRUE(tweener->onFinished.empty());
  // The entry went with the restart, so this removal finds nothing in the list and must still
  // pass.
  UITools::DelEvtArg(before_start);
}

// A collision is sent to OnNotify and not to OnEvent, with the object and an empty second argument
// that the script sees as nil.
TEST_F(UIEventsTest, CollisionNoticeAndListenersThatThrow) {
  auto* handle = target->AddComponent<UIEventHandle>();
  EXPECT_EQ(Heard([&] { handle->HandleCollisionEnter(); }),
            std::vector<std::string>{"script OnNotify OnCollisionEnter obj:Target nil:nil"});
  int second = 0;
  // Added ahead of the counting listener, so its exception comes first. The script must still hear
  // the click once and the counter must still reach 1.
  auto throwing = CorvanaDelegates::UIObjectHandle::BindCallable(
      [](int, const ScriptValue&) { throw std::runtime_error("bad"); });
  auto counting = CorvanaDelegates::UIObjectHandle::BindCallable([&](int, const ScriptValue&) { ++second; });
  UIEventHandle::objectHandle.Add(throwing);
  UIEventHandle::objectHandle.Add(counting);
  const int id = UITools::AddEvtArg(target, "", "c", "onClick");
  EXPECT_EQ(Heard([&] { ui::UIEventListener::Get(target)->onClick(target); }).size(), 1u);
  EXPECT_EQ(second, 1);
  // The list is static and the counting listener refers to a local of this test, so both are
  // removed before it returns.
  UIEventHandle::objectHandle.Remove(throwing);
  UIEventHandle::objectHandle.Remove(counting);
  UITools::DelEvtArg(id);
}

// Scripts can wait while game time stands still, and can start tweens from Lua on an object handed
// to them.
TEST_F(UIEventsTest, ScriptsWaitInRealTimeAndStartTweens) {
  auto* updater = target->AddComponent<TimeScaleIndependentUpdate>();
  // With a scale of 0 a wait on scaled time would not end, so reaching the log line shows that the
  // wait runs on real time.
  engine::Time::setTimeScale(0);
  journal = {};
  // Gives the new component one frame before the script begins to wait on it.
  world->Step();
  ASSERT_TRUE(lua().HasFunction("wait_real_time"));
  lua().Call<void>("wait_real_time", updater, 0.1f);
  EXPECT_TRUE(RunUntilEvent("script waited 0.10", 10));  // 30 frames a second: in the 4th frame
  // The scale is global, so it is put back before the tweens start and for later tests.
  engine::Time::setTimeScale(1);
  lua().Call<void>("move_with_tween_util", other);
  // The scale has a duration of 0 and is set during the call, with z at 0 because only x and y are
  // given.
  EXPECT_EQ(other->transform()->localScale(), engine::Vector3(2, 2, 0));
  // At 30 frames a second this is about 0.67 seconds, enough for the half-second move to land
  // exactly on its only point.
  Frames(20);
  EXPECT_EQ(other->transform()->localPosition(), engine::Vector3(10, 0, 0));
}

}  // namespace
}  // namespace tabla
