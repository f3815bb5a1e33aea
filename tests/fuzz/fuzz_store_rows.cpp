// The store's typed reads of hostile rows: the bytes become rows of a kv table (keys and
// values of every SQLite storage class, any type code), read as the store reads its file.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/KeyValueStore.hpp"

namespace {
// Reads from the fuzzer's bytes; zeros once they run out.
struct Bytes {
  const std::uint8_t* at;
  std::size_t left;
  std::uint8_t U8() { return left ? (--left, *at++) : 0; }
  std::int64_t I64() {
    std::int64_t v = 0;
    const std::size_t n = left < 8 ? left : 8;
    std::memcpy(&v, at, n);
    at += n;
    left -= n;
    return v;
  }
  std::string Text(std::size_t most) {
    const std::size_t n = std::min<std::size_t>(U8() % (most + 1), left);
    std::string s(reinterpret_cast<const char*>(at), n);
    at += n;
    left -= n;
    return s;
  }
};

sqlite3* Db() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    sqlite3_exec(d, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(d, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sqlite3* db = Db();
  // One transaction per input: the table is refilled many thousand times a second.
  sqlite3_exec(db, "BEGIN; DELETE FROM kv", nullptr, nullptr, nullptr);
  static sqlite3_stmt* insert = [db] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2, ?3)", -1, &s, nullptr);
    return s;
  }();
  Bytes in{data, size};
  for (int row = 0; row < 16 && in.left > 0; ++row) {
    const std::uint8_t shape = in.U8();
    const std::string key = in.Text(40);
    if (shape & 0x80) sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, (shape & 0x40) ? in.I64() : static_cast<std::int64_t>(shape % 4));
    const std::int64_t raw = in.I64();
    double real = 0;
    std::memcpy(&real, &raw, sizeof real);
    switch ((shape >> 3) % 5) {
      case 0:
        sqlite3_bind_int64(insert, 3, raw);
        break;
      case 1:
        sqlite3_bind_double(insert, 3, real);
        break;
      case 2: {
        const std::string v = in.Text(200);
        sqlite3_bind_text(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: {
        const std::string v = in.Text(200);
        sqlite3_bind_blob(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        break;
      }
      default:
        sqlite3_bind_null(insert, 3);
        break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  std::map<std::string, sp::KeyValueStore::Value, std::less<>> values;
  std::vector<std::string> skipped;
  if (sp::KeyValueStore::ReadRows(db, values, skipped) != SQLITE_OK) std::abort();
  // Every key is either read with its type or skipped: none vanishes, none is made up (a
  // hand-written table may hold one key both as text and as a blob; one of them is read).
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(DISTINCT CAST(key AS BLOB)) FROM kv", -1, &count, nullptr);
  sqlite3_step(count);
  const auto rows = static_cast<std::size_t>(sqlite3_column_int64(count, 0));
  sqlite3_finalize(count);
  std::set<std::string> seen(skipped.begin(), skipped.end());
  for (const auto& entry : values) seen.insert(entry.first);
  if (seen.size() != rows) std::abort();
  return 0;
}
