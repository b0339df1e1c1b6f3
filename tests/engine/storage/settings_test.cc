/*
 * Tests the JSON settings reader: typed getters over dotted keys, Set, loading from files and the
 * process-wide instance. Most tests start from a new copy of one shared document and compare full
 * error texts, because a message has to name the origin and the key at fault. An absent or null
 * key yields the caller's default, while a value of the wrong type throws SettingsError, and much
 * of the file pins down where that border lies. Parse positions are checked against Python's json
 * module.
 */
#include "engine/storage/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "support/temp_dir.h"

namespace engine {
namespace {

using tabla::testing::RunCommand;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

// Contains comments, which strict JSON forbids, so parsing it also shows that they are accepted.
// Several members are there to fail: a number held as text, an integer of 2^64 - 1 that does not
// fit 64 signed bits, a list of mixed types and a null.
const char* const kDocument = R"({
  // Hosts the build must not hard-code.
  "net": {"apiHost": "api.example.test", "devServerPort": 8080, "timeout": 2.5,
          "useTls": true, "mirrors": ["a.test", "b.test"], "badPort": "80",
          "bigPort": 18446744073709551615, "mixed": ["a", 1], "nothing": null},
  /* top level */
  "scale": 2,
  "name": "demo"
})";

Settings Document() {
  return Settings::FromJson(kDocument, "settings.json");
}

// Catches SettingsError alone, so another exception type escapes and fails the test. When nothing
// is thrown it returns a text that matches none of the expected messages.
std::string ErrorOf(const std::function<void()>& act) {
  try {
    act();
  } catch (const SettingsError& e) {
    return e.what();
  }
  return "no error";
}

TEST(SettingsTest, TypedGettersReadDottedKeysOrGiveTheDefault) {
  Settings s = Document();
  EXPECT_EQ(s.GetString("net.apiHost", "x"), "api.example.test");
  EXPECT_EQ(s.GetInt("net.devServerPort", 1), 8080);
  EXPECT_EQ(s.GetDouble("net.timeout"), 2.5);
  EXPECT_EQ(s.GetDouble("scale"), 2.0) << "an integer reads as a double";
  EXPECT_TRUE(s.GetBool("net.useTls"));
  EXPECT_EQ(s.GetStringList("net.mirrors"), (std::vector<std::string>{"a.test", "b.test"}));
  EXPECT_EQ(s.GetJson("net")->at("devServerPort"), 8080);

  // Absent keys, a null value and a path through a null all count as absent.
  for (const char* key : {"net.absent", "absent.deeper", "net.nothing", "net.nothing.deeper"}) {
    EXPECT_FALSE(s.Has(key)) << key;
    EXPECT_EQ(s.GetJson(key), std::nullopt) << key;
    EXPECT_EQ(s.GetString(key, "def"), "def") << key;
    EXPECT_EQ(s.GetInt(key, -7), -7) << key;
    EXPECT_EQ(s.GetDouble(key, 0.5), 0.5) << key;
    EXPECT_TRUE(s.GetBool(key, true)) << key;
    // The fallback differs from what an empty list would give, so the default itself must come
    // back.
    EXPECT_EQ(s.GetStringList(key, {"d"}), std::vector<std::string>{"d"}) << key;
  }
  EXPECT_TRUE(s.Has("net.apiHost"));
  EXPECT_EQ(s.origin(), "settings.json");
}

TEST(SettingsTest, AWrongTypeNamesTheFileAndTheKey) {
  Settings s = Document();
  struct Case {
    std::function<void()> act;
    const char* message;
  };
  // The getters do not convert: "80" is no integer and 2.5 is not cut to 2. When a path runs
  // through a value that is not an object, the error names the part that blocks it, so
  // net.apiHost.port reports net.apiHost.
  const Case cases[] = {
      {[&] { s.GetInt("net.badPort"); },
       R"(settings.json: "net.badPort" must be an integer, found a string)"},
      {[&] { s.GetInt("net.timeout"); },
       R"(settings.json: "net.timeout" must be an integer, found a decimal number)"},
      {[&] { s.GetInt("net.bigPort"); }, R"(settings.json: "net.bigPort" is too large for a 64-bit integer)"},
      {[&] { s.GetString("scale"); }, R"(settings.json: "scale" must be a string, found an integer)"},
      {[&] { s.GetDouble("name"); }, R"(settings.json: "name" must be a number, found a string)"},
      {[&] { s.GetBool("net"); }, R"(settings.json: "net" must be a boolean, found an object)"},
      {[&] { s.GetStringList("name"); },
       R"(settings.json: "name" must be a list of strings, found a string)"},
      {[&] { s.GetStringList("net.mixed"); },
       R"(settings.json: "net.mixed" must be a list of strings, found an integer at index 1)"},
      {[&] { s.GetString("net.apiHost.port"); },
       R"(settings.json: "net.apiHost" must be an object, found a string)"},
      {[&] { s.Has("name.first"); }, R"(settings.json: "name" must be an object, found a string)"},
      {[&] { s.GetString("net..apiHost"); }, R"(settings.json: "net..apiHost" is not a valid settings key)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.act), c.message);
  // An empty part anywhere in a key makes it invalid, even for Has, which otherwise answers false
  // for what is absent.
  for (const char* key : {"", ".a", "a.", "."}) EXPECT_THAT(ErrorOf([&] { s.Has(key); }), HasSubstr("valid"));
}

TEST(SettingsTest, SetOverridesCreatesAndRemoves) {
  Settings s = Document();
  s.Set("net.devServerPort", 9090);
  // Neither debug nor overlay exists yet, so Set creates the objects on the way down.
  s.Set("debug.overlay.enabled", true);
  s.Set("net.mirrors", {"only.test"});
  s.Set("name", nullptr);
  // Removing a path that is not there must not create its parents, which the check on root() below
  // confirms.
  s.Set("gone.entirely", nullptr);
  EXPECT_EQ(s.GetInt("net.devServerPort"), 9090);
  EXPECT_TRUE(s.GetBool("debug.overlay.enabled"));
  EXPECT_EQ(s.GetStringList("net.mirrors"), std::vector<std::string>{"only.test"});
  EXPECT_FALSE(s.Has("name"));
  EXPECT_FALSE(s.root().contains("gone"));
  EXPECT_EQ(s.GetString("net.apiHost"), "api.example.test") << "siblings stay";
  EXPECT_EQ(ErrorOf([&] { s.Set("scale.factor", 1); }),
            R"(settings.json: "scale" must be an object, found an integer)");
  // The refused Set left the integer in place instead of replacing it with an object.
  EXPECT_EQ(s.GetInt("scale"), 2);
}

TEST(SettingsTest, LoadTreatsAMissingOrBlankFileAsEmpty) {
  TempDir dir;
  Settings missing = Settings::Load(dir / "settings.json");
  EXPECT_EQ(missing.origin(), (dir / "settings.json").string());
  EXPECT_EQ(missing.root(), nlohmann::json::object());
  WriteFile(dir / "blank.json", " \n\t\n");
  EXPECT_EQ(Settings::Load(dir / "blank.json").root(), nlohmann::json::object());
  // The three leading bytes are a UTF-8 byte order mark, which has to be skipped before parsing.
  WriteFile(dir / "bom.json", "\xEF\xBB\xBF{\"a\": {\"b\": \"c\"}}");
  EXPECT_EQ(Settings::Load(dir / "bom.json").GetString("a.b"), "c");
}

TEST(SettingsTest, LoadRejectsWhatIsNotASettingsObject) {
  TempDir dir;
  WriteFile(dir / "list.json", "[1, 2]");
  // Writing a file inside it creates the directory, which Load is then asked to read as if it were
  // a file.
  WriteFile(dir / "folder/inside", "");
  // A raw newline is not allowed inside a JSON string, so parsing stops within the value. The
  // error may give the position but must not quote the text, since settings can hold credentials.
  WriteFile(dir / "secret.json", "{\"token\": \"s3cr3t\n\"}");
  EXPECT_EQ(ErrorOf([&] { Settings::Load(dir / "list.json"); }),
            (dir / "list.json").string() + ": must hold a JSON object, found a list");
  EXPECT_THAT(ErrorOf([&] { Settings::Load(dir / "folder"); }), HasSubstr((dir / "folder").string()));
  std::string secret_error = ErrorOf([&] { Settings::Load(dir / "secret.json"); });
  EXPECT_THAT(secret_error, HasSubstr("secret.json: not valid JSON at line 1"));
  EXPECT_THAT(secret_error, Not(HasSubstr("s3cr3t")));
  // A number past every JSON number type (found by fuzzing: it escaped as another exception).
  WriteFile(dir / "huge.json", "{\"n\": 333333333333333333e3333333}");
  // The JSON library reports this as an out-of-range error rather than a parse error, so Load has
  // to translate both kinds. No line or column is expected here.
  EXPECT_THAT(ErrorOf([&] { Settings::Load(dir / "huge.json"); }),
              HasSubstr((dir / "huge.json").string() + ": not valid JSON: number overflow"));
}

// The position is where the parser stopped; where the offending token is one character long, Python's
// json module reports the same line and column.
TEST(SettingsTest, ParseErrorsGiveTheLineAndColumnPythonAgreesOn) {
  TempDir dir;
  const std::string broken[] = {
      R"({"a": 1 2})", "{\n  \"a\": 1,\n}", "[\n  1\n  2\n]", "{\"a\": [1, 2,, 3]}", "{\n\n   \"x\": }",
  };
  // Python adds an entry for each file it rejects. One that it accepted would leave its list
  // shorter than ours, and the final comparison would fail.
  std::string script =
      "import json, sys\nout = []\nfor p in sys.argv[1:]:\n  try:\n    json.load(open(p))\n"
      "  except json.JSONDecodeError as e:\n    out.append('line %d, column %d' % (e.lineno, e.colno))\n"
      "print(json.dumps(out))\n";
  WriteFile(dir / "positions.py", script);
  std::string command = "python3 " + (dir / "positions.py").string();
  std::vector<std::string> ours;
  for (size_t i = 0; i < std::size(broken); ++i) {
    auto path = dir / ("broken" + std::to_string(i) + ".json");
    WriteFile(path, broken[i]);
    // Paths are appended in the order in which our own positions are collected, so the two lists
    // line up by index.
    command += " " + path.string();
    std::string message = ErrorOf([&] { Settings::Load(path); });
    EXPECT_THAT(message, HasSubstr(path.string() + ": not valid JSON at "));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(message, m, std::regex("line \\d+, column \\d+"))) << message;
    ours.push_back(m.str());
  }
  std::string out;
  ASSERT_EQ(RunCommand(command, &out), 0);
  EXPECT_EQ(nlohmann::json(ours), nlohmann::json::parse(out));
}

TEST(SettingsTest, TheGlobalSettingsAreReplacedWhole) {
  // A copy, put back at the end because the global settings are shared by every test in the
  // process.
  Settings saved = Settings::Global();
  Settings::SetGlobal(Document());
  EXPECT_EQ(Settings::Global().GetInt("net.devServerPort"), 8080);
  // Global() gives access to the shared instance, so a change made through it is seen by the next
  // call.
  Settings::Global().Set("net.devServerPort", 1);
  EXPECT_EQ(Settings::Global().GetInt("net.devServerPort"), 1);
  // Nothing is merged: the net section disappears and the origin returns to that of a
  // default-built Settings.
  Settings::SetGlobal(Settings());
  EXPECT_FALSE(Settings::Global().Has("net"));
  EXPECT_EQ(Settings::Global().origin(), "settings");
  Settings::SetGlobal(std::move(saved));
}

}  // namespace
}  // namespace engine
