// Engine objects in Lua: identity, death, IsNull, inheritance and objects scripts create.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/lua_test_util.h"

namespace {

using engine::lua::Binder;
using engine::lua::State;
using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;

// Counts its live instances, so the tests can see when Lua destroys an object.
class Widget : public engine::Object {
 public:
  explicit Widget(std::string name = "widget") : Object(std::move(name)) { ++alive; }
  ~Widget() override { --alive; }
  std::string_view type_name() const override { return "Widget"; }
  int Click() { return ++clicks; }
  int clicks = 0;
  static inline int alive = 0;
};

class Button : public Widget {
 public:
  using Widget::Widget;
  std::string_view type_name() const override { return "Button"; }
  std::string label = "OK";
};

// A subclass the scripts are not told about.
class SecretWidget : public Widget {
 public:
  std::string_view type_name() const override { return "SecretWidget"; }
};

class ObjectBindingTest : public ::testing::Test {
 protected:
  ObjectBindingTest() {
    Binder bind(state);
    // Make hands over a unique_ptr, so the new object belongs to its userdata. Echo takes and
    // returns a handle, which lets a test check that identity survives that route too.
    bind.Class<Widget>("UI.Widget")
        .Method<&Widget::Click>("Click")
        .Field<&Widget::clicks>("clicks")
        .StaticMethod<[](Widget* w) { return w == nullptr; }>("IsNothing")
        .StaticMethod<[]() { return std::make_unique<Widget>("made"); }>("Make")
        .StaticMethod<[](engine::Handle<Widget> w) { return engine::Handle<Widget>(w); }>("Echo");
    // Naming Widget as the base gives buttons Click and clicks, and the constructor is what lets
    // scripts write UI.Button('made').
    bind.Class<Button>("UI.Button").Base<Widget>().Constructor<std::string>().Field<&Button::label>("label");
    state.DoString(
        "function Keep(name, object) _G[name] = object end function Same(a, b) return rawequal(a, b) end");
  }

  // The static type T is the one handed to State::Call, so a cast at the call site decides which
  // pointer type is pushed.
  template <class T>
  void Keep(const char* name, T* object) {
    state.Call("Keep", name, object);
  }

  State state;
};

TEST_F(ObjectBindingTest, TheSameObjectIsTheSameUserdata) {
  Button button;
  Keep("b", &button);
  // The same address pushed as a Button and as a Widget must give one userdata, or scripts could
  // not compare objects or use them as table keys.
  EXPECT_TRUE(state.Call<bool>("Same", &button, static_cast<Widget*>(&button)));
  Widget other;
  EXPECT_FALSE(state.Call<bool>("Same", &button, &other));
  // Collected and pushed again: a new userdata for the same live object.
  state.DoString("b = nil collectgarbage()");
  Keep("b", &button);
  EXPECT_EQ(LuaEval<int>(state, "b:Click()"), 1);
}

TEST_F(ObjectBindingTest, MembersFollowTheMostDerivedBoundClass) {
  Button button("ok_button");
  SecretWidget secret;
  // Pushed through base pointers on purpose: the members come from the object's real class, not
  // from the pointer's type. SecretWidget is not bound, so it falls back to its nearest bound
  // base, UI.Widget.
  Keep("b", static_cast<Widget*>(&button));
  Keep("s", static_cast<Widget*>(&secret));
  Keep("o", static_cast<engine::Object*>(&secret));
  state.DoString(R"(
    assert(b.label == "OK" and b:Click() == 1 and b.clicks == 1)
    b.label = "Cancel"
    assert(b.name == "ok_button" and b:GetInstanceID() > 0)
    b.name = "renamed"
    assert(s:Click() == 1 and s.label == nil)
    assert(rawequal(o, s))
    assert(tostring(b) == "UI.Button: renamed")
  )");
  EXPECT_EQ(button.label, "Cancel");
  EXPECT_EQ(button.name(), "renamed");
  EXPECT_EQ(button.clicks, 1);
  // Reading an unknown member gives nil, as asserted above, but writing one raises an error.
  EXPECT_NE(LuaErrorOf(state, "s.label = 'x'").find("'UI.Widget.label' is not a field or property"),
            std::string::npos);
}

TEST_F(ObjectBindingTest, ADestroyedObjectRaisesAndIsNull) {
  auto button = std::make_unique<Button>();
  Keep("b", button.get());
  EXPECT_FALSE(LuaEval<bool>(state, "IsNull(b)"));
  // Destroys the object while the Lua global b still holds its userdata.
  button.reset();
  // The last row matters most: a destroyed object passed as an argument raises instead of arriving
  // as a null pointer. Only nil does that, as the end of the test shows.
  for (const char* code :
       {"b:Click()", "local n = b.clicks", "b.label = 'x'", "local n = b.name", "UI.Widget.IsNothing(b)"}) {
    SCOPED_TRACE(code);
    EXPECT_NE(LuaErrorOf(state, code).find("object has been destroyed"), std::string::npos)
        << LuaErrorOf(state, code);
  }
  EXPECT_TRUE(LuaEval<bool>(state, "IsNull(b) and IsNull(nil) and IsNull()"));
  // IsNull is not a truth test: zero, an empty string and an empty table do not count as null.
  EXPECT_FALSE(LuaEval<bool>(state, "IsNull(0) or IsNull('') or IsNull({})"));
  EXPECT_EQ(LuaEval<std::string>(state, "tostring(b)"), "UI.Button (destroyed)");
  EXPECT_TRUE(LuaEval<bool>(state, "UI.Widget.IsNothing(nil)"));
}

TEST_F(ObjectBindingTest, WrongObjectsAreRefused) {
  Widget widget;
  Keep("w", &widget);
  const std::string error = LuaErrorOf(state, "w.label = 1");
  EXPECT_NE(error.find("'UI.Widget.label' is not a field or property"), std::string::npos) << error;
  // Taking the method off the object and calling it with a plain table gives it a wrong self,
  // which has to be caught before Click touches any memory.
  const std::string self = LuaErrorOf(state, "local click = w.Click; click({})");
  EXPECT_NE(self.find("bad self for 'UI.Widget.Click' (UI.Widget expected, got table"), std::string::npos)
      << self;
}

TEST_F(ObjectBindingTest, ObjectsCreatedByScriptsLiveWithTheirUserdata) {
  // The counter is static and shared between tests, so the checks are relative to its value at the
  // start.
  const int before = Widget::alive;
  state.DoString("made = UI.Button('made') assert(made:Click() == 1 and made.name == 'made')");
  EXPECT_EQ(Widget::alive, before + 1);
  state.DoString("made = nil");
  // Dropping the last reference is not enough; the object goes when its userdata is collected.
  state.Collect();
  EXPECT_EQ(Widget::alive, before);
  state.DoString("kept = UI.Button.New('kept')");
  EXPECT_EQ(Widget::alive, before + 1);
  // Echo must return the very userdata that owns the object. Since w is local, the next collection
  // destroys that widget, and only the kept button stays counted.
  state.DoString("local w = UI.Widget.Make() assert(w.name == 'made' and rawequal(UI.Widget.Echo(w), w))");
  state.Collect();
  EXPECT_EQ(Widget::alive, before + 1);
}

TEST(ObjectBindingLifetimeTest, ClosingTheStateDestroysScriptOwnedObjects) {
  const int before = Widget::alive;
  {
    State state;
    // The Binder is a temporary, yet the class remains usable in the state after it is gone.
    Binder(state).Class<Widget>("Widget").Constructor<>();
    state.DoString("w = Widget()");
    EXPECT_EQ(Widget::alive, before + 1);
  }
  // The global w still referred to the widget, so closing the state, not an ordinary collection,
  // destroyed it.
  EXPECT_EQ(Widget::alive, before);
}

}  // namespace
