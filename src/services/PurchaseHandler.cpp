/*
 * Carries a store purchase from connection to payout as a chain of callbacks: init subscribes and
 * loads the store, the connection answer requests the product details, and their arrival sets
 * isInited, which Buy and ConsumeProduct check first. A successful buy comes back through
 * OnProductPurchased to OnProcessingPurchasedProduct, which looks up the product's row and hands
 * the balance writes to the billing client to run. The connection and details subscriptions end
 * with their first answer, while the purchase and consume ones stay until OnDestroy. The console
 * operations feed the same handlers with results built from plain values.
 */
#include "services/PurchaseHandler.hpp"

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "native/AnalyticsChannel.hpp"
#include "native/BillingClient.hpp"
#include "native/NativePopup.hpp"
#include "native/PurchaseLedger.hpp"
#include "progress/ProgressKeys.hpp"

namespace services {

using sp::native::BillingResult;
using sp::native::GrantOutcome;
using sp::native::PurchaseRecord;

sp::Handle<PurchaseHandler> PurchaseHandler::instance_;

void PurchaseHandler::Reflect(sp::TypeBuilder<PurchaseHandler>& t) {
  t.Instance(&instance_);
  t.Field("isInited", &PurchaseHandler::isInited);
  t.Field("productIds", &PurchaseHandler::productIds);
  t.Op("init", &PurchaseHandler::init)
      .Op("OnBillingConnected", &PurchaseHandler::ConsoleBillingConnected)
      .Op("OnRetrieveProductsFinised", &PurchaseHandler::ConsoleRetrieveProductsFinised)
      .Op("OnProductPurchased", &PurchaseHandler::ConsoleProductPurchased)
      .Op("OnProcessingPurchasedProduct", &PurchaseHandler::ConsoleProcessingPurchasedProduct)
      .Op("OnProductConsumed", &PurchaseHandler::ConsoleProductConsumed)
      .Op("Buy", &PurchaseHandler::Buy)
      .Op("ConsumeProduct", &PurchaseHandler::ConsumeProduct);
}

// Built on the first call and never changed afterwards, so the row pointers GrantOf hands out stay
// valid for the rest of the run. A zero amount means that balance is not touched: "cp_2" adds 9000
// coins and writes no gold.
const std::vector<PackGrant>& PurchaseHandler::Grants() {
  static const std::vector<PackGrant> kGrants = {
      {CoinPackOne_PURCHASED, "Purchase_CoinPackOne", 3000, 0, false, "Purchased Cash with $3.99"},
      {CoinPackTwo_PURCHASED, "Purchase_CoinPackTwo", 9000, 0, false, "Purchased Cash with $9.99"},
      {CoinPackThree_PURCHASED, "Purchase_CoinPackThree", 50000, 0, false, "Purchased Cash with $19.99"},
      {GoldPackOne_PURCHASED, "Purchase_GoldPackOne", 0, 50, false, "Purchased Gold with $9.99"},
      {GoldPackTwo_PURCHASED, "Purchase_GoldPackTwo", 0, 300, false, "Purchased Gold with $19.99"},
      {GoldPackThree_PURCHASED, "Purchase_GoldPackThree", 0, 1000, false, "Purchased Gold with $29.99"},
      {AddsFree_PURCHASED, "Purchase_AddsFree", 0, 0, true, "Purchased Adds Removed"},
  };
  return kGrants;
}

const PackGrant* PurchaseHandler::GrantOf(const std::string& productId) {
  for (const auto& g : Grants())
    if (productId == g.productId) return &g;
  return nullptr;
}

// A handler whose object is already being destroyed counts as none, so Get can make a successor
// and Awake can accept one before the old object is gone.
PurchaseHandler* PurchaseHandler::Live() {
  PurchaseHandler* h = instance_.Get();
  return h && !h->gameObject().IsDestroying() ? h : nullptr;
}

PurchaseHandler& PurchaseHandler::Get() {
  if (PurchaseHandler* h = Live()) return *h;
  sp::Scene& scene = sp::Engine::Current().scene();
  sp::GameObject& object = scene.CreateObject(kObjectName);
  scene.DontDestroyOnLoad(object);
  return object.AddComponent<PurchaseHandler>();
}

void PurchaseHandler::Awake() {
  // The live != this test lets a handler that is already registered pass instead of destroying
  // itself.
  if (PurchaseHandler* live = Live(); live && live != this) {
    // One handler per run: its subscriptions are the run's.
    scene().Destroy(*this);
    return;
  }
  instance_.Reset(this);
}

// A duplicate removed by Awake before any set-up holds no ids, so these calls do nothing for it
// and leave the live handler's subscriptions alone.
void PurchaseHandler::OnDestroy() {
  Unsubscribe(purchasedSub_);
  Unsubscribe(consumedSub_);
  Unsubscribe(connectedSub_);
  Unsubscribe(retrievedSub_);
}

// Looks the client up on each call and accepts a missing engine, so OnDestroy can still run when
// no engine is current. Callers must handle null.
sp::native::BillingClient* PurchaseHandler::Client() const {
  auto* engine = sp::Engine::CurrentOrNull();
  return engine ? engine->System<sp::native::BillingClient>() : nullptr;
}

void PurchaseHandler::Unsubscribe(std::optional<std::uint64_t>& id) const {
  if (!id) return;
  if (auto* client = Client()) client->Unsubscribe(*id);
  // Cleared even when no client was there to tell; a stale id would make the next init skip that
  // subscription.
  id.reset();
}

void PurchaseHandler::ShowError(const char* text) const {
  if (auto* popups = engine().System<sp::native::NativePopup>()) popups->Show(kErrorTitle, text);
  else sp::LogWarning("purchases: {} (no message box service)", text);
}

// --- Set-up ---

void PurchaseHandler::init() {
  sp::native::BillingClient* client = Client();
  if (!client) {
    sp::LogWarning("purchases: the game runs without a billing client");
    return;
  }
  for (const char* id : {ANDROID_TEST_PURCHASED, ANDROID_TEST_CANCELED, ANDROID_TEST_REFUNDED,
                         ANDROID_TEST_ITEM_UNAVAILABLE, CoinPackOne_PURCHASED})
    client->AddProduct(id);
  // Each handler is subscribed at most once however often the set-up runs; the handles are
  // weak, so a handler gone with its engine is never called.
  const sp::Handle<PurchaseHandler> self(this);
  // The subscriptions come before LoadStore, since an answer given during that call would
  // otherwise find no listener.
  if (!purchasedSub_)
    purchasedSub_ = client->OnProductPurchased([self](const BillingResult& r) {
      if (auto* h = self.Get()) h->OnProductPurchased(r);
    });
  if (!consumedSub_)
    consumedSub_ = client->OnProductConsumed([self](const BillingResult& r) {
      if (auto* h = self.Get()) h->OnProductConsumed(r);
    });
  // OnBillingConnected empties this id, so a later init subscribes again and hears the answer to
  // its own LoadStore, also after a failed connection.
  if (!connectedSub_)
    connectedSub_ = client->OnBillingSetupFinished([self](const BillingResult& r) {
      if (auto* h = self.Get()) h->OnBillingConnected(r);
    });
  client->LoadStore();
}

void PurchaseHandler::OnBillingConnected(const BillingResult& result) {
  // Dropped on failure as well as success: one set-up listens for one connection answer.
  Unsubscribe(connectedSub_);
  if (result.success) {
    if (auto* client = Client()) {
      client->RetrieveProductDetails();
      if (!retrievedSub_) {
        const sp::Handle<PurchaseHandler> self(this);
        retrievedSub_ = client->OnProductsRetrieved([self](const BillingResult& r) {
          if (auto* h = self.Get()) h->OnRetrieveProductsFinised(r);
        });
      }
    }
  }
  sp::Log("Connection Responce: {} {}", result.responseCode, result.message);
}

void PurchaseHandler::OnRetrieveProductsFinised(const BillingResult& result) {
  // Ends the one-shot subscription before looking at the result. After a failure isInited keeps
  // its value, so a first set-up that fails here leaves the buttons refusing.
  Unsubscribe(retrievedSub_);
  if (result.success) {
    isInited = true;
    sp::Log("Loaded products names");
    if (auto* client = Client())
      for (const auto& product : client->Products()) {
        sp::Log("{}", product.title);
        sp::Log("{}", product.json);
      }
  }
  sp::Log("Connection Responce: {} {}", result.responseCode, result.message);
}

void PurchaseHandler::OnProductPurchased(const BillingResult& result) {
  // A cancelled or failed buy stops at the log lines below and never reaches the grant.
  if (result.success) OnProcessingPurchasedProduct(result.purchase);
  sp::Log("Purchased Responce: {} {}", result.responseCode, result.message);
  sp::Log("{}", result.purchase.json);
}

void PurchaseHandler::OnProcessingPurchasedProduct(const PurchaseRecord& record) {
  const PackGrant* grant = GrantOf(record.productId);
  sp::native::BillingClient* client = Client();
  // Without a client nothing can be marked as granted, so nothing is paid either.
  if (!client) return;
  // Products without a row (the test products) are finished too, granting nothing, so the
  // store does not hand them over again at every start.
  const GrantOutcome outcome = client->FinishPurchase(record.orderId, [grant] {
    if (!grant) return;
    if (grant->coins > 0) progress::Add(progress::TotalCoins, grant->coins);
    if (grant->gold > 0) progress::Add(progress::TotalGold, grant->gold);
    if (grant->removesAds) progress::Write(progress::AddsFree, 1);
  });
  // Any outcome other than Granted ends here, so the analytics event goes out only for a grant
  // made by this call, and not for products without a row.
  if (outcome != GrantOutcome::Granted || !grant) return;
  if (auto* analytics = engine().System<sp::native::AnalyticsChannel>())
    analytics->SendEvent(kAnalyticsCategory, grant->action, "");
}

void PurchaseHandler::OnProductConsumed(const BillingResult& result) {
  sp::Log("Cousume Responce: {} {}", result.responseCode, result.message);
}

// --- Buttons ---

void PurchaseHandler::Buy(const std::string& productId) {
  if (!isInited) {
    ShowError(kNotInitialisedText);
    return;
  }
  if (auto* client = Client()) client->Purchase(productId);
}

void PurchaseHandler::ConsumeProduct() {
  if (!isInited) {
    ShowError(kNotInitialisedText);
    return;
  }
  sp::native::BillingClient* client = Client();
  // A missing client also ends in the not-owned message.
  if (client && client->IsProductPurchased(CoinPackOne_PURCHASED)) client->Consume(CoinPackOne_PURCHASED);
  else ShowError(kNotOwnedText);
}

// --- Console forms ---

PurchaseRecord PurchaseHandler::RecordOf(const std::string& orderId) const {
  // Prefers the ledger's full record. An order id it does not hold yields a record with just that
  // id filled in, so the caller gets no product from it.
  if (auto* client = Client())
    if (auto* ledger = client->Ledger())
      if (auto row = ledger->Find(orderId)) return row->record;
  PurchaseRecord record;
  record.orderId = orderId;
  return record;
}

void PurchaseHandler::ConsoleBillingConnected(int code, const std::string& message) {
  // Success is derived from the code alone, so typing any code but kBillingOk on the console plays
  // the failure path.
  OnBillingConnected({code, message, code == sp::native::kBillingOk, {}});
}

void PurchaseHandler::ConsoleRetrieveProductsFinised(int code, const std::string& message) {
  OnRetrieveProductsFinised({code, message, code == sp::native::kBillingOk, {}});
}

void PurchaseHandler::ConsoleProductPurchased(int code, const std::string& message, const std::string& orderId) {
  OnProductPurchased({code, message, code == sp::native::kBillingOk, RecordOf(orderId)});
}

void PurchaseHandler::ConsoleProcessingPurchasedProduct(const std::string& orderId) {
  OnProcessingPurchasedProduct(RecordOf(orderId));
}

void PurchaseHandler::ConsoleProductConsumed(int code, const std::string& message) {
  OnProductConsumed({code, message, code == sp::native::kBillingOk, {}});
}

} // namespace services
