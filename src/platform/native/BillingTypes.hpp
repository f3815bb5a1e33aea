#pragma once
// What the billing client hands the game: purchase records, results and product records.

#include <cstdint>
#include <string>

namespace sp::native {

// A purchase's state as the store reports it.
enum class PurchaseState { Purchased = 0, Cancelled = 1, Refunded = 2 };

// One purchase, in the store's field order.
struct PurchaseRecord {
  std::string orderId;
  std::string packageName;
  std::string productId;
  std::string developerPayload;
  std::string signature;
  std::string token;
  std::int64_t purchaseTime = 0; // milliseconds since 1970 (UTC)
  std::string json;              // the record as the store sent it
  PurchaseState state = PurchaseState::Purchased;
};

// The answer to a request: the store's response code and message, and the purchase concerned.
struct BillingResult {
  int responseCode = 0;
  std::string message;
  bool success = false;
  PurchaseRecord purchase;
};

// A product as retrieved from the store.
struct ProductRecord {
  std::string productId;
  std::string title;
  std::string price;
  std::string json;
};

// Response codes of the store.
inline constexpr int kBillingOk = 0;
inline constexpr int kBillingUserCancelled = 1;
inline constexpr int kBillingUnavailable = 3;
inline constexpr int kBillingItemUnavailable = 4;
inline constexpr int kBillingDeveloperError = 5;
inline constexpr int kBillingError = 6;
inline constexpr int kBillingItemAlreadyOwned = 7;
inline constexpr int kBillingItemNotOwned = 8;

// How a purchase flow ends.
enum class PurchaseOutcome { Success, Cancel, Fail };

// What finishing (granting) a purchase came to.
enum class GrantOutcome {
  Granted,        // the grant and its mark were committed together
  AlreadyGranted, // an earlier delivery granted it; nothing changed
  NotPurchased,   // no such purchase in the ledger, or it is not in the purchased state
  Failed,         // the transaction rolled back; the purchase stays to be delivered again
};

} // namespace sp::native
