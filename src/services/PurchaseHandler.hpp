#pragma once
// The game's purchase handler: it sets up the store connection (registering the products,
// subscribing its handlers, loading the store) and turns each successful purchase into its
// grant: coins or gold added to the balance, or the ads removed; then the menu's balance
// refreshed and the analytics event sent. One handler lives for the whole run (it is made by
// the first set-up and survives scene loads), so set-ups run on every menu load and from the
// init button never pile up subscriptions.
//
// A purchase is granted exactly once: the grant's writes and the ledger's granted mark commit
// in one transaction (BillingClient::FinishPurchase), so a duplicate delivery, a repeated
// set-up or a restart between purchase and grant cannot pay twice or lose the purchase.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "native/BillingTypes.hpp"

namespace sp::native {
class BillingClient;
}

namespace services {

// One row of the grant table.
struct PackGrant {
  const char* productId; // the store's id of the product
  const char* operation; // the button operation of IAPs
  int coins;             // added to "TotalCoins" (default 500)
  int gold;              // added to "TotalGold" (default 2)
  bool removesAds;       // "AddsFree" set to 1
  const char* action;    // analytics action of category "INAPP"
};

class PurchaseHandler final : public sp::ComponentOf<PurchaseHandler> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "PurchaseHandler";
  // The shared instance, isInited, the product ids, set-up, the events and the buttons, for the console.
  static void Reflect(sp::TypeBuilder<PurchaseHandler>& t);

  // Product ids.
  static constexpr const char* CoinPackOne_PURCHASED = "cp_1";                    // the smallest coin pack
  static constexpr const char* CoinPackTwo_PURCHASED = "cp_2";                    // the middle coin pack
  static constexpr const char* CoinPackThree_PURCHASED = "cp_3";                  // the largest coin pack
  static constexpr const char* GoldPackOne_PURCHASED = "gp_1";                    // the smallest gold pack
  static constexpr const char* GoldPackTwo_PURCHASED = "gp_2";                    // the middle gold pack
  static constexpr const char* GoldPackThree_PURCHASED = "gp_3";                  // the largest gold pack
  static constexpr const char* AddsFree_PURCHASED = "remove_ads";                 // no more ads
  static constexpr const char* ANDROID_TEST_PURCHASED = "android.test.purchased"; // test product: always bought
  static constexpr const char* ANDROID_TEST_CANCELED = "android.test.canceled";   // test product: always cancelled
  static constexpr const char* ANDROID_TEST_REFUNDED = "android.test.refunded";   // test product: always refunded
  // Test product the store never has.
  static constexpr const char* ANDROID_TEST_ITEM_UNAVAILABLE = "android.test.item_unavailable";
  // Analytics category of the grants.
  static constexpr const char* kAnalyticsCategory = "INAPP";
  // The message box of a buy before the store is ready, and of consuming what is not owned.
  static constexpr const char* kErrorTitle = "Error";                                           // the title of both
  static constexpr const char* kNotInitialisedText = "Purchase handler is not initialised yet"; // a buy too early
  // Consuming what is not owned.
  static constexpr const char* kNotOwnedText = "You do not own product to consume it";
  // The name of the object that carries the handler.
  static constexpr const char* kObjectName = "PurchaseHandler";

  // The grant table.
  [[nodiscard]] static const std::vector<PackGrant>& Grants();
  // The row of a product id, or null (the test products among those without one).
  [[nodiscard]] static const PackGrant* GrantOf(const std::string& productId);

  // The run's handler, made (and kept across scene loads) on first use.
  [[nodiscard]] static PurchaseHandler& Get();
  // The run's handler if one lives.
  [[nodiscard]] static PurchaseHandler* Live();

  // Set to true once the store is connected and the product details retrieved; never back.
  bool isInited = false;
  // The product ids above, in their order, for the console (which reads fields, not
  // constants); the code uses the constants.
  std::array<std::string, 11> productIds{CoinPackOne_PURCHASED, CoinPackTwo_PURCHASED,        CoinPackThree_PURCHASED,
                                         GoldPackOne_PURCHASED, GoldPackTwo_PURCHASED,        GoldPackThree_PURCHASED,
                                         AddsFree_PURCHASED,    ANDROID_TEST_PURCHASED,       ANDROID_TEST_CANCELED,
                                         ANDROID_TEST_REFUNDED, ANDROID_TEST_ITEM_UNAVAILABLE};

  // --- Set-up and the billing client's events ---
  // Registers the products, subscribes the handlers (each at most once) and loads the store.
  void init();
  // The store answered the connection: on success the product details are asked for.
  void OnBillingConnected(const sp::native::BillingResult& result);
  // The product details arrived: on success the handler is ready for buys (isInited).
  void OnRetrieveProductsFinised(const sp::native::BillingResult& result);
  // A buy finished: on success its purchase is granted.
  void OnProductPurchased(const sp::native::BillingResult& result);
  // Grants a purchase once (a product without a row is finished, granting nothing), then
  // refreshes the menu's balance and sends the analytics event.
  void OnProcessingPurchasedProduct(const sp::native::PurchaseRecord& record);
  // A consume finished; only logged.
  void OnProductConsumed(const sp::native::BillingResult& result);

  // --- What the buttons of IAPs ask for ---
  // Buy the product when the store is ready; else the not-initialised message box.
  void Buy(const std::string& productId);
  // Consume "cp_1" when the store is ready and it is owned; else the matching message box.
  void ConsumeProduct();

  // Becomes the run's handler, or removes itself when another one lives.
  void Awake() override;
  // Drops its subscriptions to the billing client.
  void OnDestroy() override;

private:
  // Console forms of the handlers: the result's code and message (and the ledger's order id).
  void ConsoleBillingConnected(int code, const std::string& message);
  void ConsoleRetrieveProductsFinised(int code, const std::string& message);
  void ConsoleProductPurchased(int code, const std::string& message, const std::string& orderId);
  void ConsoleProcessingPurchasedProduct(const std::string& orderId);
  void ConsoleProductConsumed(int code, const std::string& message);
  [[nodiscard]] sp::native::PurchaseRecord RecordOf(const std::string& orderId) const;

  [[nodiscard]] sp::native::BillingClient* Client() const;
  void ShowError(const char* text) const;
  void Unsubscribe(std::optional<std::uint64_t>& id) const;

  static sp::Handle<PurchaseHandler> instance_;
  std::optional<std::uint64_t> purchasedSub_, consumedSub_, connectedSub_, retrievedSub_;
};

} // namespace services
