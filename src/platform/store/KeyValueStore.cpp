#include "store/KeyValueStore.hpp"

#include <fmt/chrono.h>
#include <sqlite3.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cctype>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "core/DebugLog.hpp"

namespace sp {

namespace {

namespace fs = std::filesystem;

// Type codes as written to the file; they are part of the file format, never renumber them.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Another process holding the write lock (a second copy of the game) must not stall a frame
// for long; a refused write is kept in memory and retried.
constexpr int kBusyTimeoutMs = 20;

// The value column has no declared type, so SQLite keeps each value exactly as bound
// (no conversion of integral reals or numeric-looking text).
constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSelectSql = "SELECT key, type, value FROM kv";

// Only these codes mean the bytes themselves are bad; anything else (locked, no space, no
// permission) leaves the file alone, since moving a healthy file aside would lose progress.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// With its article, for log lines.
const char* TypeName(KeyValueStore::ValueType type) {
  switch (type) {
    case KeyValueStore::ValueType::Int:
      return "an int";
    case KeyValueStore::ValueType::Float:
      return "a float";
    case KeyValueStore::ValueType::String:
      return "a string";
  }
  return "?";
}

// Steps a statement that yields at most one text row; the text, or the error code.
int StepText(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      text = chars != nullptr ? chars : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      text.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += std::string(suffix);
  return out;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Access access) : file_(std::move(file)) {
  if (access == Access::ReadOnly) OpenReadOnly();
  else Open();
}

void KeyValueStore::OpenReadOnly() {
  readOnly_ = true;
  std::string reason = "no saved file yet";
  if (Exists(file_) && TryOpenReadOnly(reason) == OpenResult::Ok) return;
  Close();
  values_.clear();
  LogError("store {} cannot be read ({}); this run starts from the defaults and saves nothing", file_.string(), reason);
}

void KeyValueStore::RefreshFromFile() {
  std::map<std::string, Value, std::less<>> fresh;
  std::vector<std::string> skipped;
  if (const int rc = ReadRows(db_, fresh, skipped); rc != SQLITE_OK && rc != SQLITE_DONE) return;
  for (auto& [key, value] : fresh)
    if (!pending_.contains(key)) values_[key] = std::move(value);
}

KeyValueStore::~KeyValueStore() {
  // Shutdown must go on even if the last save or its log line fails (out of memory).
  try {
    if (db_ != nullptr && !readOnly_ && !pending_.empty()) {
      RetryPending();
      if (!pending_.empty())
        LogError("store {}: {} changed key(s) could not be saved before closing", file_.string(), pending_.size());
    }
  } catch (...) {
  }
  Close();
}

void KeyValueStore::Open() {
  std::string reason;
  OpenResult result = TryOpen(reason);
  if (result == OpenResult::Damaged) {
    // Closing normally would checkpoint or reset the -wal; it belongs to the damaged copy.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
    // Progress is worth keeping: what can still be read goes into the fresh store.
    std::map<std::string, Value, std::less<>> rescued = Rescue();
    if (MoveAside(reason)) {
      reason.clear();
      result = TryOpen(reason);
      if (result == OpenResult::Ok && !rescued.empty()) {
        for (auto& [key, value] : rescued) Set(key, std::move(value));
        Log("store {}: {} value(s) rescued from the damaged file", file_.string(), rescued.size());
      }
    }
  }
  if (result == OpenResult::Unavailable && Exists(file_)) {
    // Readable but not writable (a read-only folder, a full disk): the player's values still count.
    Close();
    std::string readReason;
    if (TryOpenReadOnly(readReason) == OpenResult::Ok) {
      readOnly_ = true;
      LogError("store {} cannot be written ({}); its values are read but changes will not be saved this run",
               file_.string(), reason);
      return;
    }
    reason += "; read-only: " + readReason;
  }
  if (result != OpenResult::Ok) {
    Close();
    values_.clear();
    LogError("store {} cannot be opened ({}); settings and progress will not be saved this run", file_.string(),
             reason);
  }
}

std::size_t KeyValueStore::MaxFolderBytes() {
  // Room for "/prefs.db-journal" and the like, with a margin.
  constexpr int kFileNameRoom = 32;
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const int longest = vfs != nullptr ? vfs->mxPathname : 512;
  return static_cast<std::size_t>(std::max(longest - kFileNameRoom, 0));
}

std::string KeyValueStore::ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') uri += c;
    else uri += fmt::format("%{:02X}", u);
  }
  return uri + "?immutable=1";
}

KeyValueStore::OpenResult KeyValueStore::TryOpenReadOnly(std::string& reason) {
  // The usual read-only open sees the -wal of an earlier run; it needs a -shm file, which a
  // read-only folder cannot get, so the file is then read as it stands on disk.
  for (const bool immutable : {false, true}) {
    Close();
    const std::string name = immutable ? ImmutableUri(file_) : file_.string();
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    std::string tables;
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      rc = StepText(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", tables);
    }
    if (rc == SQLITE_OK) rc = tables == "0" ? SQLITE_OK : LoadRows();
    if (rc == SQLITE_OK) return OpenResult::Ok;
    reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // A file another process is writing is never read as it stands: it may be half written.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) break;
  }
  Close();
  values_.clear();
  return OpenResult::Unavailable;
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& reason) {
  if (file_.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    if (ec) {
      reason = fmt::format("cannot create folder {}: {}", file_.parent_path().string(), ec.message());
      return OpenResult::Unavailable;
    }
  }

  const auto failed = [&](int rc) {
    reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  };

  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Everything up to the journal switch only reads, so a file we reject is moved aside
  // exactly as it was found.
  std::string check;
  rc = StepText(db_, "PRAGMA quick_check(1)", check);
  if (rc != SQLITE_OK) return failed(rc);
  if (check != "ok") {
    reason = fmt::format("integrity check: {}", check);
    return OpenResult::Damaged;
  }
  rc = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if ((rc & 0xff) == SQLITE_ERROR) {
    // No kv table yet is a new store; a kv table of another shape is not one of ours.
    std::string tables;
    rc = StepText(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", tables);
    if (rc != SQLITE_OK) return failed(rc);
    if (tables != "0") {
      reason = fmt::format("not a key-value store: {}", sqlite3_errmsg(db_));
      return OpenResult::Damaged;
    }
  } else if (rc != SQLITE_OK) {
    return failed(rc);
  }

  // WAL keeps a commit to one append, so writing on every change stays cheap; NORMAL sync
  // survives the app being killed, and at worst loses the last writes on power loss.
  std::string mode;
  rc = StepText(db_, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return failed(rc);
  if (mode != "wal") LogWarning("store {}: journal mode is '{}' instead of 'wal'", file_.string(), mode);
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
#if defined(__EMSCRIPTEN__)
  // In the browser the file lives in memory until the page copies its folder to IndexedDB:
  // every commit asks for that copy, which the page makes after the frame, off its path.
  sqlite3_commit_hook(
      db_,
      [](void*) -> int {
        EM_ASM({
          if (Module.requestSave) Module.requestSave();
        });
        return 0;
      },
      nullptr);
#endif

  if (upsert_ == nullptr) {
    rc = sqlite3_exec(db_, kSchemaSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
  }

  rc = LoadRows();
  if (rc != SQLITE_OK) return failed(rc);
  // A file without write permission opens read-only without an error; writes would fail later.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return OpenResult::Unavailable;
  }
  return OpenResult::Ok;
}

int KeyValueStore::ReadRows(sqlite3* db, std::map<std::string, Value, std::less<>>& out,
                            std::vector<std::string>& skipped) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelectSql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const auto* keyChars = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    std::string key(keyChars != nullptr ? keyChars : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const int type = sqlite3_column_int(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        out.emplace(std::move(key), static_cast<int>(v));
        continue;
      }
    } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
      // Only a hand-edited file holds a finite real beyond a float's range.
      const double v = sqlite3_column_double(stmt, 2);
      if (!std::isfinite(v) || std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max())) {
        out.emplace(std::move(key), static_cast<float>(v));
        continue;
      }
    } else if (type == kTypeFloat && storage == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      out.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
      continue;
    } else if (type == kTypeString && storage == SQLITE_TEXT) {
      const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      out.emplace(std::move(key), std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
      continue;
    }
    skipped.push_back(std::move(key));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int KeyValueStore::LoadRows() {
  values_.clear();
  std::vector<std::string> skipped;
  const int rc = ReadRows(db_, values_, skipped);
  if (rc == SQLITE_OK && !skipped.empty())
    LogWarning("store {}: ignored {} row(s) with an unreadable value: {}", file_.string(), skipped.size(),
               fmt::join(skipped, ", "));
  return rc;
}

std::map<std::string, KeyValueStore::Value, std::less<>> KeyValueStore::Rescue() const {
  // Immutable: SQLite neither writes nor locks the file, so the copy moved aside stays as found.
  std::map<std::string, Value, std::less<>> rescued;
  const std::string uri = ImmutableUri(file_);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    std::vector<std::string> skipped;
    (void)ReadRows(db, rescued, skipped); // whatever came before the first bad page
  }
  sqlite3_close_v2(db);
  return rescued;
}

void KeyValueStore::Close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool KeyValueStore::MoveAside(const std::string& reason) {
  const std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(std::time(nullptr)));
  fs::path aside = WithSuffix(file_, ".corrupt-" + stamp);
  // Two damaged files within one second (or a clock set back) must not overwrite each other.
  for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")) || Exists(WithSuffix(aside, "-shm")); ++n)
    aside = WithSuffix(file_, fmt::format(".corrupt-{}-{}", stamp, n));

  std::error_code ec;
  fs::rename(file_, aside, ec);
  if (ec) {
    LogError("store file {} is damaged ({}) but could not be moved to {}: {}", file_.string(), reason, aside.string(),
             ec.message());
    return false;
  }
  // The journal files belong to the damaged database; left behind they would be replayed
  // into the fresh one.
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(file_, companion);
    if (!Exists(from)) continue;
    fs::rename(from, WithSuffix(aside, companion), ec);
    if (ec) fs::remove(from, ec);
  }
  LogError("store file {} is damaged ({}); moved it to {} and started an empty store", file_.string(), reason,
           aside.string());
  return true;
}

int KeyValueStore::GetInt(std::string_view key, int def) { return Get(key, def, ValueType::Int); }

float KeyValueStore::GetFloat(std::string_view key, float def) { return Get(key, def, ValueType::Float); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) {
  return Get(key, std::string(def), ValueType::String);
}

template <class T>
T KeyValueStore::Get(std::string_view key, T def, ValueType asked) {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  const auto held = static_cast<ValueType>(it->second.index());
  if (reportedMismatches_.emplace(std::string(key), asked).second)
    LogWarning("store key \"{}\" holds {} but was read as {}; using the default", key, TypeName(held), TypeName(asked));
  return def;
}

bool KeyValueStore::SetInt(std::string_view key, int value) { return Set(key, value); }

bool KeyValueStore::SetFloat(std::string_view key, float value) { return Set(key, value); }

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (value.size() > kMaxValueBytes) {
    LogError("store {}: the value of \"{}\" is {} bytes, more than the {} a value may hold; not stored", file_.string(),
             key.substr(0, kMaxKeyBytes), value.size(), kMaxValueBytes);
    return false;
  }
  return Set(key, std::string(value));
}

bool KeyValueStore::Set(std::string_view key, Value value) {
  if (key.size() > kMaxKeyBytes) {
    LogError("store {}: a key of {} bytes is longer than the {} allowed; not stored", file_.string(), key.size(),
             kMaxKeyBytes);
    return false;
  }
  auto it = values_.find(key);
  if (txnBefore_ && !txnBefore_->contains(key))
    txnBefore_->emplace(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
  if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
  else it->second = std::move(value);
  if (db_ == nullptr || readOnly_) return true;

  std::string error;
  if (txnBefore_) {
    // Inside a transaction a refused write fails the whole of it; nothing is kept for retry.
    if (!WriteRow(it->first, it->second, error)) {
      if (!txnFailed_) LogError("store {}: cannot save \"{}\" in a transaction ({})", file_.string(), it->first, error);
      txnFailed_ = true;
      return false;
    }
    return true;
  }
  if (!WriteRow(it->first, it->second, error)) {
    pending_.insert(it->first);
    if (!writeFailing_) {
      writeFailing_ = true;
      LogError("store {}: cannot save \"{}\" ({}); keeping it in memory and retrying on later writes", file_.string(),
               it->first, error);
    }
    return true;
  }
  pending_.erase(it->first);
  if (!writeFailing_) return true;
  RetryPending();
  if (pending_.empty()) {
    writeFailing_ = false;
    Log("store {}: saving works again; every waiting key is saved", file_.string());
  }
  return true;
}

bool KeyValueStore::WriteRow(const std::string& key, const Value& value, std::string& error) {
  if (upsert_ == nullptr) return false;
  // A bind that fails (a value past SQLite's own limits) would leave NULL in its place and
  // the row would be written without its value.
  int rc = sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTypeInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTypeFloat);
    // Every float is exactly representable as a double, so the round trip is lossless.
    if (rc == SQLITE_OK)
      rc = std::isnan(*f) ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
  } else {
    const auto& s = std::get<std::string>(value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kTypeString);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  } else {
    error = sqlite3_errstr(rc);
  }
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

void KeyValueStore::RetryPending() {
  std::string error;
  for (auto it = pending_.begin(); it != pending_.end();) {
    const auto value = values_.find(*it);
    if (value != values_.end() && !WriteRow(value->first, value->second, error)) return;
    it = pending_.erase(it);
  }
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<KeyValueStore::ValueType> KeyValueStore::TypeOf(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return static_cast<ValueType>(it->second.index());
}

const std::filesystem::path& KeyValueStore::File() const { return file_; }

bool KeyValueStore::InTransaction(const std::function<bool(sqlite3* db)>& body) {
  if (db_ == nullptr) return false;
  if (txnBefore_) {
    LogError("store {}: a transaction was started inside another one; refused", file_.string());
    return false;
  }
  if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    LogWarning("store {}: cannot begin a transaction ({})", file_.string(), sqlite3_errmsg(db_));
    return false;
  }
  // Another process may have committed since this copy was loaded; what the body reads must
  // be what the file holds under the lock, or a read-modify-write would undo that change.
  RefreshFromFile();
  txnBefore_.emplace();
  txnFailed_ = false;
  bool keep = false;
  try {
    keep = body(db_);
  } catch (const std::exception& e) {
    LogError("store {}: transaction aborted: {}", file_.string(), e.what());
  }
  if (keep && !txnFailed_) {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      txnBefore_.reset();
      return true;
    }
    LogError("store {}: a transaction could not be committed ({})", file_.string(), sqlite3_errmsg(db_));
  }
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  // The file is back where it was; so must the copy in memory be.
  for (auto& [key, before] : *txnBefore_) {
    if (before) values_[key] = std::move(*before);
    else values_.erase(key);
  }
  txnBefore_.reset();
  txnFailed_ = false;
  return false;
}

} // namespace sp
