#pragma once
// Every purchase the store has completed, in a table of the saved-progress database (so a
// grant written to the values and the mark that it was granted commit in one transaction).
// A row is owned while it is in the purchased state and not consumed; it is undelivered
// while it is purchased and not granted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "native/BillingTypes.hpp"

struct sqlite3;

namespace sp::native {

// One row of the ledger.
struct LedgerRow {
  PurchaseRecord record;
  bool granted = false;
  bool consumed = false;
};

class PurchaseLedger {
public:
  // Creates the table on the connection when it is missing; the connection must outlive this.
  explicit PurchaseLedger(sqlite3* db);

  // Whether the table is usable (the connection exists and the table could be made).
  [[nodiscard]] bool Ready() const { return ready_; }
  // Add a completed purchase; its order id is made here from the row's number (unique in the
  // file). Answers the record as stored, or nothing when the file refused it.
  [[nodiscard]] std::optional<PurchaseRecord> Add(PurchaseRecord record, const std::string& signingKey);
  // The row of an order id.
  [[nodiscard]] std::optional<LedgerRow> Find(const std::string& orderId) const;
  // Mark an order granted (and consumed too, for consumables); false when the file refused.
  bool MarkGranted(const std::string& orderId, bool consume);
  // Consume the oldest owned row of the product; the row, or nothing when none is owned.
  std::optional<PurchaseRecord> ConsumeOwned(const std::string& productId);
  // Whether an owned row of the product exists.
  [[nodiscard]] bool Owns(const std::string& productId) const;
  // Purchased rows not yet granted, oldest first.
  [[nodiscard]] std::vector<PurchaseRecord> Undelivered() const;
  // Every row, oldest first.
  [[nodiscard]] std::vector<LedgerRow> Rows() const;

private:
  [[nodiscard]] std::vector<LedgerRow> Select(const char* where, const std::string& arg) const;
  sqlite3* db_;
  bool ready_ = false;
};

} // namespace sp::native
