// The script loader's name rules, and chunks run through it.
#include "engine/lua/script_loader.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/log.h"
#include "support/lua_test_util.h"

namespace {

using engine::lua::ScriptLoader;
using engine::lua::State;
using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;
using tabla::testing::LuaMemorySource;

// The names overlap on purpose. game/util.lua and game.util.lua tell a lookup that turns dots into
// folders from one that does not, and both.lua exists in two folders to show which is searched
// first.
std::shared_ptr<LuaMemorySource> GameAssets() {
  return std::make_shared<LuaMemorySource>(std::map<std::string, std::string>{
      {"Assets/Scripts_lua/Main.lua", "main_ran = (main_ran or 0) + 1"},
      {"Assets/Scripts_lua/game/util.lua", "return { name = 'game.util' }"},
      {"Assets/Scripts_lua/game.util.lua", "return { name = 'game.util.lua file' }"},
      {"Assets/Scripts_lua/both.lua", "return 'from the game folder'"},
      {"Assets/Slots/both.lua", "return 'from the slots folder'"},
      {"Assets/Slots/slot.lua", "return 'slot'"},
      {"Assets/Scripts_lua/broken.lua", "\nerror('broken at load')"},
      {"Assets/Scripts_lua/syntax.lua", "local = 1"},
      {"Assets/Scripts_lua/unreadable.lua", "return 1"},
  });
}

// The second folder uses backslashes and a trailing separator, and the third repeats the first
// with a slash added, so the loader has to normalize them before comparing.
void AddGameFolders(ScriptLoader& loader) {
  loader.AddSearchFolder("Assets/Scripts_lua");
  loader.AddSearchFolder("Assets\\Slots\\");
  loader.AddSearchFolder("Assets/Scripts_lua/");
}

TEST(ScriptLoaderTest, SearchPatternsKeepOrderWithoutDuplicates) {
  ScriptLoader loader;
  AddGameFolders(loader);
  loader.AddSearchFolder("Assets/SaBong/Scripts_lua");
  // Four folders were added but three patterns remain, because the repeated one neither adds an
  // entry nor moves the first.
  EXPECT_EQ(loader.patterns(), (std::vector<std::string>{"Assets/Scripts_lua/?.lua", "Assets/Slots/?.lua",
                                                         "Assets/SaBong/Scripts_lua/?.lua"}));
}

TEST(ScriptLoaderTest, FindsTheFirstPatternTheSourceContains) {
  struct Case {
    const char* name;
    std::optional<std::string> path;
  };
  // Find drops a .lua ending before filling in the pattern, so Main and Main.lua give the same
  // path and .lua alone counts as empty. Dots inside a name are kept, which is why game.util finds
  // the file with the dot. Names with a leading slash or a .. part are refused, even game/../Main,
  // which would otherwise lead to an existing asset.
  const Case cases[] = {
      {"Main.lua", "Assets/Scripts_lua/Main.lua"},
      {"Main", "Assets/Scripts_lua/Main.lua"},
      {"both", "Assets/Scripts_lua/both.lua"},
      {"slot.lua", "Assets/Slots/slot.lua"},
      {"game/util", "Assets/Scripts_lua/game/util.lua"},
      {"game.util", "Assets/Scripts_lua/game.util.lua"},
      {"", std::nullopt},
      {".lua", std::nullopt},
      {"missing", std::nullopt},
      {"../Scripts_lua/Main", std::nullopt},
      {"/Assets/Scripts_lua/Main", std::nullopt},
      {"game/../Main", std::nullopt},
  };
  ScriptLoader loader;
  loader.SetSource(GameAssets());
  AddGameFolders(loader);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loader.Find(c.name), c.path);
  }
  // The length of 6 keeps the null character in the name. Cutting it there would leave Main, which
  // exists.
  EXPECT_EQ(loader.Find(std::string("Main\0x", 6)), std::nullopt);
}

TEST(ScriptLoaderTest, AMissIsLoggedWithEveryPathTried) {
  ScriptLoader loader;
  loader.SetSource(GameAssets());
  AddGameFolders(loader);
  std::vector<std::string> reported;
  loader.SetMissHandler([&](const std::string& text) { reported.push_back(text); });
  std::vector<std::string> logged;
  // The callback captures the local vector by reference, so it has to be removed before the test
  // ends.
  const int listener = engine::Log::AddListener([&](const engine::LogEntry& entry) {
    if (entry.type == engine::LogType::Error) logged.push_back(entry.message);
  });
  EXPECT_EQ(loader.Find("nowhere.lua"), std::nullopt);
  engine::Log::RemoveListener(listener);
  // The name appears without its ending, followed by one path per pattern in search order. The
  // same text goes to the miss handler and to the error log.
  const std::string text = "Lua Miss!nowhere>>|Assets/Scripts_lua/nowhere.lua|Assets/Slots/nowhere.lua";
  EXPECT_EQ(reported, std::vector<std::string>{text});
  EXPECT_EQ(logged, std::vector<std::string>{text});
}

class LoaderStateTest : public ::testing::Test {
 protected:
  LoaderStateTest() : assets(GameAssets()) {
    assets->MakeUnreadable("Assets/Scripts_lua/unreadable.lua");
    state.loader().SetSource(assets);
    AddGameFolders(state.loader());
  }
  // Declared before state, so it is constructed first and the loader can be given it in the
  // constructor body.
  std::shared_ptr<LuaMemorySource> assets;
  State state;
};

TEST_F(LoaderStateTest, RequireTurnsDotsIntoFolders) {
  // Here the dot becomes a folder separator, so game/util.lua is loaded, whereas Find with the
  // same name picks game.util.lua.
  EXPECT_EQ(LuaEval<std::string>(state, "require('game.util').name"), "game.util");
  // The chunk builds a new table when it runs, so equality shows that the second require reused
  // the first result.
  EXPECT_EQ(LuaEval<bool>(state, "require('game.util') == require('game.util')"), true);
  EXPECT_EQ(LuaEval<std::string>(state, "require('both')"), "from the game folder");
  EXPECT_EQ(LuaEval<std::string>(state, "require('slot')"), "slot");
}

TEST_F(LoaderStateTest, DoFileRunsTheChunkWithOrWithoutItsEnding) {
  state.DoFile("Main.lua");
  state.DoFile("Main");
  // DoFile does not cache as require does: both calls ran the chunk, taking the counter to 2.
  EXPECT_EQ(LuaEval<int>(state, "main_ran"), 2);
  EXPECT_EQ(LuaEval<std::string>(state, "dofile('game/util.lua').name"), "game.util");
  EXPECT_EQ(LuaEval<std::string>(state, "loadfile('slot')()"), "slot");
  // A miss makes loadfile return nil, while DoFile throws an error for it.
  EXPECT_EQ(LuaEval<bool>(state, "loadfile('missing') == nil"), true);
}

TEST_F(LoaderStateTest, ErrorsNameTheAsset) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"missing.lua", "cannot open missing.lua: No such file or directory"},
      {"unreadable", "cannot open unreadable: No such file or directory"},
      {"", "cannot open : No such file or directory"},
      {"broken", "Assets/Scripts_lua/broken.lua:2: broken at load"},
      {"syntax", "Assets/Scripts_lua/syntax.lua:1: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      state.DoFile(c.name);
      // ADD_FAILURE records the problem and lets the loop go on; FAIL would return and skip the
      // remaining names.
      ADD_FAILURE() << "no error";
    } catch (const engine::lua::Error& error) {
      // Compares just the start of the message, so the syntax row does not depend on the parser's
      // wording.
      EXPECT_EQ(error.message().rfind(c.message, 0), 0u) << error.message();
    }
  }
  EXPECT_NE(LuaErrorOf(state, "require('broken')").find("Assets/Scripts_lua/broken.lua:2: broken at load"),
            std::string::npos);
  // The message shows the name after its dots became slashes, the form in which it was looked up.
  const std::string missing = LuaErrorOf(state, "require('no.such.module')");
  EXPECT_NE(missing.find("no asset for 'no/such/module'"), std::string::npos) << missing;
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

}  // namespace
