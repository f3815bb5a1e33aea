#pragma once
// The device's persistent key-value store: int, float and string values under string keys,
// kept in one SQLite file. Main thread only. Reads are served from an in-memory copy loaded
// at open; every write goes to that copy and is committed to the file straight away.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sp {

class KeyValueStore {
public:
  // The type a key was last written with; writing with another type replaces it.
  enum class ValueType { Int, Float, String };

  // Keys longer than this are refused.
  static constexpr std::size_t kMaxKeyBytes = 4 * 1024;
  // String values longer than this are refused (progress and settings are short texts).
  static constexpr std::size_t kMaxValueBytes = 16 * 1024 * 1024;

  // Opens or creates the file (and its folders). A damaged file is moved aside and a fresh
  // store is started, carrying over what can still be read. A file that can be read but not
  // written (a read-only folder, a full disk) is opened read-only: its values are served and
  // changes last for this run. A file that cannot be opened at all leaves the store memory-only.
  //
  // With Access::ReadOnly the file is only read (another process owns it): values are served,
  // changes last for this run.
  enum class Access { ReadWrite, ReadOnly };
  explicit KeyValueStore(std::filesystem::path file, Access access = Access::ReadWrite);
  // Saves any writes the file refused earlier, then closes it.
  ~KeyValueStore();
  // One owner per connection: a copy would close the file under the original.
  KeyValueStore(const KeyValueStore&) = delete;
  // See the copy constructor.
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The stored integer, or def when the key is absent or holds another type.
  [[nodiscard]] int GetInt(std::string_view key, int def = 0);
  // The stored float, or def when the key is absent or holds another type.
  [[nodiscard]] float GetFloat(std::string_view key, float def = 0.0f);
  // The stored string, or def when the key is absent or holds another type.
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = {});

  // Stores an integer under the key, replacing any earlier value of any type. False, with
  // nothing changed, when the key is longer than kMaxKeyBytes.
  bool SetInt(std::string_view key, int value);
  // Stores a float under the key, replacing any earlier value; it reads back bit for bit
  // (a NaN comes back from the file as a quiet NaN). False as SetInt.
  bool SetFloat(std::string_view key, float value);
  // Stores a string under the key, replacing any earlier value of any type. False, with
  // nothing changed, when the key or the value is too long (kMaxKeyBytes, kMaxValueBytes).
  bool SetString(std::string_view key, std::string_view value);

  // Whether the key holds a value of any type.
  [[nodiscard]] bool HasKey(std::string_view key) const;
  // The type the key holds, or nothing when it is absent.
  [[nodiscard]] std::optional<ValueType> TypeOf(std::string_view key) const;
  // The file this store was opened on (the original path, even after a damaged file moved).
  [[nodiscard]] const std::filesystem::path& File() const;
  // Whether the file was opened read-only: values are read from it, changes are not saved.
  [[nodiscard]] bool ReadOnly() const { return readOnly_; }
  // Whether writes reach the file (false when read-only or memory-only).
  [[nodiscard]] bool Saves() const { return db_ != nullptr && !readOnly_; }
  // Longest folder path a store file can be opened in (SQLite takes full paths below a fixed
  // length, and the file's journal names add a few bytes).
  [[nodiscard]] static std::size_t MaxFolderBytes();
  // The SQLite URI that opens `file` read-only without touching it: every byte outside
  // letters, digits, "-._~/" is percent-escaped, so "#", "?" and "%" in folder names stay
  // part of the path.
  [[nodiscard]] static std::string ImmutableUri(const std::filesystem::path& file);

  // A stored value; alternatives in the order of ValueType, so index() converts to it.
  using Value = std::variant<int, float, std::string>;
  // Reads the kv rows of an open connection as the store does at open, into `out`, until the
  // first unreadable page; rows of unknown shape go to `skipped`. Answers the SQLite code.
  // Public so hostile tables can be fed to it directly (fuzzing).
  static int ReadRows(sqlite3* db, std::map<std::string, Value, std::less<>>& out, std::vector<std::string>& skipped);

  // Runs body inside one SQLite transaction together with every write it makes to this store,
  // so a change of values and a change of another table of the same file (passed the
  // connection) land together or not at all. The values in memory are brought up to date
  // from the file once the transaction holds the write lock, so a body that reads a value
  // and writes it back (a balance) sees what another connection committed before. Answers true when committed. When
  // body answers false or throws, a write is refused, or the commit fails, everything is rolled back, the values in
  // memory included. Not reentrant; memory-only stores answer false untouched.
  bool InTransaction(const std::function<bool(sqlite3* db)>& body);
  // The open connection for tables of its own beside the values (null when memory-only).
  [[nodiscard]] sqlite3* Connection() const { return db_; }

private:
  // How an attempt to open the file ended; only Damaged allows moving the file aside.
  enum class OpenResult { Ok, Damaged, Unavailable };

  // Opens the file, moving a damaged one aside once; ends memory-only when that fails.
  void Open();
  // Opens an existing file for reading only (Access::ReadOnly); memory-only when there is none.
  void OpenReadOnly();
  // Reads the file's rows again into the values in memory (keys still waiting for a retried
  // write keep their value in memory).
  void RefreshFromFile();
  // One attempt at opening, checking and loading the file; reason says what went wrong.
  OpenResult TryOpen(std::string& reason);
  // Opens the file for reading only and loads it; reason says what went wrong.
  OpenResult TryOpenReadOnly(std::string& reason);
  // Reads every row into values_; an error code on failure, rows of unknown shape skipped.
  int LoadRows();
  // The values still readable in the damaged file, read without touching it.
  [[nodiscard]] std::map<std::string, Value, std::less<>> Rescue() const;
  // Finalises statements and closes the connection (safe when nothing is open).
  void Close();
  // Renames the damaged file and its -wal/-shm companions; false when the rename failed.
  bool MoveAside(const std::string& reason);
  // Shared body of the typed reads.
  template <class T>
  T Get(std::string_view key, T def, ValueType asked);
  // Shared body of the typed writes.
  bool Set(std::string_view key, Value value);
  // Commits one row; on failure the error text goes to error.
  bool WriteRow(const std::string& key, const Value& value, std::string& error);
  // Writes the keys in pending_ in order, stopping at the first one the file refuses.
  void RetryPending();

  // The path given at construction.
  std::filesystem::path file_;
  // The open connection; null when the store runs memory-only.
  sqlite3* db_ = nullptr;
  // The one write statement, prepared once and reused for every write.
  sqlite3_stmt* upsert_ = nullptr;
  // Every key's current value; reads are answered from here alone.
  std::map<std::string, Value, std::less<>> values_;
  // Keys whose value in memory has not reached the file because a write failed.
  std::set<std::string, std::less<>> pending_;
  // "key/asked type" pairs already reported, so a wrong read in a frame loop logs once.
  std::set<std::pair<std::string, ValueType>> reportedMismatches_;
  // True from the first refused write until pending_ has drained, so a full disk logs once.
  bool writeFailing_ = false;
  // While a transaction runs: each key's value before its first change (nullopt: absent).
  std::optional<std::map<std::string, std::optional<Value>, std::less<>>> txnBefore_;
  // A write inside the running transaction was refused; it will roll back.
  bool txnFailed_ = false;
  // The file is open for reading only; writes stay in memory.
  bool readOnly_ = false;
};

} // namespace sp
