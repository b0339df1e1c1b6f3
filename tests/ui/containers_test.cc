// Containers filled into real Lua tables, from a template with references.
#include <gtest/gtest.h>

#include "engine/lua/binding.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "ui/bindings/bind_ui_events.h"
#include "ui/containers/ngui_drag_item_for_lua.h"
#include "ui/containers/psd_data_recorder.h"
#include "ui/containers/ui_container.h"

namespace tabla {
namespace {

using engine::GameObject;

// title (the Title object's transform), buttons {ok, cancel}, cards[1..3] holding a named table,
// a blank-named entry and an empty slot, both skipped.
constexpr const char* kScreen = R"({"name": "Screen", "components": [{"$type": "UIContainer", "items": [
  {"name": "title", "type": {"$ref": "Title", "component": "Transform"}, "gameObject": {"$ref": "Title"}},
  {"name": "buttons", "mold": 1, "client": [
    {"name": "okBtn", "type": {"$ref": "Ok"}, "gameObject": {"$ref": "Ok"}},
    {"name": "closeBtn", "type": {"$ref": "Close"}, "gameObject": {"$ref": "Close"}},
    {"name": "deep", "mold": 1, "client": [{"name": "btnDeep", "type": {"$ref": "Ok"}, "gameObject": {"$ref": "Ok"}}]}]},
  {"name": "cards", "mold": 2, "client": [
    {"type": {"$ref": "Card1"}}, {"type": {"$ref": "Card2"}}, {"name": "pair", "mold": 1, "client": [
      {"name": "left", "type": {"$ref": "Card1"}}]}]},
  {"name": "  ", "type": {"$ref": "Title"}},
  null]}],
  "children": [{"name": "Title"}, {"name": "Ok"}, {"name": "Close"}, {"name": "Card1"}, {"name": "Card2"}]})";

// Gives each test a Lua state with the needed bindings and one instance of kScreen. The state is
// declared after world, so it is destroyed first and the Lua side lets go while the scene objects
// still exist.
class ContainersTest : public ::testing::Test {
 protected:
  ContainersTest() {
    RegisterContainerTypes();
    screen = engine::Template::Parse(kScreen, "Screen.prefab")->Instantiate();
    state.Start();
    engine::lua::Binder bind(state);  // the toolkit's binding of scene objects, as far as needed here
    bind.Class<engine::Component>("Component");
    bind.Class<GameObject>("GameObject");
    bind.Class<engine::Transform>("Transform").Base<engine::Component>();
    BindUiEvents(state);
  }
  GameObject* Child(const char* name) { return screen->transform()->Find(name)->gameObject(); }

  testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  engine::lua::State state;
  GameObject* screen = nullptr;
};

// Fills one table through its gameObject field and another by passing the object itself, then
// checks single references, a named table, a list and the table nested inside each of those two.
TEST_F(ContainersTest, ATemplatesReferencesFillALuaTable) {
  // Four keys are expected: gameObject, title, buttons and cards, as the blank name and the null
  // slot add none. In cards the unnamed entries take 1 and 2, while the named table goes under
  // pair and leaves index 3 nil.
  state.DoString(R"(
    function fill(go, title, ok, close, card1, card2)
      local view = {gameObject = go}
      UIContainer.FillProperty(view)
      local direct = {}
      UIInterface.UIContainer_FillProperty(go, direct)
      assert(direct.buttons.okBtn == view.buttons.okBtn)
      local keys = 0
      for _ in pairs(view) do keys = keys + 1 end
      return view.title == title and view.buttons.okBtn == ok and view.buttons.closeBtn == close
        and view.buttons.deep.btnDeep == ok and view.cards[1] == card1 and view.cards[2] == card2
        and view.cards[3] == nil and view.cards.pair.left == card1 and keys == 4
    end)");
  EXPECT_TRUE(state.Call<bool>("fill", screen, Child("Title")->transform(), Child("Ok"), Child("Close"),
                               Child("Card1"), Child("Card2")));
}

// Three inputs without a usable container: a transform in gameObject, a string there, and a scene
// object that has no UIContainer. Each call must return quietly and add no key.
TEST_F(ContainersTest, TablesWithoutASceneObjectAreLeftAlone) {
  // In Lua next(t) gives a table's first key and next(t, key) the one after it, so nil from the
  // second means the table still holds just gameObject.
  state.DoString(R"(
    function unchanged(component, plain)
      local a = {gameObject = component}
      UIContainer.FillProperty(a)
      local b = {gameObject = "Screen"}
      UIContainer.FillProperty(b)
      local c = {}
      UIInterface.UIContainer_FillProperty(plain, c)
      return next(a, next(a)) == nil and next(b, next(b)) == nil and next(c) == nil
    end)");
  EXPECT_TRUE(state.Call<bool>("unchanged", screen->transform(), GameObject::Create("Plain")));
  // A number in place of the table raises a Lua error, which pcall turns into false.
  state.DoString("function refused() local ok, e = pcall(UIContainer.FillProperty, 5) return ok end");
  EXPECT_FALSE(state.Call<bool>("refused"));
}

// The search takes part of a name and ignores case, as "btn" finds okBtn. The entry btnDeep lies
// on the third level, and the group deep holds no object of its own, so "Deep" finds nothing.
TEST_F(ContainersTest, NameSearchReachesTheSecondLevelOnly) {
  auto* c = screen->GetComponent<UIContainer>();
  EXPECT_EQ(c->TryGetGameObjectByName("btn"), Child("Ok"));  // "okBtn", the first
  EXPECT_EQ(c->TryGetGameObjectByName("close"), Child("Close"));
  EXPECT_EQ(c->TryGetGameObjectByName("Deep"), nullptr);
  EXPECT_EQ(c->TryGetGameObjectByName("titl"), Child("Title"));
}

TEST_F(ContainersTest, PsdRecorderMapsAreBuiltOnce) {
  auto* r = screen->AddComponent<PsdDataRecorder>();
  r->RecordHashId(11, Child("Ok")->transform());
  r->RecordHashId(12, Child("Close")->transform());
  // The first lookups freeze what the recorder answers. Id 13 is recorded later and stays unknown;
  // entry 0 is removed and id 11 still resolves. The list itself follows the changes: 3 recorded -
  // 1 cleared = 2.
  EXPECT_EQ(r->GetHashID(Child("Close")->transform()), 12);
  EXPECT_EQ(r->GetNode(11), Child("Ok")->transform());
  r->RecordHashId(13, Child("Title")->transform());
  r->ClearIndex(0);
  EXPECT_EQ(r->GetHashID(Child("Title")->transform()), -1);  // the map was built before
  EXPECT_EQ(r->GetNode(11), Child("Ok")->transform());
  EXPECT_EQ(r->GetHashID(nullptr), -1);
  EXPECT_EQ(r->psdHashIDNodeList.size(), 2u);
}

// The item's handlers are called directly, and the list shows which callback each one reached and
// in what order. The second press comes after its callback is cleared, so "Card up" is not in the
// list.
TEST(NguiDragItemForLuaTest, NotificationsFollowTheItemsOwnHandling) {
  testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  auto* item = GameObject::Create("Card")->AddComponent<NguiDragItemForLua>();
  std::vector<std::string> heard;
  item->onPressEvent = [&](GameObject* go, bool down) {
    heard.push_back(go->name() + (down ? " down" : " up"));
  };
  item->onDragClick = [&] { heard.push_back("click"); };
  item->onDragEndEvent = [&] { heard.push_back("end"); };
  item->OnPress(true);
  item->OnClick();
  item->OnDragEnd();
  item->onPressEvent = nullptr;  // unset fields are skipped
  item->OnPress(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"Card down", "click", "end"}));
}

}  // namespace
}  // namespace tabla
