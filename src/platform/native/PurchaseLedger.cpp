/*
 * Stores purchases in one SQLite table and answers questions about them. Add numbers a purchase,
 * derives its order id, token, JSON and signature, and inserts it with granted and consumed at 0;
 * MarkGranted and ConsumeOwned later set those flags, which nothing here clears again. Reads of
 * whole rows share Select, which joins the fixed column list with the caller's clause. The methods
 * check ready_ directly or through Select, so a ledger without a table answers false, empty or
 * nothing.
 */
#include "native/PurchaseLedger.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "core/DebugLog.hpp"

namespace sp::native {

namespace {
constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS purchases("
    "seq INTEGER PRIMARY KEY, order_id TEXT NOT NULL UNIQUE, package_name TEXT NOT NULL, "
    "product_id TEXT NOT NULL, developer_payload TEXT NOT NULL, signature TEXT NOT NULL, token TEXT NOT NULL, "
    "purchase_time INTEGER NOT NULL, json TEXT NOT NULL, state INTEGER NOT NULL, "
    "granted INTEGER NOT NULL DEFAULT 0, consumed INTEGER NOT NULL DEFAULT 0)";
// Select reads these columns by position, 0 to 10, so a change of order here must be matched
// there. The trailing blank separates the clause that gets appended.
constexpr const char* kColumns =
    "SELECT order_id, package_name, product_id, developer_payload, signature, token, purchase_time, json, state, "
    "granted, consumed FROM purchases ";
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// A keyed digest that ties the record to the store's key; the simulated store's signature.
std::string Digest(const std::string& key, const std::string& text) {
  std::uint64_t h = kFnvOffset;
  for (const std::string* part : {&key, &text})
    for (const char c : *part) {
      h ^= static_cast<unsigned char>(c);
      h *= kFnvPrime;
    }
  return fmt::format("{:016x}", h);
}

std::string Column(sqlite3_stmt* s, int i) {
  // The text is fetched before its length, because sqlite3_column_bytes then reports the size of
  // that text. NULL becomes an empty string.
  const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return chars ? std::string(chars, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// A statement that is finalised whatever happens.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  void Text(int i, const std::string& v) const {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so v may go away before the step. Parameter
    // indexes start at 1, unlike those of Column.
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
};
} // namespace

PurchaseLedger::PurchaseLedger(sqlite3* db) : db_(db) {
  if (!db_) return;
  ready_ = sqlite3_exec(db_, kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ready_) sp::LogError("billing: the purchase ledger cannot be made ({})", sqlite3_errmsg(db_));
}

std::optional<PurchaseRecord> PurchaseLedger::Add(PurchaseRecord record, const std::string& signingKey) {
  if (!ready_) return std::nullopt;
  // A savepoint nests inside a transaction the caller may hold, and stands alone otherwise.
  if (sqlite3_exec(db_, "SAVEPOINT ledger_add", nullptr, nullptr, nullptr) != SQLITE_OK) return std::nullopt;
  // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow to remove
  // it. The error is logged first because these commands would replace the connection's message.
  const auto fail = [&](const char* what) -> std::optional<PurchaseRecord> {
    sp::LogError("billing: the ledger refused a purchase of {} ({}: {})", record.productId, what, sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK TO ledger_add; RELEASE ledger_add", nullptr, nullptr, nullptr);
    return std::nullopt;
  };
  std::int64_t seq = 0;
  {
    // COALESCE turns the NULL of an empty table into 0, so the first row gets 1. The block
    // finalises this query before the insert runs.
    Statement next(db_, "SELECT COALESCE(MAX(seq), 0) + 1 FROM purchases");
    if (!next.s || sqlite3_step(next.s) != SQLITE_ROW) return fail("numbering");
    seq = sqlite3_column_int64(next.s, 0);
  }
  // The order matters from here: the token is made from the order id, the JSON holds both, and the
  // signature covers the finished JSON text. With purchaseTime 42 and seq 7 the id is
  // SP.0000000000042-00007.
  record.orderId = fmt::format("SP.{:013}-{:05}", record.purchaseTime, seq);
  record.token = Digest(signingKey, record.orderId) + Digest(record.orderId, record.productId);
  record.json = nlohmann::json{{"orderId", record.orderId},
                               {"packageName", record.packageName},
                               {"productId", record.productId},
                               {"purchaseTime", record.purchaseTime},
                               {"purchaseState", static_cast<int>(record.state)},
                               {"developerPayload", record.developerPayload},
                               {"purchaseToken", record.token}}
                    .dump();
  record.signature = Digest(signingKey, record.json);
  Statement insert(db_,
                   "INSERT INTO purchases(seq, order_id, package_name, product_id, developer_payload, signature, "
                   "token, purchase_time, json, state) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  if (!insert.s) return fail("prepare");
  sqlite3_bind_int64(insert.s, 1, seq);
  insert.Text(2, record.orderId);
  insert.Text(3, record.packageName);
  insert.Text(4, record.productId);
  insert.Text(5, record.developerPayload);
  insert.Text(6, record.signature);
  insert.Text(7, record.token);
  sqlite3_bind_int64(insert.s, 8, record.purchaseTime);
  insert.Text(9, record.json);
  sqlite3_bind_int(insert.s, 10, static_cast<int>(record.state));
  if (sqlite3_step(insert.s) != SQLITE_DONE) return fail("insert");
  if (sqlite3_exec(db_, "RELEASE ledger_add", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("release");
  return record;
}

std::vector<LedgerRow> PurchaseLedger::Select(const char* where, const std::string& arg) const {
  std::vector<LedgerRow> rows;
  if (!ready_) return rows;
  Statement q(db_, std::string(kColumns) + where);
  if (!q.s) return rows;
  // Clauses without a parameter, such as a bare ORDER BY, ignore arg. The where text is spliced
  // into the SQL as it stands, so pass literals there and send values through arg.
  if (sqlite3_bind_parameter_count(q.s) > 0) q.Text(1, arg);
  while (sqlite3_step(q.s) == SQLITE_ROW) {
    LedgerRow row;
    row.record.orderId = Column(q.s, 0);
    row.record.packageName = Column(q.s, 1);
    row.record.productId = Column(q.s, 2);
    row.record.developerPayload = Column(q.s, 3);
    row.record.signature = Column(q.s, 4);
    row.record.token = Column(q.s, 5);
    row.record.purchaseTime = sqlite3_column_int64(q.s, 6);
    row.record.json = Column(q.s, 7);
    row.record.state = static_cast<PurchaseState>(sqlite3_column_int(q.s, 8));
    row.granted = sqlite3_column_int(q.s, 9) != 0;
    row.consumed = sqlite3_column_int(q.s, 10) != 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<LedgerRow> PurchaseLedger::Find(const std::string& orderId) const {
  auto rows = Select("WHERE order_id = ?1", orderId);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

bool PurchaseLedger::MarkGranted(const std::string& orderId, bool consume) {
  if (!ready_) return false;
  Statement u(db_, consume ? "UPDATE purchases SET granted = 1, consumed = 1 WHERE order_id = ?1"
                           : "UPDATE purchases SET granted = 1 WHERE order_id = ?1");
  if (!u.s) return false;
  u.Text(1, orderId);
  // An unknown order id updates no row and gives false. SQLite counts matched rows even when their
  // values stay the same, so marking twice still gives true.
  return sqlite3_step(u.s) == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

std::optional<PurchaseRecord> PurchaseLedger::ConsumeOwned(const std::string& productId) {
  // Takes one row per call: with two owned rows the lower seq goes first and the other needs a
  // second call. The granted flag is left alone.
  auto owned = Select("WHERE product_id = ?1 AND state = 0 AND consumed = 0 ORDER BY seq LIMIT 1", productId);
  if (owned.empty()) return std::nullopt;
  Statement u(db_, "UPDATE purchases SET consumed = 1 WHERE order_id = ?1");
  if (!u.s) return std::nullopt;
  u.Text(1, owned.front().record.orderId);
  if (sqlite3_step(u.s) != SQLITE_DONE) return std::nullopt;
  return std::move(owned.front().record);
}

bool PurchaseLedger::Owns(const std::string& productId) const {
  return !Select("WHERE product_id = ?1 AND state = 0 AND consumed = 0 LIMIT 1", productId).empty();
}

std::vector<PurchaseRecord> PurchaseLedger::Undelivered() const {
  std::vector<PurchaseRecord> out;
  // The filter ignores consumed, so a row consumed before its grant is still listed.
  for (auto& row : Select("WHERE state = 0 AND granted = 0 ORDER BY seq", {})) out.push_back(std::move(row.record));
  return out;
}

std::vector<LedgerRow> PurchaseLedger::Rows() const { return Select("ORDER BY seq", {}); }

} // namespace sp::native
