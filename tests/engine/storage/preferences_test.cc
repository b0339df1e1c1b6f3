/*
 * Exercises the SQLite-backed preference store and the static PlayerPrefs front that forwards to a
 * bound store. Changes are visible in memory at once and reach the file on Save or when the store
 * is destroyed, so many tests use inner scopes to close one store before opening the next on the
 * same path. Python's sqlite3 serves as an independent reader and writer of the file, and forked
 * children take the tests that kill the process or limit its file size. The rest covers files that
 * cannot be used and their recovery.
 */
#include "engine/storage/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <csignal>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;
using ::testing::HasSubstr;

// Holds a quote that would end an SQL string literal and run the rest as a statement if it were
// pasted into one. It comes back unchanged only when keys and values are bound as parameters.
const std::string kSqlKey = "x'); DROP TABLE prefs; --";

// Runs a Python script with the database path as its argument and parses what it prints as JSON.
nlohmann::json RunPython(const TempDir& dir, const fs::path& db, const std::string& script) {
  // The prefix leaves the open connection in db, and connecting creates a missing file, so tests
  // can also use this to make databases. A script must print exactly one JSON value, which is why
  // those with no result print null or 1.
  WriteFile(dir / "probe.py", "import json, sqlite3, sys\ndb = sqlite3.connect(sys.argv[1])\n" + script);
  std::string out;
  int status = RunCommand("python3 " + (dir / "probe.py").string() + " " + db.string(), &out);
  EXPECT_EQ(status, 0) << out;
  return nlohmann::json::parse(out);
}

// Runs the body in a forked child and returns the raw wait status, to be decoded with the
// WIFEXITED and WIFSIGNALED macros. A failed expectation inside the child would be recorded only
// in the child's memory, so a body reports through its exit code or signal instead.
template <class Body>
int ChildStatus(Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    // Ends the child without running the destructors and exit handlers it inherited from the test
    // process, and keeps it from going on with the remaining tests.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(PreferencesTest, ValuesSurviveSaveAndReopenExactly) {
  TempDir dir;
  auto path = dir / "nested/prefs.db";
  const std::int32_t ints[] = {0, -1, INT32_MIN, INT32_MAX};
  // The edges of the type: a value with no exact binary form, negative zero, the largest finite
  // value, the smallest subnormal and both infinities.
  const float floats[] = {0.1f,
                          -0.0f,
                          3.4028235e38f,
                          1e-45f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  // Each string serves as its own key as well as its value, so the empty key is covered too. The
  // explicit length of 10 keeps the text after the embedded nul, where a plain literal would stop
  // at 3 characters.
  const std::string strings[] = {"", "plain", "ünïcødé ♠♥", std::string("nul\0inside", 10), kSqlKey};
  {
    Preferences prefs(path);
    for (std::int32_t v : ints) prefs.SetInt("int" + std::to_string(v), v);
    for (size_t i = 0; i < std::size(floats); ++i) prefs.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) prefs.SetString(strings[i], strings[i]);
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.GetInt("int-1"), -1) << "visible before saving";
    prefs.Save();
  }
  Preferences prefs(path);
  // The default 7 is not among the stored values, so a lost 0 cannot pass as a default of 0.
  for (std::int32_t v : ints) EXPECT_EQ(prefs.GetInt("int" + std::to_string(v), 7), v);
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.GetFloat("float" + std::to_string(i))),
              std::bit_cast<std::uint32_t>(floats[i]))
        << floats[i];
  for (const auto& s : strings) EXPECT_EQ(prefs.GetString(s, "default"), s);
  // NaN is unequal to itself, so it needs its own check outside the table of floats.
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
}

TEST(PreferencesTest, AKeyOfAnotherTypeOrAbsentGivesTheDefault) {
  TempDir dir;
  Preferences prefs(dir / "prefs.db");
  prefs.SetInt("i", 5);
  prefs.SetFloat("f", 2.5f);
  prefs.SetString("s", "text");
  struct Case {
    const char* key;
    std::int32_t as_int;
    float as_float;
    const char* as_string;
  };
  // Each stored key is read through all three getters: the matching one gives the value, the
  // others their default, with no conversion between int and float.
  const Case cases[] = {
      {"i", 5, -1.f, "def"},
      {"f", -1, 2.5f, "def"},
      {"s", -1, -1.f, "text"},
      {"absent", -1, -1.f, "def"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.as_int) << c.key;
    EXPECT_EQ(prefs.GetFloat(c.key, -1.f), c.as_float) << c.key;
    EXPECT_EQ(prefs.GetString(c.key, "def"), c.as_string) << c.key;
  }
  // A key has one type at a time: storing text under it replaces the integer 5, so GetInt falls
  // back to -1.
  prefs.SetString("i", "now text");
  EXPECT_EQ(prefs.GetInt("i", -1), -1);
  EXPECT_EQ(prefs.GetInt("absent"), 0);
  EXPECT_EQ(prefs.GetString("absent"), "");
}

TEST(PreferencesTest, DeletionsAreSavedLikeValues) {
  TempDir dir;
  auto path = dir / "prefs.db";
  {
    Preferences prefs(path);
    for (const char* k : {"a", "b", "c"}) prefs.SetInt(k, 1);
    prefs.Save();
    // This key is already in the file, so the deletion must be written as a change of its own;
    // dropping the value from memory would let it return on reopening. Deleting a key that was
    // never set does nothing.
    prefs.DeleteKey("a");
    prefs.DeleteKey("never");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
  }  // The destructor saves.
  {
    Preferences prefs(path);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    // The value set after DeleteAll has to survive it, so the save must apply the clearing first
    // and the new value second.
    prefs.DeleteAll();
    prefs.SetInt("after", 2);
    EXPECT_FALSE(prefs.HasKey("b"));
  }
  Preferences prefs(path);
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_FALSE(prefs.HasKey("c"));
  EXPECT_EQ(prefs.GetInt("after"), 2);
}

TEST(PreferencesTest, SavedValuesSurviveAKillAndUnsavedOnesVanish) {
  TempDir dir;
  auto path = dir / "prefs.db";
  // The parent opens no store on this path before the fork, since an SQLite connection must not be
  // carried into a child process.
  int status = ChildStatus([&] {
    Preferences prefs(path);
    prefs.SetInt("coins", 1200);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetString("player", "ana");
    prefs.SetString(kSqlKey, "kept");
    prefs.Save();
    // These three changes exist only in memory when the process dies.
    prefs.SetInt("coins", 0);
    prefs.DeleteKey("player");
    prefs.SetString("unsaved", "lost");
    // SIGKILL cannot be caught, so the store's destructor does not run and cannot save them.
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  // Python opens the file before the store does, so the integrity check sees it as the killed
  // process left it.
  auto check = RunPython(dir, path, "print(json.dumps(db.execute('PRAGMA integrity_check').fetchone()[0]))");
  EXPECT_EQ(check, "ok");
  Preferences prefs(path);
  EXPECT_EQ(prefs.GetInt("coins"), 1200);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.75f);
  EXPECT_EQ(prefs.GetString("player"), "ana");
  EXPECT_EQ(prefs.GetString(kSqlKey), "kept");
  EXPECT_FALSE(prefs.HasKey("unsaved"));
}

TEST(PreferencesTest, AnIndependentReaderSeesTheRowsAndWalJournal) {
  TempDir dir;
  auto path = dir / "prefs.db";
  Preferences prefs(path);
  prefs.SetInt("coins", -42);
  prefs.SetFloat("volume", 0.1f);
  prefs.SetString(kSqlKey, "O'Brien \"quoted\"");
  prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  prefs.Save();

  // The store is still open here, so the rows have to be visible to a second connection right
  // after Save, without waiting for the destructor.
  auto got = RunPython(dir, path, R"(
rows = db.execute('SELECT key, type, value FROM prefs ORDER BY key').fetchall()
mode = db.execute('PRAGMA journal_mode').fetchone()[0]
tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
print(json.dumps({'rows': rows, 'mode': mode, 'tables': tables}))
)");
  // SQLite turns a NaN into NULL, so that row keeps its float type with no value. 0.1f is widened
  // to double, about 0.100000001, and would not equal the double 0.1.
  nlohmann::json expected_rows = {
      {"coins", "int", -42},
      {"nan", "float", nullptr},
      {"volume", "float", static_cast<double>(0.1f)},
      {kSqlKey, "string", "O'Brien \"quoted\""},
  };
  EXPECT_EQ(got["rows"], expected_rows);
  EXPECT_EQ(got["mode"], "wal");
  EXPECT_EQ(got["tables"], nlohmann::json::array({"prefs"}));
}

TEST(PreferencesTest, ReadsRowsAnotherWriterMadeAndKeepsOnesItDoesNotKnow) {
  TempDir dir;
  auto path = dir / "prefs.db";
  RunPython(dir, path, R"(
db.execute('CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)')
db.executemany('INSERT INTO prefs VALUES (?, ?, ?)', [
    ('level', 'int', 12), ('speed', 'float', 1.5), ('name', 'string', 'zoe'),
    ('future', 'vector3', '1,2,3'), ('huge', 'int', 2**40)])
db.commit()
print('null')
)");
  {
    Preferences prefs(path);
    EXPECT_EQ(prefs.GetInt("level"), 12);
    EXPECT_EQ(prefs.GetFloat("speed"), 1.5f);
    EXPECT_EQ(prefs.GetString("name"), "zoe");
    // A row with an unknown type, or an int outside 32 bits such as 2**40, is treated as absent.
    EXPECT_FALSE(prefs.HasKey("future"));
    EXPECT_FALSE(prefs.HasKey("huge"));
    prefs.SetInt("level", 13);
  }
  auto rows =
      RunPython(dir, path, "print(json.dumps(db.execute('SELECT * FROM prefs ORDER BY key').fetchall()))");
  // Only the changed row differs, from 12 to 13. The two rows the store could not read come back
  // as they were, so a save must not rewrite the table from memory alone.
  nlohmann::json expected = {{"future", "vector3", "1,2,3"},
                             {"huge", "int", 1LL << 40},
                             {"level", "int", 13},
                             {"name", "string", "zoe"},
                             {"speed", "float", 1.5}};
  EXPECT_EQ(rows, expected);
}

TEST(PreferencesTest, AFailedSaveLosesNothingAndTheNextOneSucceeds) {
  TempDir dir;
  auto path = dir / "prefs.db";
  {
    Preferences prefs(path);
    prefs.SetString("old", "safe");
    prefs.Save();
  }
  const std::string big(1 << 20, 'b');
  // The file size limit applies to the whole process, so it is lowered in a child to spare the
  // tests that follow. Exit codes tell the failures apart: 1 when the save did not throw, 2 for a
  // wrong message and 3 when the value was lost from memory.
  int status = ChildStatus([&] {
    // Going over the limit raises this signal, which kills the process by default. Once it is
    // ignored, the write fails with an error that the store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    Preferences prefs(path);
    prefs.SetString("big", big);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Just the soft limit drops, to 64 KiB against a value of 1 MiB. Keeping the hard limit lets
    // the process raise the soft one again afterwards.
    rlimit small{64 * 1024, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    try {
      prefs.Save();
      _exit(1);
    } catch (const PreferencesError& e) {
      if (!std::string(e.what()).starts_with("cannot save preferences " + path.string())) _exit(2);
    }
    if (prefs.GetString("big") != big) _exit(3);
    setrlimit(RLIMIT_FSIZE, &saved);
    // The same store saves again with no new Set call, so the failed save must have kept the
    // change pending.
    prefs.Save();
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  Preferences prefs(path);
  EXPECT_EQ(prefs.GetString("old"), "safe");
  EXPECT_EQ(prefs.GetString("big"), big);
}

TEST(PreferencesTest, FilesThatCannotServeAreReportedAndLeftAlone) {
  TempDir dir;
  const std::string text = "my notes, not a database\n" + std::string(5000, 'x');
  WriteFile(dir / "notes.txt", text);
  // A regular file where the path of a later case needs a directory.
  WriteFile(dir / "plain", "x");
  fs::create_directories(dir / "folder");
  // A valid SQLite database whose prefs table has other columns, so finding a table of that name
  // is not enough to accept the file.
  RunPython(dir, dir / "other.db", "db.execute('CREATE TABLE prefs (name TEXT)'); db.commit(); print(1)");
  struct Case {
    fs::path path;
    const char* message;
  };
  const Case cases[] = {
      {dir / "notes.txt", "is not a preference database"},
      {dir / "folder", "cannot open preferences"},
      {dir / "plain/prefs.db", "cannot open preferences"},
      {dir / "other.db", "is not a preference database"},
  };
  for (const auto& c : cases) {
    try {
      Preferences prefs(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const PreferencesError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.path.string()));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  EXPECT_EQ(ReadFile(dir / "notes.txt"), text);
  EXPECT_FALSE(fs::exists(dir / "notes.txt-wal"));
  EXPECT_EQ(ReadFile(dir / "plain"), "x");
  // Still the default journal mode: the table has to be checked before the switch to WAL, since
  // that switch is written into the file.
  EXPECT_EQ(
      RunPython(dir, dir / "other.db", "print(json.dumps(db.execute('PRAGMA journal_mode').fetchone()[0]))"),
      "delete");
  EXPECT_THROW(Preferences(""), PreferencesError);
}

// Garbage, a database damaged past its header, and another program's database: each is moved aside
// whole, an error names both files, and the store starts empty and works.
TEST(PreferencesTest, OpenRecoveringMovesABadFileAsideAndStartsEmpty) {
  tabla::testing::LogCapture log;
  TempDir dir;
  const std::string garbage = "not a database at all\n" + std::string(9000, '\x5a');
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"garbage", [&](const fs::path& p) { WriteFile(p, garbage); }},
      {"damaged",
       [&](const fs::path& p) {
         {
           // The inner scope closes the store before the bytes are read, so the rows are in the
           // main file and not still in its write-ahead log.
           Preferences good(p);
           for (int i = 0; i < 200; ++i) good.SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadFile(p);
         // An SQLite header takes the first 100 bytes. Leaving those whole makes the file look
         // like a database until its pages are read.
         for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
         WriteFile(p, bytes);
       }},
      {"foreign",
       [&](const fs::path& p) {
         RunPython(dir, p, "db.execute('CREATE TABLE prefs (name TEXT)'); db.commit(); print(1)");
       }},
  };
  for (const Case& c : cases) {
    const fs::path path = dir / (std::string(c.name) + ".db");
    c.make(path);
    // Kept to show that the moved file is the original byte for byte.
    const std::string before = ReadFile(path);
    // Drops whatever making the file logged, so that exactly one entry can be expected below.
    log.clear();
    std::unique_ptr<Preferences> prefs;
    ASSERT_NO_THROW(prefs = Preferences::OpenRecovering(path)) << c.name;
    EXPECT_FALSE(prefs->HasKey("key1")) << c.name;
    prefs->SetInt("fresh", 1);
    prefs->Save();

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with(std::string(c.name) + ".db.bad-")) aside.push_back(entry.path());
    // One file per case: the prefix would also match a second copy or a side file moved under the
    // same name.
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_EQ(ReadFile(aside[0]), before) << c.name;
    ASSERT_EQ(log.size(), 1u) << c.name;
    EXPECT_EQ(log[0].type, LogType::Error);
    EXPECT_THAT(log[0].message, HasSubstr(path.string()));
    EXPECT_THAT(log[0].message, HasSubstr(aside[0].string()));
  }
  // What cannot be opened at all is not a bad file: nothing is moved.
  fs::create_directories(dir / "folder");
  EXPECT_THROW(Preferences::OpenRecovering(dir / "folder"), PreferencesError);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST(PreferencesTest, ARelativePathIsAlwaysAPlainFileName) {
  TempDir dir;
  fs::path cwd = fs::current_path();
  fs::current_path(dir.path());
  {
    // SQLite can read a name starting with file: as a URI and takes :memory: as a database with no
    // file. Either way the value would be gone once the store closes.
    Preferences prefs("file:prefs.db?mode=memory");
    prefs.SetInt("k", 1);
  }
  {
    Preferences prefs(":memory:");
    prefs.SetInt("k", 2);
  }
  // The working directory belongs to the whole process, so it is put back before the temporary
  // directory goes. The absolute paths below then show that real files with these names were made.
  fs::current_path(cwd);
  EXPECT_EQ(Preferences(dir / "file:prefs.db?mode=memory").GetInt("k"), 1);
  EXPECT_EQ(Preferences(dir / ":memory:").GetInt("k"), 2);
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Reset();
    Log::SetStderrSink(false);
    // The listener captures this, so the log is reset in TearDown while the fixture still exists.
    Log::AddListener([this](const LogEntry& e) {
      if (e.type == LogType::Error) errors.push_back(e.message);
    });
    PlayerPrefs::Bind(nullptr);
  }
  void TearDown() override {
    PlayerPrefs::Bind(nullptr);
    Log::Reset();
  }
  std::vector<std::string> errors;
};

TEST_F(PlayerPrefsTest, UnboundGivesDefaultsAndReportsDroppedChangesOnce) {
  EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  // Reads with no store bound are silent, since the default is a full answer; only lost changes
  // are worth an error.
  EXPECT_TRUE(errors.empty());
  PlayerPrefs::SetInt("k", 1);
  PlayerPrefs::SetString("k", "v");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  // Four calls that could not take effect give a single error between them.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("PlayerPrefs"));
}

TEST_F(PlayerPrefsTest, ForwardsToTheBoundStoreUntilItGoes) {
  TempDir dir;
  {
    Preferences prefs(dir / "prefs.db");
    PlayerPrefs::Bind(&prefs);
    PlayerPrefs::SetInt("i", 4);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("s", "v");
    PlayerPrefs::DeleteKey("f");
    PlayerPrefs::Save();
    EXPECT_EQ(prefs.GetInt("i"), 4);
    EXPECT_FALSE(prefs.HasKey("f"));
    EXPECT_EQ(PlayerPrefs::GetString("s"), "v");
  }
  EXPECT_EQ(PlayerPrefs::bound(), nullptr) << "a store unbinds itself when destroyed";
  // The store's value 4 is no longer reachable through the front, yet it is in the file, as the
  // next line shows.
  EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
  EXPECT_EQ(Preferences(dir / "prefs.db").GetInt("i"), 4);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace engine
