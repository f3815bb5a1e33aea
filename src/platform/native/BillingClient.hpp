#pragma once
// The store's billing client, simulated on the desktop the way a real store behaves: products
// are registered, then the store is loaded (connected) and the product details retrieved; a
// purchase opens the store sheet over the game (product, price, Buy, Cancel) and ends with the
// product-purchased event. Every answer is an event delivered in the input step of a later
// frame, never inside the request.
//
// Completed purchases land in the purchase ledger, a table of the saved-progress database.
// The game finishes a purchase with FinishPurchase: its grant and the mark that it was
// granted commit in one transaction, so each order is granted exactly once, whatever the
// number of deliveries. Purchases not yet granted are delivered again after every successful
// connection (a restart between a purchase and its grant loses nothing). Products set up as
// consumable are consumed when their grant is committed, so they can be bought again;
// others stay owned, and buying them again answers "item already owned".
//
// The store's static test products behave as their names say and open no sheet. Nobody
// clicks the sheet in a headless run: there a flow ends on the next frame with the
// unattended outcome (success unless told otherwise).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EngineSystem.hpp"
#include "core/Handle.hpp"
#include "native/BillingTypes.hpp"

namespace sp {
class GameObject;
}

namespace sp::native {

class PurchaseLedger;

// A product of the store's settings.
struct StoreProduct {
  std::string id;
  std::string title;
  std::string price;
  bool consumable = false;
};

class BillingClient final : public sp::EngineSystem {
public:
  // The settings file of the store in the content folder: the store key, the package name
  // and the products (id, title, price, consumable).
  static constexpr const char* kSettingsFile = "billing.json";
  // The persistent object that carries the store sheet.
  static constexpr const char* kSheetObject = "StoreSheet";
  // The store's static test products.
  static constexpr const char* kTestPurchased = "android.test.purchased";
  static constexpr const char* kTestCanceled = "android.test.canceled";
  static constexpr const char* kTestRefunded = "android.test.refunded";
  static constexpr const char* kTestItemUnavailable = "android.test.item_unavailable";

  // contentDir holds the settings file; empty uses the built-in product list and no key.
  explicit BillingClient(bool headless, std::filesystem::path contentDir = {});
  ~BillingClient() override;
  BillingClient(const BillingClient&) = delete;
  BillingClient& operator=(const BillingClient&) = delete;

  // A number of this client, different for every client made in the process.
  [[nodiscard]] std::uint64_t Serial() const { return serial_; }

  // --- Requests ---
  // Register a product before connecting (a second registration changes nothing).
  void AddProduct(const std::string& productId);
  // Connect to the store with the key of the settings; answers billing-set-up-finished.
  void LoadStore();
  // After a connection: answers products-retrieved and fills the inventory.
  void RetrieveProductDetails();
  // Start a purchase flow; answers product-purchased.
  void Purchase(const std::string& productId);
  // Consume an owned product; answers product-consumed.
  void Consume(const std::string& productId);
  // Inventory: whether the product is owned (bought and not consumed).
  [[nodiscard]] bool IsProductPurchased(const std::string& productId) const;
  // Inventory: the products retrieved, in registration order.
  [[nodiscard]] const std::vector<ProductRecord>& Products() const { return inventory_; }

  // --- Granting ---
  // Grant the order once: `grant` writes the grant to the saved values, and runs inside the
  // transaction that also marks the order granted (and consumed, for a consumable). `grant`
  // must only write values; anything the player sees follows after a Granted answer.
  GrantOutcome FinishPurchase(const std::string& orderId, const std::function<void()>& grant);

  // --- Events (delivered in the input step, in subscription order) ---
  using SubscriptionId = std::uint64_t;
  using Handler = std::function<void(const BillingResult&)>;
  SubscriptionId OnBillingSetupFinished(Handler fn);
  SubscriptionId OnProductsRetrieved(Handler fn);
  SubscriptionId OnProductPurchased(Handler fn);
  SubscriptionId OnProductConsumed(Handler fn);
  // Drop a subscription; an unknown id changes nothing.
  void Unsubscribe(SubscriptionId id);
  // Live subscriptions of all four events together.
  [[nodiscard]] std::size_t SubscriptionCount() const;

  // --- The flow and its settings ---
  // How flows that nobody clicks end from now on.
  void SetUnattendedOutcome(PurchaseOutcome outcome) { unattended_ = outcome; }
  [[nodiscard]] PurchaseOutcome UnattendedOutcome() const { return unattended_; }
  // Make the next connections fail as an unreachable store does (tests).
  void SetStoreReachable(bool reachable) { reachable_ = reachable; }
  [[nodiscard]] bool Connected() const { return connected_; }
  // The product whose flow is open, if any.
  [[nodiscard]] const std::optional<std::string>& OpenFlow() const { return flow_; }
  // End the open flow as the sheet's Buy (true) or Cancel (false) does.
  void AnswerSheet(bool buy);
  // The store's product settings, and one product of them.
  [[nodiscard]] const std::vector<StoreProduct>& Catalogue() const { return catalogue_; }
  [[nodiscard]] const StoreProduct* FindProduct(const std::string& productId) const;
  // The ledger, once the saved-progress database is reachable (null when it is not).
  [[nodiscard]] PurchaseLedger* Ledger();

  // --- Frame hooks ---
  // Deliver what earlier frames queued; end an unattended flow.
  void Input() override;
  // Keep the drawn sheet matching the flow (it survives scene loads).
  void SceneLoaded(sp::Scene& scene) override;
  void Render() override;

private:
  enum class Event { SetupFinished, ProductsRetrieved, ProductPurchased, ProductConsumed };
  struct Subscriber {
    SubscriptionId id = 0;
    Event event = Event::SetupFinished;
    Handler fn;
  };
  struct Queued {
    std::int64_t frame = 0;
    Event event = Event::SetupFinished;
    BillingResult result;
  };

  void LoadSettings();
  void Queue(Event event, BillingResult result);
  void Raise(Event event, const BillingResult& result);
  void EndFlow(PurchaseOutcome outcome);
  // Answer a purchase without a sheet (test products, refusals).
  void Answer(const std::string& productId, int code, std::string message, PurchaseState state);
  // Record a completed purchase and queue its success.
  void Complete(const std::string& productId, PurchaseState state, int code, std::string message);
  [[nodiscard]] bool IsStaticTest(const std::string& productId) const;
  [[nodiscard]] bool Known(const std::string& productId) const;
  [[nodiscard]] std::int64_t Frame() const;
  void SyncDrawing();

  bool headless_;
  std::filesystem::path contentDir_;
  std::uint64_t serial_;
  std::string storeKey_;
  std::string packageName_;
  std::vector<StoreProduct> catalogue_;
  std::vector<std::string> registered_;
  std::vector<ProductRecord> inventory_;
  bool connected_ = false;
  bool reachable_ = true;
  PurchaseOutcome unattended_ = PurchaseOutcome::Success;
  std::optional<std::string> flow_;
  std::int64_t flowFrame_ = 0;
  std::unique_ptr<PurchaseLedger> ledger_;
  bool ledgerTried_ = false;
  std::vector<Queued> queue_;
  std::vector<Subscriber> subscribers_;
  SubscriptionId nextId_ = 1;
  sp::Handle<sp::GameObject> sheet_;
  std::optional<std::string> drawnFlow_;
};

} // namespace sp::native
