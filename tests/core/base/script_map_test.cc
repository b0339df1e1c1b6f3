// Maps handed to the scripts as ScriptMap userdata: lookups, order, nesting and read-only use.
#include "core/base/script_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/lua_test_util.h"

namespace tabla {
namespace {

using testing::LuaErrorOf;
using testing::LuaEval;

struct Maps {
  static std::shared_ptr<ScriptMap> Labels() {
    // Added out of alphabetical order, with a key that is also a member name.
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"Lobby/Title", "Mabuhay"}, {"Lobby/Button", "Laro"}, {"Count", "a label"}, {"Lobby/Title", "twice"}};
    return ScriptMap::OfTexts(labels);
  }
  static std::shared_ptr<ScriptMap> Sections() {
    auto sections = std::make_shared<ScriptMap>();
    sections->Add("UI/Lobby", ScriptValue::Record(Labels()));
    return sections;
  }
};

TEST(ScriptMapTest, ScriptsReadTheHostsMapAsAUserdata) {
  engine::lua::State state;
  BindScriptMap(state);
  engine::lua::Binder(state)
      .Class<Maps>("Maps")
      .StaticMethod<&Maps::Labels>("Labels")
      .StaticMethod<&Maps::Sections>("Sections");
  state.DoString("labels, sections = Maps.Labels(), Maps.Sections()");
  struct Case {
    const char* expression;
    const char* result;
  };
  const Case cases[] = {
      {"type(labels)", "userdata"},
      {"labels['Lobby/Title']", "Mabuhay"},  // the first value of a key seen twice
      {"tostring(labels['Lobby/Nothing']) .. tostring(labels[1])", "nilnil"},
      {"labels.Count", "3"},  // a member name reads the member
      {"tostring(labels:ContainsKey('Count')) .. tostring(labels:ContainsKey('x'))", "truefalse"},
      {"select(2, labels:TryGetValue('Count'))", "a label"},
      {"tostring(labels:TryGetValue('x')) .. tostring(select(2, labels:TryGetValue('x')))", "falsenil"},
      {"table.concat(labels.Keys, ',')", "Lobby/Title,Lobby/Button,Count"},
      {"table.concat(labels.Values, ',')", "Mabuhay,Laro,a label"},
      {"(function() local n = 0; for k, v in pairs(labels:ToTable()) do n = n + #k + #v end; return n end)()",
       "46"},
      {"sections['UI/Lobby']['Lobby/Button']", "Laro"},
      {"sections.Keys[1] .. ' ' .. sections:ToTable()['UI/Lobby'].Count", "UI/Lobby 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(LuaEval<std::string>(state, "tostring(" + std::string(c.expression) + ")"), c.result);
  }
  EXPECT_NE(LuaErrorOf(state, "labels['Lobby/Title'] = 'x'").find("'ScriptMap.Lobby/Title' is not a field"),
            std::string::npos);
  EXPECT_NE(LuaErrorOf(state, "labels.Count = 1").find("'ScriptMap.Count' is read-only"), std::string::npos);
}

}  // namespace
}  // namespace tabla
