/*
 * Keeps typed values in memory and mirrors them to one SQLite table. Opening a store reads the
 * rows it understands into a map; getters answer from that map, setters change it and note the
 * change as pending, and Save writes the pending changes in a single transaction. Once the store
 * is constructed, one mutex guards the map, the pending changes and the database work. PlayerPrefs
 * forwards static calls to the store bound through an atomic pointer.
 */
#include "engine/storage/preferences.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fmt/chrono.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::int32_t, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// The order must match the alternatives of Value, because Value::index() picks the name written to
// the row: a float has index 1 and is stored as "float". Reordering one without the other would
// make existing rows read as another type.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

struct DbCloser {
  // The constructor's failure path resets db while prepared statements may still exist;
  // sqlite3_close_v2 allows that and keeps the connection until the last of them is finalized.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Thrown inside this file with SQLite's code, then turned into a PreferencesError naming the file.
struct SqlFailure {
  int code;
  std::string message;
};

[[noreturn]] void Fail(sqlite3* db) {
  // Code and message are copied out at once, since a later call on the connection can overwrite
  // both, such as the rollback in Write.
  throw SqlFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
}

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db);
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  // The persistent flag tells SQLite that the statement will be kept and reused, as upsert and
  // erase are.
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail(db);
  return Statement(s);
}

void BindText(sqlite3* db, sqlite3_stmt* s, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the text has to live only for this call;
  // the explicit size means it needs no terminating null.
  if (sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    Fail(db);
}

void BindValue(sqlite3* db, sqlite3_stmt* s, int index, const Value& value) {
  int rc = SQLITE_OK;
  switch (value.index()) {
    case 0:
      rc = sqlite3_bind_int(s, index, std::get<0>(value));
      break;
    case 1:
      // A float widens to double exactly, so 0.1f is the same float again once ReadValue narrows
      // it.
      rc = sqlite3_bind_double(s, index, std::get<1>(value));
      break;  // NaN binds as NULL.
    case 2:
      return BindText(db, s, index, std::get<2>(value));
  }
  if (rc != SQLITE_OK) Fail(db);
}

// Runs a statement that returns no rows and makes it ready for the next bindings.
void StepDone(sqlite3* db, sqlite3_stmt* s) {
  // The result is held back until the statement is reset, which must happen after a failure too: a
  // statement still in mid-run refuses new bindings.
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc != SQLITE_DONE) Fail(db);
}

std::string_view ColumnText(sqlite3_stmt* s, int column) {
  // The text is fetched before its byte count, as the conversion to text can change the length.
  // The view points into SQLite's memory and is good only until the statement moves on.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : "";
}

// Rows of a type this build does not know are skipped (and kept in the file).
std::optional<Value> ReadValue(sqlite3_stmt* s) {
  std::string_view type = ColumnText(s, 1);
  if (type == kTypeNames[0]) {
    std::int64_t v = sqlite3_column_int64(s, 2);
    // An integer outside the 32-bit range counts as unreadable: 2147483648 is skipped, not wrapped
    // to a negative number.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return Value(static_cast<std::int32_t>(v));
  }
  if (type == kTypeNames[1]) {
    // The counterpart of BindValue: a NULL in a float row stands for NaN, where
    // sqlite3_column_double would give 0.
    if (sqlite3_column_type(s, 2) == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
    return Value(static_cast<float>(sqlite3_column_double(s, 2)));
  }
  if (type == kTypeNames[2]) return Value(std::string(ColumnText(s, 2)));
  return std::nullopt;
}

// SQLite reads "file:..." and ":memory:" specially; a relative path must stay a plain file name.
std::string SqlitePathOf(const fs::path& path) {
  // For example "file:x" becomes "./file:x" on a system with forward slashes.
  if (path.is_relative()) return (fs::path(".") / path).string();
  return path.string();
}

[[noreturn]] void ThrowOpenError(const fs::path& path, const SqlFailure& failure) {
  // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT. Just the two codes tested below give PreferencesFileError, on
  // which OpenRecovering moves the file; a file that is merely locked must not end up there.
  const int code = failure.code & 0xff;
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
    throw PreferencesFileError(fmt::format("{} is not a preference database ({}); it was left untouched",
                                           path.string(), failure.message));
  throw PreferencesError(fmt::format("cannot open preferences {}: {}", path.string(), failure.message));
}

// A name beside `path` that is free: "<name>.bad-<UTC stamp>", with a number added when needed.
fs::path AsideName(const fs::path& path) {
  const auto now = std::chrono::system_clock::now();
  const std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", std::chrono::floor<std::chrono::seconds>(now));
  fs::path aside = path;
  aside += ".bad-" + stamp;
  // The stamp has whole seconds, so a second move within one second needs a number: "-2", then
  // "-3". The WAL name must be free as well, because that file moves along.
  for (int n = 2; files::Exists(aside) || files::Exists(fs::path(aside) += "-wal"); ++n) {
    aside = path;
    aside += fmt::format(".bad-{}-{}", stamp, n);
  }
  return aside;
}

}  // namespace

struct Preferences::Impl {
  fs::path path;
  mutable std::mutex mu;
  // Declared before the statements, so that destruction, which runs in reverse order, finalizes
  // them before the connection closes.
  Db db;
  Statement upsert;
  Statement erase;
  ValueMap values;
  // Changes since the last save: a value to write, or nullopt for a key to delete.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  // Set by DeleteAll. Write then empties the table before it applies pending, so keys set after
  // the wipe survive it.
  bool wipe_on_save = false;

  void Open();
  void Load(bool is_new);
  void Write();

  // The caller must hold mu. Locking here would deadlock Get and HasKey, as std::mutex is not
  // recursive. The pointer is good only while the lock is held.
  const Value* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }
  void Set(std::string_view key, Value value) {
    std::lock_guard lock(mu);
    // The copy comes first because the next line moves value away. Setting a key twice before a
    // save leaves one pending entry, with the later value.
    values.insert_or_assign(std::string(key), value);
    pending.insert_or_assign(std::string(key), std::move(value));
  }
  template <class T>
  T Get(std::string_view key, T default_value) const {
    std::lock_guard lock(mu);
    const Value* v = Find(key);
    // get_if gives null when another type is stored: after SetInt("a", 5), GetFloat("a", 1)
    // returns 1.
    const T* typed = v ? std::get_if<T>(v) : nullptr;
    return typed ? *typed : default_value;
  }
};

void Preferences::Impl::Open() {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(SqlitePathOf(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite can hand back a handle even when opening fails. Taking ownership before the check gets
  // it closed, and Fail can still read its message.
  db.reset(raw);
  if (rc != SQLITE_OK) {
    if (!raw) throw SqlFailure{rc, sqlite3_errstr(rc)};
    Fail(raw);
  }
  sqlite3_extended_result_codes(raw, 1);
  // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(raw, 5000);
}

void Preferences::Impl::Load(bool is_new) {
  sqlite3* raw = db.get();
  // A new file is ours from the start and holds nothing yet: it is set up (WAL mode, the table)
  // without syncs; a crash meanwhile leaves at worst a damaged empty file, which the next start moves
  // aside (OpenRecovering).
  Exec(raw, is_new ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL");
  if (is_new) Exec(raw, "PRAGMA journal_mode=WAL");
  try {
    // IF NOT EXISTS accepts a table named prefs of whatever shape, so a foreign one shows up only
    // when the two statements below fail to prepare.
    Exec(raw, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
    upsert = Prepare(raw,
                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    erase = Prepare(raw, "DELETE FROM prefs WHERE key = ?1");
  } catch (const SqlFailure& failure) {
    // The file is a database, but its prefs table is someone else's.
    if ((failure.code & 0xff) == SQLITE_ERROR) throw SqlFailure{SQLITE_NOTADB, failure.message};
    throw;
  }
  // Only once the file has proved to be ours, as the journal mode stays with the file.
  if (!is_new) Exec(raw, "PRAGMA journal_mode=WAL");
  Exec(raw, "PRAGMA synchronous=NORMAL");
  Statement select = Prepare(raw, "SELECT key, type, value FROM prefs");
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    // emplace makes an owned string of the key before the next step invalidates the view. A row
    // that ReadValue rejects is left out of the map but stays in the table.
    if (auto value = ReadValue(select.get())) values.emplace(ColumnText(select.get(), 0), std::move(*value));
  }
  if (rc != SQLITE_DONE) Fail(raw);
}

void Preferences::Impl::Write() {
  sqlite3* raw = db.get();
  // IMMEDIATE takes the write lock up front, so waiting for another writer happens before a row is
  // touched. It stands outside the try because a failed BEGIN leaves nothing to roll back.
  Exec(raw, "BEGIN IMMEDIATE");
  try {
    if (wipe_on_save) Exec(raw, "DELETE FROM prefs");
    for (const auto& [key, value] : pending) {
      if (!value) {
        BindText(raw, erase.get(), 1, key);
        StepDone(raw, erase.get());
        continue;
      }
      BindText(raw, upsert.get(), 1, key);
      BindText(raw, upsert.get(), 2, kTypeNames[value->index()]);
      BindValue(raw, upsert.get(), 3, *value);
      StepDone(raw, upsert.get());
    }
    Exec(raw, "COMMIT");
  } catch (const SqlFailure&) {
    // The result is ignored, so that the caller hears of the first failure and not of a failed
    // rollback.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

Preferences::Preferences(const fs::path& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  if (path.empty()) throw PreferencesError("cannot open preferences: the path is empty");
  try {
    if (path.has_parent_path()) files::CreateDirectories(path.parent_path());
    std::error_code ec;
    // Asked before Open, which creates the file. If the check itself fails, the file counts as
    // existing, so the setup without syncs is not used on one that may hold data.
    const bool is_new = !fs::exists(path, ec) && !ec;
    impl_->Open();
    impl_->Load(is_new);
  } catch (const FileError& e) {
    throw PreferencesError(fmt::format("cannot open preferences {}: {}", path.string(), e.what()));
  } catch (const SqlFailure& failure) {
    impl_->db.reset();
    ThrowOpenError(path, failure);
  }
}

std::unique_ptr<Preferences> Preferences::OpenRecovering(const fs::path& path) {
  try {
    return std::make_unique<Preferences>(path);
  } catch (const PreferencesFileError& e) {
    const fs::path aside = AsideName(path);
    try {
      // The journal files go with the file they belong to (a WAL may be replayed into the wrong one).
      for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = path, to = aside;
        from += suffix;
        to += suffix;
        if (files::Exists(from)) files::Move(from, to);
      }
      // The main file goes last, so a new database is not created at path while old journal files
      // still lie beside it.
      files::Move(path, aside);
    } catch (const FileError& move_error) {
      throw PreferencesError(fmt::format("{}; moving it aside failed: {}", e.what(), move_error.what()));
    }
    Log::Error(fmt::format("The preferences in {} could not be read ({}); the file was moved to {} and the "
                           "preferences start empty",
                           path.string(), e.what(), aside.string()));
    // Nothing is left at path, so this creates a new file. A failure here goes to the caller and
    // is not recovered from again.
    return std::make_unique<Preferences>(path);
  }
}

Preferences::~Preferences() {
  // Unbinding comes first, so PlayerPrefs calls made from now on no longer pick up this store.
  if (PlayerPrefs::bound() == this) PlayerPrefs::Bind(nullptr);
  try {
    // An exception leaving a destructor would end the program, so it is caught and logged.
    Save();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

const fs::path& Preferences::path() const {
  return impl_->path;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t default_value) const {
  return impl_->Get(key, default_value);
}

float Preferences::GetFloat(std::string_view key, float default_value) const {
  return impl_->Get(key, default_value);
}

std::string Preferences::GetString(std::string_view key, std::string_view default_value) const {
  // The conversion makes Get look for std::string, the alternative that Value holds.
  return impl_->Get(key, std::string(default_value));
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
  impl_->Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
  impl_->Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  impl_->Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mu);
  return impl_->Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->values.find(key);
  if (it != impl_->values.end()) impl_->values.erase(it);
  // Recorded even when the key is not in values, since the file may hold a row for it that
  // ReadValue skipped.
  impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
  std::lock_guard lock(impl_->mu);
  impl_->values.clear();
  // Earlier changes no longer matter once the table is to be emptied; later ones collect here
  // again.
  impl_->pending.clear();
  impl_->wipe_on_save = true;
}

void Preferences::Save() {
  std::lock_guard lock(impl_->mu);
  if (!impl_->wipe_on_save && impl_->pending.empty()) return;
  try {
    impl_->Write();
  } catch (const SqlFailure& failure) {
    throw PreferencesError(
        fmt::format("cannot save preferences {}: {}", impl_->path.string(), failure.message));
  }
  // Reached only after a commit. When Write throws, both fields keep their content and the next
  // Save repeats the whole work.
  impl_->pending.clear();
  impl_->wipe_on_save = false;
}

// PlayerPrefs

namespace {

std::atomic<Preferences*> bound_store{nullptr};
std::atomic<bool> reported_unbound{false};

Preferences* StoreForChange() {
  Preferences* store = bound_store.load();
  // exchange returns the previous value, so of several threads arriving together just one logs.
  // Getters and HasKey do not come through here and stay silent.
  if (!store && !reported_unbound.exchange(true))
    Log::Error("PlayerPrefs: no preference store is bound; changes are dropped");
  return store;
}

}  // namespace

void PlayerPrefs::Bind(Preferences* store) {
  bound_store.store(store);
  // Rearms the error, so the next change made with nothing bound is logged again.
  reported_unbound.store(false);
}

Preferences* PlayerPrefs::bound() {
  return bound_store.load();
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t default_value) {
  // Read once into a local, so the test and the call use the same pointer even if Bind runs in
  // between.
  Preferences* store = bound();
  return store ? store->GetInt(key, default_value) : default_value;
}

float PlayerPrefs::GetFloat(std::string_view key, float default_value) {
  Preferences* store = bound();
  return store ? store->GetFloat(key, default_value) : default_value;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view default_value) {
  Preferences* store = bound();
  return store ? store->GetString(key, default_value) : std::string(default_value);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  if (auto* store = StoreForChange()) store->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (auto* store = StoreForChange()) store->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (auto* store = StoreForChange()) store->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  Preferences* store = bound();
  return store && store->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (auto* store = StoreForChange()) store->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  if (auto* store = StoreForChange()) store->DeleteAll();
}

void PlayerPrefs::Save() {
  Preferences* store = StoreForChange();
  if (!store) return;
  try {
    store->Save();
  } catch (const PreferencesError& e) {
    Log::Error(e.what());
  }
}

}  // namespace engine
