// Classes, static and instance members, overloads, enums, out parameters, bytes and containers, seen
// from Lua snippets run in a fresh state.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/lua_test_util.h"

namespace {

using engine::lua::Binder;
using engine::lua::State;

// The jump to 7 shows that a value crosses by its number and not by its place in the list.
enum class Direction { kHead = 0, kTail = 1, kLeft = 7 };

// The members are static and live for the whole process, while a Lua state lasts for one case or
// test. A test that changes them has to put them back, since others expect these starting values.
struct Config {
  static inline int port = 8080;
  static inline std::string address = "127.0.0.1";
  // Bound without a read-only flag: being const is enough for writes from Lua to be refused.
  static inline const std::string root = "/framework";
  // Changeable from C++, but bound as ReadOnly, so the refusal has to come from the flag.
  static inline std::string user = "guest";
  static inline Direction direction = Direction::kHead;
  static inline int level = 2;
  static int GetLevel() { return level; }
  static void SetLevel(int value) {
    // The check stands before the assignment, so a refused value leaves level as it was. The
    // exception must reach the script as a Lua error with the same text.
    if (value < 0) throw std::invalid_argument("level must not be negative");
    level = value;
  }
  static std::string Version() { return "1.2.3"; }
};

struct Point {
  Point() = default;
  Point(double x, double y) : x(x), y(y) {}
  double x = 0;
  double y = 0;
  double Length2() const { return x * x + y * y; }
  void Scale(double factor) {
    x *= factor;
    y *= factor;
  }
};

// Adds z alone. From Lua, x, y, Length2 and Scale are reached through the declared base, and
// Length2 still ignores z.
struct Point3 : Point {
  double z = 0;
};

struct Channel {
  std::string name = "default";
  int id = 0;
};

struct Registry {
  // Held by shared_ptr so that Lua and C++ work on one record. A record made in Lua and assigned
  // here stays alive after its Lua state is closed.
  static inline std::shared_ptr<Channel> channel = std::make_shared<Channel>();
  static std::shared_ptr<Channel> GetChannel() { return channel; }
  static void SetChannel(std::shared_ptr<Channel> value) { channel = std::move(value); }
};

struct Util {
  static std::string Find(std::string path) { return "path " + path; }
  static std::string FindUnder(const Point& parent, std::string path) {
    // The cast drops the decimals: std::to_string on the double 2 would give "2.000000".
    return "under " + std::to_string(static_cast<int>(parent.x)) + " " + path;
  }
  // The three Pick functions are bound under one name, and the prefix of the result tells which of
  // them was chosen.
  static std::string PickInt(int value) { return "int " + std::to_string(value); }
  static std::string PickText(std::string_view value) { return "text " + std::string(value); }
  static std::string PickFlag(bool value) { return value ? "flag true" : "flag false"; }
  // The reference parameters are not passed in from Lua but come back as extra results after the
  // bool. For day 2 the script gets true, 20, 29.
  static bool Interval(int day, int& start, int& end) {
    start = day * 10;
    end = day * 10 + 9;
    return day > 0;
  }
  // With a void result the two out parameters are the only values returned. The text needs at
  // least one character, as substr(1) throws on an empty one.
  static void Split(std::string_view text, std::string& head, std::string& tail) {
    head = std::string(text.substr(0, 1));
    tail = std::string(text.substr(1));
  }
  // In Lua the bytes are a string, both as argument and as result.
  static std::vector<std::uint8_t> Reverse(std::vector<std::uint8_t> bytes) {
    return std::vector<std::uint8_t>(bytes.rbegin(), bytes.rend());
  }
  static std::vector<std::string> Languages() { return {"en", "pt", "th"}; }
  static std::map<std::string, std::string> Labels() { return {{"ok", "OK"}, {"no", "Cancel"}}; }
  static int Total(std::vector<int> values) {
    int total = 0;
    for (int v : values) total += v;
    return total;
  }
  static std::string Describe(std::map<std::string, int> values) {
    std::string text;
    // std::map iterates in key order, so the text does not depend on the order of the Lua table:
    // {b = 2, a = 1} gives "a=1;b=2;".
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + ";";
    return text;
  }
  // Adding 100 proves that the number went through C++: Left, which is 7, comes back as 107.
  static int Turn(Direction direction) { return static_cast<int>(direction) + 100; }
  static std::string Maybe(std::optional<int> value) { return value ? std::to_string(*value) : "none"; }
  static std::tuple<int, std::string> Pair() { return {7, "seven"}; }
};

// Registers the C++ types above in one state. A fresh state knows none of them, so it has to run
// before a snippet that uses them.
void Bind(State& state) {
  Binder bind(state);
  bind.Enum<Direction>("SpringDirection",
                       {{"Head", Direction::kHead}, {"Tail", Direction::kTail}, {"Left", Direction::kLeft}});
  // A dot in the class name makes nested tables: AppConst becomes a field of the global table
  // Dravik, which Dravik.Util shares.
  bind.Class<Config>("Dravik.AppConst")
      .StaticField<&Config::port>("SocketPort")
      .StaticField<&Config::address>("SocketAddress")
      .StaticField<&Config::root>("FrameworkRoot")
      .StaticField<&Config::user>("UserId", engine::lua::ReadOnly)
      .StaticField<&Config::direction>("Direction")
      .StaticProperty<&Config::GetLevel, &Config::SetLevel>("Level")
      .StaticProperty<&Config::Version>("Version");
  // Two constructors cover Point() and Point(x, y). Sum is bound from a lambda that takes the
  // object as its first parameter, so a method can be added without touching the struct.
  bind.Class<Point>("Geometry.Point")
      .Constructors<&engine::lua::detail::Make<Point>, &engine::lua::detail::Make<Point, double, double>>()
      .Field<&Point::x>("x")
      .Field<&Point::y>("y", engine::lua::ReadOnly)
      .Method<&Point::Length2>("Length2")
      .Method<&Point::Scale>("Scale")
      .Method<[](const Point& p) { return p.x + p.y; }>("Sum");
  bind.Class<Point3>("Geometry.Point3").Base<Point>().Constructor<>().Field<&Point3::z>("z");
  bind.Class<Channel>("ChannelData").Constructor<>().Field<&Channel::name>("name").Field<&Channel::id>("id");
  // ChannelData is both a global class and a property of AppData; the different paths keep the two
  // apart.
  bind.Class<Registry>("AppData").StaticProperty<&Registry::GetChannel, &Registry::SetChannel>("ChannelData");
  bind.Class<Util>("Dravik.Util")
      .StaticMethod<&Util::Find, &Util::FindUnder>("GetGameObject")
      .StaticMethod<&Util::PickInt, &Util::PickText, &Util::PickFlag>("Pick")
      .StaticMethod<&Util::Interval>("GetTimeInterval")
      .StaticMethod<&Util::Split>("Split")
      .StaticMethod<&Util::Reverse>("Reverse")
      .StaticMethod<&Util::Languages>("GetSupportLanguage")
      .StaticMethod<&Util::Labels>("FindLableInfoByPath")
      .StaticMethod<&Util::Total>("Total")
      .StaticMethod<&Util::Describe>("Describe")
      .StaticMethod<&Util::Turn>("Turn")
      .StaticMethod<&Util::Maybe>("Maybe")
      .StaticMethod<&Util::Pair>("Pair");
}

struct LuaCase {
  const char* name;
  const char* code;   // runs without error...
  const char* error;  // ...or fails with a message containing this
};

// Gives each case its own state, so Lua variables cannot leak from one to the next. The C++
// statics do carry over, so a case that changes them affects the later ones.
void RunCases(const std::vector<LuaCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    Bind(state);
    const std::string error = tabla::testing::LuaErrorOf(state, c.code);
    // An empty error text means that the snippet must succeed. Otherwise the message has to
    // contain the given part, not equal it.
    if (c.error[0] == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Whether the snippet worked or failed, the Lua stack must be empty again; a value left behind
    // points to a binding that pushes or pops the wrong number.
    EXPECT_EQ(lua_gettop(state.L()), 0);
  }
}

TEST(LuaBindingTest, StaticMembers) {
  // Reading an unknown member gives nil, as with a plain table, but writing one is an error, so a
  // misspelt assignment does not pass unnoticed. The writes in this list are all refused, so
  // Config keeps its values and needs no reset.
  RunCases({
      {"namespaces are nested tables", "assert(type(Dravik) == 'table' and type(Dravik.AppConst) == 'table')",
       ""},
      {"fields read",
       "assert(Dravik.AppConst.SocketPort == 8080 and Dravik.AppConst.SocketAddress == '127.0.0.1')", ""},
      {"computed property", "assert(Dravik.AppConst.Version == '1.2.3')", ""},
      {"unknown member reads nil", "assert(Dravik.AppConst.Nothing == nil)", ""},
      {"const field refuses writes", "Dravik.AppConst.FrameworkRoot = 'x'",
       "'Dravik.AppConst.FrameworkRoot' is read-only"},
      {"read-only field refuses writes", "Dravik.AppConst.UserId = 'root'",
       "'Dravik.AppConst.UserId' is read-only"},
      {"getter-only property refuses writes", "Dravik.AppConst.Version = '2'", "is read-only"},
      {"unknown member refuses writes", "Dravik.AppConst.Typo = 1",
       "'Dravik.AppConst.Typo' is not a field or property"},
      {"wrong value type", "Dravik.AppConst.SocketPort = 'many'",
       "bad value for 'Dravik.AppConst.SocketPort' (integer expected, got string)"},
      {"setter exception", "Dravik.AppConst.Level = -1", "level must not be negative"},
  });
}

TEST(LuaBindingTest, StaticWritesChangeTheHostsValues) {
  State state;
  Bind(state);
  state.DoString(R"(
    Dravik.AppConst.SocketPort = 9001
    Dravik.AppConst.SocketAddress = "10.0.0.2"
    Dravik.AppConst.Level = 5
    Dravik.AppConst.Direction = SpringDirection.Left
  )");
  EXPECT_EQ(Config::port, 9001);
  EXPECT_EQ(Config::address, "10.0.0.2");
  EXPECT_EQ(Config::level, 5);
  EXPECT_EQ(Config::direction, Direction::kLeft);
  // The other direction: C++ changes the field after binding and Lua sees the new value, so bound
  // fields are read live and not copied when Bind runs.
  Config::port = 8080;
  EXPECT_EQ(tabla::testing::LuaEval<int>(state, "Dravik.AppConst.SocketPort"), 8080);
  // Puts back the remaining values, as StaticMembers reads the address and may run later in the
  // same process. The port was already reset above.
  Config::address = "127.0.0.1";
  Config::direction = Direction::kHead;
  Config::level = 2;
}

TEST(LuaBindingTest, RecordsAndInheritance) {
  // In "fields and methods" the point (1, 2) becomes (3, 2) and then, scaled by 2, (6, 4). Calling
  // Scale with a dot passes the number 2 as the object, hence the bad self error. Two equal points
  // compare unequal because Lua compares the objects and not their contents. The last case
  // replaces the shared channel, which stays replaced after its state has ended.
  RunCases({
      {"constructor by call and New",
       "local a, b = Geometry.Point(3, 4), Geometry.Point.New() assert(a:Length2() == 25 and b.x == 0)", ""},
      {"fields and methods",
       "local p = Geometry.Point(1, 2) p.x = 3 p:Scale(2) assert(p.x == 6 and p.y == 4)", ""},
      {"lambda method", "assert(Geometry.Point(1, 2):Sum() == 3)", ""},
      {"read-only field", "Geometry.Point(1, 2).y = 5", "'Geometry.Point.y' is read-only"},
      {"unknown field write", "Geometry.Point().w = 5", "'Geometry.Point.w' is not a field or property"},
      {"derived finds base members",
       "local p = Geometry.Point3() p.x, p.z = 2, 3 p:Scale(2) assert(p.x == 4 and p.z == 3 and p:Length2() "
       "== 16)",
       ""},
      {"derived passes as base", "assert(Dravik.Util.GetGameObject(Geometry.Point3(), 'a') == 'under 0 a')",
       ""},
      {"base does not pass as derived", "local p = Geometry.Point() p.z = 1",
       "'Geometry.Point.z' is not a field or property"},
      {"method called with a dot", "local p = Geometry.Point() p.Scale(2)",
       "bad self for 'Geometry.Point.Scale' (Geometry.Point expected, got number"},
      {"metatable is protected", "assert(getmetatable(Geometry.Point()) == Geometry.Point)", ""},
      {"copies by value", "local a = Geometry.Point(1, 1) local b = Geometry.Point(1, 1) assert(a ~= b)", ""},
      {"shared record seen by the host",
       "local c = AppData.ChannelData c.name = 'store' assert(AppData.ChannelData.name == 'store')", ""},
      {"record assigned to a property",
       "local c = ChannelData() c.id = 4 AppData.ChannelData = c assert(AppData.ChannelData.id == 4)", ""},
  });
}

TEST(LuaBindingTest, OverloadsEnumsOutParametersAndConversions) {
  // The string '12' could be converted to a number, but Pick prefers the form that takes text as
  // it is. Where no such choice exists conversion applies: Total({'2', 3}) is 5, while 'x' spoils
  // the whole argument. An absent argument counts as nil for an optional and is an error for Turn.
  // 2^40 does not fit an int and is refused, not cut short. In the bytes case Lua resolves the
  // escapes, as the raw literal passes them on unchanged, and a zero byte must not end the string.
  RunCases({
      {"overload by count", R"(
        assert(Dravik.Util.GetGameObject("a/b") == "path a/b")
        assert(Dravik.Util.GetGameObject(Geometry.Point(2, 0), "c") == "under 2 c"))",
       ""},
      {"overload by type", R"(
        assert(Dravik.Util.Pick(3) == "int 3")
        assert(Dravik.Util.Pick("x") == "text x")
        assert(Dravik.Util.Pick(false) == "flag false"))",
       ""},
      {"exact type wins over conversion", "assert(Dravik.Util.Pick('12') == 'text 12')", ""},
      {"no overload matches", "Dravik.Util.GetGameObject(1, 2, 3)",
       "no form of 'Dravik.Util.GetGameObject' takes (number, number, number); the forms are: "
       "Dravik.Util.GetGameObject(string) Dravik.Util.GetGameObject(Geometry.Point, string)"},
      {"no overload matches a table", "Dravik.Util.Pick({})", "takes (table)"},
      {"enum values",
       "assert(SpringDirection.Head == 0 and SpringDirection.Tail == 1 and SpringDirection.Left == 7)", ""},
      {"enum crosses as integer", "assert(Dravik.Util.Turn(SpringDirection.Left) == 107)", ""},
      {"enum refuses new keys", "SpringDirection.Up = 3", "cannot add 'Up' to an enum"},
      {"out parameters follow the result", R"(
        local ok, first, last = Dravik.Util.GetTimeInterval(2)
        assert(ok == true and first == 20 and last == 29)
        local a, b = Dravik.Util.Split("xyz")
        assert(a == "x" and b == "yz"))",
       ""},
      {"bytes keep zeros and 0xFF", R"(
        local r = Dravik.Util.Reverse("\0\255\0a")
        assert(#r == 4 and r == "a\0\255\0"))",
       ""},
      {"lists and maps are tables", R"(
        local l = Dravik.Util.GetSupportLanguage()
        assert(#l == 3 and l[1] == "en" and l[3] == "th")
        local m = Dravik.Util.FindLableInfoByPath()
        assert(m.ok == "OK" and m.no == "Cancel")
        assert(Dravik.Util.Total({1, 2, 3}) == 6)
        assert(Dravik.Util.Describe({b = 2, a = 1}) == "a=1;b=2;"))",
       ""},
      {"bad list element", "Dravik.Util.Total({1, 'x'})",
       "bad argument #1 to 'Dravik.Util.Total' (table of integer expected, got table)"},
      {"optional",
       "assert(Dravik.Util.Maybe() == 'none' and Dravik.Util.Maybe(nil) == 'none' and "
       "Dravik.Util.Maybe(4) == '4')",
       ""},
      {"tuple results", "local n, s = Dravik.Util.Pair() assert(n == 7 and s == 'seven')", ""},
      {"numeric strings are numbers", "assert(Dravik.Util.Total({'2', 3}) == 5)", ""},
      {"integer range", "Dravik.Util.Turn(2^40)", "integer in range expected"},
      {"missing argument", "Dravik.Util.Turn()",
       "bad argument #1 to 'Dravik.Util.Turn' (integer expected, got no value)"},
  });
}

TEST(LuaBindingTest, ErrorsPointAtTheScriptLine) {
  // One state serves all three snippets, so it has to stay usable after an error.
  State state;
  Bind(state);
  struct Case {
    const char* code;
    const char* prefix;
  };
  const Case cases[] = {
      {"\nDravik.Util.Turn('x')", "snippet:2: bad argument #1"},
      {"\n\nDravik.AppConst.FrameworkRoot = 1", "snippet:3: 'Dravik.AppConst.FrameworkRoot' is read-only"},
      {"\nDravik.AppConst.Level = -4", "snippet:2: level must not be negative"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // rfind with position 0 looks for the prefix at the very start only, so 0 means that the
    // message begins with it. The message shown on failure runs the snippet a second time.
    EXPECT_EQ(tabla::testing::LuaErrorOf(state, c.code).rfind(c.prefix, 0), 0u)
        << tabla::testing::LuaErrorOf(state, c.code);
  }
}

}  // namespace
