/*
 * Checks how a text is found for the player's language, from parsing the files to choosing the
 * language code and caching what was read. The parser for quoted lines is tested by itself, then
 * through MultiLanguageUtil, which reads files from the language folder, and Localizable, which
 * looks up fixed keys in the player's language. Label texts of prefabs take another path: a host
 * hook supplies the file's text, and CorvanaLabelLanguageData splits it into sections by prefab.
 * Tests that touch files or stored settings build a CoreEnv first and write their files after it.
 */
#include <gtest/gtest.h>

#include "core/text/corvana_label_language_data.h"
#include "core/text/cs_localizable.h"
#include "core/text/localizable.h"
#include "core/text/multi_language_util.h"
#include "core/util/util.h"
#include "support/core_env.h"

namespace tabla {
namespace {

using testing::CoreEnv;
using testing::WriteFile;

// The folder is looked up on each call, so call this only once the test's CoreEnv exists.
void WriteLanguageFile(const std::string& name, const std::string& text) {
  WriteFile(std::filesystem::path(Util::LanguageDirectory()) / name, text);
}

TEST(CSLocalizableTest, LinesSplitAtEverySeparatorAndLoseTheirQuotes) {
  // The lines end in CR LF, LF or CR alone. "a = b" is cut at its inner separator too and the
  // pieces are joined without it, giving ab. Only the outermost quotes are taken off, so the one
  // after Tips stays in the text.
  TextMap texts = ParseCSLocalizable(
      "Retry = \"Retry\"\r\n"
      "Formula = \"a = b\"\n"
      "Tips = \"Tips\" trailing\"\r"
      "Empty = \"\"\n"
      "UpgradeTips = \"Need {0} MB\"\n",
      "EN");
  EXPECT_EQ(texts, (TextMap{{"Retry", "Retry"},
                            {"Formula", "ab"},
                            {"Tips", "Tips\" trailing"},
                            {"Empty", ""},
                            {"UpgradeTips", "Need {0} MB"}}));

  // Each message names the language and the line, counted from 1. An empty line between entries is
  // an error, while the break at the end of the file is not. The separator needs its blanks, and a
  // single quote mark cannot serve as both the opening and the closing one.
  const std::pair<const char*, const char*> broken[] = {
      {"A = \"1\"\n\nB = \"2\"\n", "EN:2: no \" = \" in the line"},
      {"A = \"1\"\nA = \"2\"\n", "EN:2: repeated key"},
      {"A=\"1\"\n", "EN:1: no \" = \" in the line"},
      {"A = \"\n", "EN:1: the text is not in quotes"},
  };
  for (const auto& [text, message] : broken) {
    try {
      ParseCSLocalizable(text, "EN");
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining texts are still tried.
      ADD_FAILURE() << "no error for " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

TEST(MultiLanguageUtilTest, SupportedListsByApplicationKeyOrCommon) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::string app_name;
    std::vector<std::string> support, common;
    bool warns;
  };
  // "Tabla Casino" becomes the key tablacasino and gets three codes. "Nobody" has no key of its
  // own and falls back to common, which gives two.
  const std::string file = R"({"common": "en,ph", "tablacasino": "en,ph,id", "other": "zh"})";
  const Case cases[] = {
      {"application key: AppName without blanks, lower case",
       file,
       "Tabla Casino",
       {"en", "ph", "id"},
       {"en", "ph"},
       false},
      {"unknown application: common", file, "Nobody", {"en", "ph"}, {"en", "ph"}, false},
      {"no common", R"({"tablacasino": "id"})", "Nobody", {}, {}, true},
      {"no file", std::nullopt, "Tabla Casino", {}, {}, true},
      {"not JSON", "en,ph", "Tabla Casino", {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new environment for each case, so that the case without a file does not find the one
    // written before it.
    CoreEnv env;
    env.WriteChannel("gp", "", c.app_name);
    if (c.file) WriteLanguageFile("SupportLanguage.txt", *c.file);
    EXPECT_EQ(MultiLanguageUtil::GetSupportLanguage(), c.support);
    EXPECT_EQ(MultiLanguageUtil::GetCommonLanguage(), c.common);
    // Both getters are called once and each warns for itself, hence two warnings and not one.
    EXPECT_EQ(env.Messages(engine::LogType::Warning).size(), c.warns ? 2u : 0u);
  }
}

// A code is part of a file name in the language folder: codes that would leave it are dropped from
// the list with an error, and no path is made from them.
TEST(MultiLanguageUtilTest, CodesThatWouldLeaveTheLanguageFolderAreRefused) {
  CoreEnv env;
  env.WriteChannel("gp", "", "Tabla");
  // The doubled backslash is JSON's escape, so that code reads x\y. Four of the six codes are
  // refused with one error each, and en and ph keep their order.
  WriteLanguageFile("SupportLanguage.txt", R"({"common": "en,../../evil,a/b,..,x\\y,ph"})");
  EXPECT_EQ(MultiLanguageUtil::GetSupportLanguage(), (std::vector<std::string>{"en", "ph"}));
  EXPECT_EQ(env.Messages(engine::LogType::Error).size(), 4u);
  // A direct lookup throws where the list only logs and drops. The empty code is refused here as
  // well.
  for (const char* code : {"../../evil", "a/b", "..", ""})
    EXPECT_THROW(MultiLanguageUtil::GetCSLocalizableText(code, "Loading", false), std::invalid_argument)
        << code;
  // A hyphen is allowed in a code, and the code is put in upper case for the file name.
  EXPECT_EQ(MultiLanguageUtil::CSLocalizablePath("zh-CN"),
            Util::LanguageDirectory() + "/CSLocalizable_ZH-CN.txt");
}

// A damaged copy in the data folder is copied again from the build and read from there; when the
// build's own copy is broken too, the error stands.
TEST(MultiLanguageUtilTest, ABrokenCopyIsCopiedAgainFromTheStreamingAssets) {
  CoreEnv env;
  const std::string good = "Loading = \"Loading\"\n";
  WriteFile(env.app() / "StreamingAssets/CSLanguage/CSLocalizable_EN.txt", good);
  // The length is given because the text holds a zero byte, at which a plain C string would end:
  // 13 characters up to "Lo", then four more bytes make 17.
  WriteLanguageFile("CSLocalizable_EN.txt", std::string("Loading = \"Lo\0\x17\n\xff", 17));  // damaged
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("en", "Loading", false), "Loading");
  EXPECT_EQ(testing::ReadFile(MultiLanguageUtil::CSLocalizablePath("en")), good);
  // The repair succeeds, yet it still leaves one error in the log saying that the file was copied
  // again.
  ASSERT_EQ(env.Messages(engine::LogType::Error).size(), 1u);
  EXPECT_NE(env.Messages(engine::LogType::Error)[0].find("copied again from"), std::string::npos);

  WriteFile(env.app() / "StreamingAssets/CSLanguage/CSLocalizable_PH.txt", "broken\n");
  WriteLanguageFile("CSLocalizable_PH.txt", "also broken\n");
  EXPECT_THROW(MultiLanguageUtil::GetCSLocalizableText("ph", "Loading", false), std::runtime_error);
  // The damaged file is left as it was; a build copy that cannot be parsed either does not replace
  // it.
  EXPECT_EQ(testing::ReadFile(MultiLanguageUtil::CSLocalizablePath("ph")), "also broken\n");
}

TEST(MultiLanguageUtilTest, PlayerLanguageIsChosenOnceAndStored) {
  struct Case {
    const char* system;
    const char* support;
    const char* chosen;
  };
  // "fil" is mapped to ph and "in" to id, but only if the list supports the result: with "en"
  // alone, "fil" ends as en. An unsupported or empty device language also gives en.
  const Case cases[] = {
      {"fil", "en,ph", "ph"}, {"in", "en,id", "id"}, {"de", "en,ph", "en"},
      {"ph", "en,ph", "ph"},  {"fil", "en", "en"},   {"", "en,ph", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    CoreEnv env;
    env.WriteChannel("gp", "");
    WriteLanguageFile("SupportLanguage.txt", std::string(R"({"common": ")") + c.support + "\"}");
    std::string system = c.system;
    // Captures the variable by reference, so assigning to it later changes the device language
    // without setting a new source.
    SystemLanguage::SetSource([&] { return system; });
    EXPECT_EQ(MultiLanguageUtil::GetPlayerLanguageShort(), c.chosen);
    EXPECT_EQ(PersistentDataMgr::GetString("SelectLanguage"), c.chosen);
    // Later starts keep the choice although the device language changed.
    MultiLanguageUtil::ClearCaches();
    // With the caches cleared, only the stored choice can give the old answer. For "de" with
    // "en,ph", choosing again would now give ph instead of en.
    system = "ph";
    EXPECT_EQ(MultiLanguageUtil::GetPlayerLanguageShort(), c.chosen);
  }
  // With no device language set and no list of supported languages written, the player's language
  // still comes out as en.
  CoreEnv env;
  EXPECT_EQ(MultiLanguageUtil::GetSystemLanguageShort(), "");
  EXPECT_EQ(MultiLanguageUtil::GetPlayerLanguageShort(), "en");
}

TEST(MultiLanguageUtilTest, TextsComeFromTheCachedFileUnlessAskedToReread) {
  CoreEnv env;
  EXPECT_EQ(MultiLanguageUtil::CSLocalizablePath("ph"), Util::LanguageDirectory() + "/CSLocalizable_PH.txt");
  // The last argument tells whether a cached file will do. No file exists yet, so the text is
  // empty.
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("ph", "Retry", true), "");
  WriteLanguageFile("CSLocalizable_PH.txt", "Retry = \"Subukan muli\"\n");
  // Still empty although the file is there now: the earlier miss was cached too. Only the call
  // with false reads the file, and it also refreshes the cache for later calls.
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("ph", "Retry", true), "");
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("ph", "Retry", false), "Subukan muli");
  WriteLanguageFile("CSLocalizable_PH.txt", "Retry = \"Ulitin\"\n");
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("ph", "Retry", true), "Subukan muli");
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("ph", "Retry", false), "Ulitin");
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("ph", "Missing", true), "");
  // The repeated key makes the reread throw before the cache is replaced, so the next cached
  // lookup still returns the last good text.
  WriteLanguageFile("CSLocalizable_PH.txt", "Retry = \"x\"\nRetry = \"y\"\n");
  EXPECT_THROW(MultiLanguageUtil::GetCSLocalizableText("ph", "Retry", false), std::runtime_error);
  EXPECT_EQ(MultiLanguageUtil::GetCSLocalizableText("ph", "Retry", true), "Ulitin");
}

TEST(LocalizableTest, KeyedTextsFollowThePlayersLanguage) {
  CoreEnv env;
  env.WriteChannel("gp", "");
  // Stores the choice directly, so neither the device language nor a list of supported languages
  // plays a part.
  PersistentDataMgr::SetString("SelectLanguage", "ph");
  WriteLanguageFile("CSLocalizable_PH.txt",
                    "CheckingVersion = \"Sinusuri ang bersyon\"\n"
                    "Updating = \"Nag-a-update\"\n"
                    "Loading = \"Naglo-load\"\n"
                    "Cancel = \"Kanselahin\"\n"
                    "UpgradeTips = \"Kailangan ng {0}MB\"\n");
  EXPECT_EQ(Localizable::GetGameStateStr(GameStateType::AppStartup), "Sinusuri ang bersyon");
  EXPECT_EQ(Localizable::GetGameStateStr(GameStateType::AppUpdate), "Nag-a-update");
  EXPECT_EQ(Localizable::GetGameStateStr(GameStateType::AppRun), "Naglo-load");
  // A state without a text gives an empty string and not an error.
  EXPECT_EQ(Localizable::GetGameStateStr(static_cast<GameStateType>(3)), "");
  // The step is put in front of a fixed total, 11 for the version check and 1 for the update
  // check.
  EXPECT_EQ(Localizable::GetVersionCheckStr(4), "Sinusuri ang bersyon (4/11)");
  EXPECT_EQ(Localizable::GetUpdateCheckStr(1), "Nag-a-update (1/1)");
  // The size is passed as text and takes the place of {0} unchanged, so "{0}MB" becomes "5.25MB".
  EXPECT_EQ(Localizable::GetHotUpgradeTips("5.25"), "Kailangan ng 5.25MB");
  // This text is read from the Cancel key, so changing that entry changes both.
  EXPECT_EQ(Localizable::PCConnectAdministrator(), "Kanselahin");
  // The file above has no Retry entry, and a missing key gives an empty text.
  EXPECT_EQ(Localizable::Retry(), "");
  // A constant that is not looked up in the file: it stays English although ph is chosen.
  EXPECT_EQ(Localizable::InitFaild, "Failed initialization! Code:");
}

TEST(LabelLanguageDataTest, SectionsEntriesAndEscapes) {
  // The line before the first section is ignored, and so is Skip, which has no quotes. An empty
  // line closes the section, so After belongs to none. Top/Title appears twice and the later text
  // wins.
  const std::string lf =
      "header line\n"
      "-------- Prefab:UI/Lobby/LobbyPanel.prefab\n"
      "LobbyPanel/Top/Title = \"Welcome\"\n"
      "LobbyPanel/Tips = \"Line one\\nLine two \\\\ done\"\n"
      "LobbyPanel/Eq = \"a = \"b\" c\" tail\n"
      "LobbyPanel/Skip = no quotes\n"
      "LobbyPanel/Top/Title = \"Welcome back\"\n"
      "\n"
      "LobbyPanel/After = \"outside\"\n"
      "-------- Prefab:UI/Shop/ShopPanel.prefab\n"
      "ShopPanel/Buy = \"Buy\"\n"
      "-------- Prefab:UI/Empty\n";
  // The same text with CR LF breaks must give the same data, so both forms go through one set of
  // checks.
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {lf, crlf}) {
    CorvanaLabelLanguageData data("ph", text);
    EXPECT_EQ(data.language, "ph");
    ASSERT_EQ(data.allLabelData.size(), 3u);
    // The section's name loses its .prefab ending. In the Eq line the key runs up to the last
    // equals sign that is followed by a quote, so it contains the first one; the text ends at the
    // last quote, and the tail is dropped.
    EXPECT_EQ(data.allLabelData.at("UI/Lobby/LobbyPanel"),
              (TextMap{{"LobbyPanel/Top/Title", "Welcome back"},
                       {"LobbyPanel/Tips", "Line one\nLine two \\ done"},
                       {"LobbyPanel/Eq = \"a", "b\" c"}}));
    EXPECT_EQ(data.allLabelData.at("UI/Shop/ShopPanel"), (TextMap{{"ShopPanel/Buy", "Buy"}}));
    // A section without entries is still listed, with an empty map.
    EXPECT_TRUE(data.allLabelData.at("UI/Empty").empty());
  }
  // Both headers shorten to A, and a repeated section is an error, unlike a repeated entry.
  EXPECT_THROW(CorvanaLabelLanguageData("en", "-------- Prefab:A.prefab\n\n-------- Prefab:A\n"),
               std::runtime_error);
  EXPECT_EQ(UnescapeLabelText(R"(q\"t\tu\u00e9x\x41 \d \)"),
            "q\"t\tu\xc3\xa9x"
            "A \\d \\");
}

// A very long label line (the entry search once recursed per character and overflowed the stack),
// and line breaks inside a line of a CR LF file, which the whitespace around "=" may take.
TEST(LabelLanguageDataTest, LongLinesAndStrayLineBreaks) {
  const std::string long_text(300000, 'x');
  // The header ends in CR LF, so a lone LF does not end a line. Before the equals sign it counts
  // as blank space, which makes P/Lf an entry; inside the quotes of P/Cut it spoils the match, so
  // two entries remain.
  CorvanaLabelLanguageData data("en", "-------- Prefab:P\r\nP/Long = \"" + long_text +
                                          "\"\r\n"
                                          "P/Lf\n= \"v = w\"\r\nP/Cut = \"a\nb\"\r\n");
  const TextMap& entries = data.allLabelData.at("P");
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries.count("P/Long") && entries.at("P/Long") == long_text);
  // A missing key is compared as "(none)", which gives a readable failure where at() would throw.
  EXPECT_EQ(entries.count("P/Lf") ? entries.at("P/Lf") : "(none)", "v = w");
  // The cut is made at the last equals sign followed by a quote, so the key keeps its own quoted
  // part.
  EXPECT_EQ(MatchLabelEntry("k = \"a\" = \"b\" tail"),
            std::make_pair(std::string_view("k = \"a\""), std::string_view("b")));
  EXPECT_EQ(MatchLabelEntry("no match = here"), std::nullopt);
}

TEST(MultiLanguageUtilTest, LabelFilesComeFromThePackageAndAreCached) {
  CoreEnv env;
  std::vector<std::string> asked;
  std::string text =
      "-------- Prefab:UI/Lobby/LobbyPanel.prefab\nLobbyPanel/Title = \"Maligayang pagdating\"\n";
  // Text and request list are captured by reference: the test can swap the file's content later,
  // and each read of the package leaves its path in the list.
  HostLinks::Get().package_text = [&](const std::string& path) -> std::optional<std::string> {
    asked.push_back(path);
    if (path.ends_with("_PH.txt")) return text;
    return std::nullopt;
  };
  EXPECT_EQ(MultiLanguageUtil::FindLableInfoByPath("UI/Lobby/LobbyPanel", "ph"),
            (TextMap{{"LobbyPanel/Title", "Maligayang pagdating"}}));
  // A prefab without a section gives an empty map. The ph data is already cached, so this lookup
  // asks the host for nothing.
  EXPECT_TRUE(MultiLanguageUtil::FindLableInfoByPath("UI/Other", "ph").empty());
  // A file the host does not have still gives a data object, only one without sections.
  EXPECT_TRUE(MultiLanguageUtil::ReadLanguageLabelInfo("en", true)->allLabelData.empty());
  // Three lookups, two requests: the second one for ph was answered from the cache.
  EXPECT_EQ(asked, (std::vector<std::string>{"Assets/Arts/Config/Runtime/Language/PrefabLabelIn_PH.txt",
                                             "Assets/Arts/Config/Runtime/Language/PrefabLabelIn_EN.txt"}));
  text = "-------- Prefab:UI/Lobby/LobbyPanel.prefab\nLobbyPanel/Title = \"Mabuhay\"\n";
  // The host would now return the new text, but this lookup still uses the cached data. Passing
  // false below forces a fresh read.
  EXPECT_EQ(MultiLanguageUtil::FindLableInfoByPath("UI/Lobby/LobbyPanel", "ph").at("LobbyPanel/Title"),
            "Maligayang pagdating");
  EXPECT_EQ(MultiLanguageUtil::ReadLanguageLabelInfo("ph", false)
                ->allLabelData.at("UI/Lobby/LobbyPanel")
                .at("LobbyPanel/Title"),
            "Mabuhay");
}

}  // namespace
}  // namespace tabla
