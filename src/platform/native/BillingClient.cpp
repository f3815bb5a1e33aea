/*
 * Acts out a store's billing service inside the process: a request works out its result at once
 * but only queues it, and Input raises it to the subscribers on a later frame. LoadStore has to
 * succeed before details, purchases or consumption are accepted. Purchase refuses through Answer,
 * records through Complete, or leaves a product id in flow_ until AnswerSheet or Input closes it
 * through EndFlow. A recorded purchase carries an order id, which the game passes to
 * FinishPurchase to have its grant written.
 */
#include "native/BillingClient.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/DebugLog.hpp"
#include "core/Engine.hpp"
#include "core/FileRead.hpp"
#include "native/PurchaseLedger.hpp"
#include "store/KeyValueStore.hpp"
#include "store/Prefs.hpp"

namespace sp::native {

namespace {
std::atomic<std::uint64_t> gNextSerial{1};
// Largest billing settings file read.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// The products the store offers when its settings file is missing or unusable.
std::vector<StoreProduct> BuiltInCatalogue() {
  return {
      {"cp_1", "3,000 Coins", "$3.99", true},       {"cp_2", "9,000 Coins", "$9.99", true},
      {"cp_3", "50,000 Coins", "$19.99", true},     {"gp_1", "50 Gold", "$9.99", true},
      {"gp_2", "300 Gold", "$19.99", true},         {"gp_3", "1,000 Gold", "$29.99", true},
      {"remove_ads", "Remove Ads", "$2.99", false},
  };
}

// The static test products: always in the store, free, consumable like a pack.
std::vector<StoreProduct> TestCatalogue() {
  return {
      {BillingClient::kTestPurchased, "Test product (purchased)", "$0.00", true},
      {BillingClient::kTestCanceled, "Test product (canceled)", "$0.00", true},
      {BillingClient::kTestRefunded, "Test product (refunded)", "$0.00", true},
      {BillingClient::kTestItemUnavailable, "Test product (unavailable)", "$0.00", true},
  };
}

std::int64_t UnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

BillingResult Result(int code, std::string message) {
  BillingResult r;
  r.responseCode = code;
  r.message = std::move(message);
  r.success = code == kBillingOk;
  return r;
}
} // namespace

BillingClient::BillingClient(bool headless, std::filesystem::path contentDir)
    : headless_(headless), contentDir_(std::move(contentDir)), serial_(gNextSerial++) {
  LoadSettings();
}

// Defaulted here rather than in the header, where PurchaseLedger is only declared: unique_ptr
// needs the complete type to delete it.
BillingClient::~BillingClient() = default;

// Sets the defaults first, so a missing file or a wrongly typed field leaves them in force. The
// store key has no default, and without one LoadStore refuses to connect.
void BillingClient::LoadSettings() {
  catalogue_ = BuiltInCatalogue();
  packageName_ = "com.strikepoint.game";
  if (contentDir_.empty()) return;
  const auto file = contentDir_ / kSettingsFile;
  std::string text, error;
  const sp::FileReadResult read = sp::ReadFileCapped(file, kMaxSettingsBytes, text, error);
  if (read != sp::FileReadResult::Ok) {
    sp::LogWarning("billing: {} {}; the store has no key and cannot connect", file.string(),
                   read == sp::FileReadResult::Missing ? "not found" : error);
    return;
  }
  try {
    const auto doc = nlohmann::json::parse(text);
    if (const auto key = doc.find("storeKey"); key != doc.end() && key->is_string())
      storeKey_ = key->get<std::string>();
    if (const auto name = doc.find("packageName"); name != doc.end() && name->is_string())
      packageName_ = name->get<std::string>();
    if (const auto products = doc.find("products"); products != doc.end() && products->is_array()) {
      // Filled apart and moved into catalogue_ after the loop, because value() throws when a
      // present field has the wrong type, such as a number for the title. The catalogue then keeps
      // its built-in products instead of half a list.
      std::vector<StoreProduct> read;
      for (std::size_t i = 0; i < products->size(); ++i) {
        const auto& p = (*products)[i];
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || !p.contains("price") ||
            !p["price"].is_string()) {
          sp::LogWarning("billing: {}: products[{}] needs a string \"id\" and \"price\"; skipped", file.string(), i);
          continue;
        }
        StoreProduct product;
        product.id = p["id"].get<std::string>();
        product.price = p["price"].get<std::string>();
        product.title = p.value("title", product.id);
        product.consumable = p.value("consumable", false);
        read.push_back(std::move(product));
      }
      catalogue_ = std::move(read);
    }
  } catch (const nlohmann::json::exception& e) {
    sp::LogWarning("billing: {} could not be read ({}); built-in products, no store key", file.string(), e.what());
  }
  if (storeKey_.empty()) sp::LogWarning("billing: {} gives no \"storeKey\"; the store cannot connect", file.string());
}

// Searches the settings' products before the test products, and the first match wins when an id
// occurs twice. The pointer goes into catalogue_ or the static list; it holds because catalogue_
// is filled only during construction.
const StoreProduct* BillingClient::FindProduct(const std::string& productId) const {
  static const std::vector<StoreProduct> kTests = TestCatalogue();
  for (const auto* list : {&catalogue_, &kTests})
    for (const auto& p : *list)
      if (p.id == productId) return &p;
  return nullptr;
}

bool BillingClient::IsStaticTest(const std::string& productId) const {
  return productId.rfind("android.test.", 0) == 0;
}

bool BillingClient::Known(const std::string& productId) const { return FindProduct(productId) != nullptr; }

// Opens the ledger on the first call and keeps that result, good or bad, for the life of the
// client. Prefs therefore has to be bound before the first call, which a successful LoadStore
// makes; a failure is logged once and later calls return null.
PurchaseLedger* BillingClient::Ledger() {
  if (!ledgerTried_) {
    ledgerTried_ = true;
    sp::KeyValueStore* store = sp::Prefs::Bound();
    auto ledger = std::make_unique<PurchaseLedger>(store ? store->Connection() : nullptr);
    if (ledger->Ready()) ledger_ = std::move(ledger);
    else sp::LogError("billing: no saved-progress database; purchases cannot be recorded, so none is sold");
  }
  return ledger_.get();
}

// --- Requests ---

void BillingClient::AddProduct(const std::string& productId) {
  if (std::find(registered_.begin(), registered_.end(), productId) != registered_.end()) return;
  registered_.push_back(productId);
  sp::Log("billing: product {} registered", productId);
}

void BillingClient::LoadStore() {
  sp::Log("billing: loading the store");
  if (storeKey_.empty()) {
    Queue(Event::SetupFinished, Result(kBillingDeveloperError, "Developer error: no store key in the settings"));
    return;
  }
  if (!reachable_) {
    Queue(Event::SetupFinished, Result(kBillingUnavailable, "Billing service unavailable"));
    return;
  }
  connected_ = true;
  // Queued ahead of the restored purchases; Input keeps queue order, so handlers hear of the
  // connection before the purchases.
  Queue(Event::SetupFinished, Result(kBillingOk, "Setup successful"));
  // A store hands over what was bought and never finished each time the game connects.
  if (auto* ledger = Ledger())
    for (auto& record : ledger->Undelivered()) {
      BillingResult r = Result(kBillingOk, "Pending purchase restored");
      r.purchase = std::move(record);
      Queue(Event::ProductPurchased, std::move(r));
    }
}

void BillingClient::RetrieveProductDetails() {
  if (!connected_) {
    Queue(Event::ProductsRetrieved, Result(kBillingUnavailable, "Billing service unavailable: not connected"));
    return;
  }
  inventory_.clear();
  // Registered ids come first, then the catalogue's others. With the built-in catalogue and gp_1,
  // cp_2 registered, the order is gp_1, cp_2, cp_1, cp_3, gp_2, gp_3, remove_ads. Test products
  // appear there only if registered.
  std::vector<std::string> ids = registered_;
  for (const auto& p : catalogue_)
    if (std::find(ids.begin(), ids.end(), p.id) == ids.end()) ids.push_back(p.id);
  for (const auto& id : ids) {
    const StoreProduct* p = FindProduct(id);
    if (!p) {
      sp::LogWarning("billing: product {} is not in the store", id);
      continue;
    }
    const nlohmann::json json{{"productId", p->id}, {"type", "inapp"}, {"price", p->price}, {"title", p->title}};
    inventory_.push_back({p->id, p->title, p->price, json.dump()});
  }
  Queue(Event::ProductsRetrieved, Result(kBillingOk, "Products retrieved"));
}

// Queues a purchase result that never touches the ledger. It has no order id, so FinishPurchase
// has nothing to grant from it.
void BillingClient::Answer(const std::string& productId, int code, std::string message, PurchaseState state) {
  BillingResult r = Result(code, std::move(message));
  r.purchase.productId = productId;
  r.purchase.packageName = packageName_;
  r.purchase.state = state;
  r.purchase.json = nlohmann::json{{"productId", productId}, {"purchaseState", static_cast<int>(state)}}.dump();
  Queue(Event::ProductPurchased, std::move(r));
}

// Writes the purchase to the ledger before announcing it, so a success event refers to an order
// that was stored. If there is no ledger or Add returns nothing, the game gets an error without an
// order id instead.
void BillingClient::Complete(const std::string& productId, PurchaseState state, int code, std::string message) {
  PurchaseLedger* ledger = Ledger();
  PurchaseRecord record;
  record.productId = productId;
  record.packageName = packageName_;
  record.purchaseTime = UnixMillis();
  record.state = state;
  std::optional<PurchaseRecord> stored = ledger ? ledger->Add(std::move(record), storeKey_) : std::nullopt;
  if (!stored) {
    Answer(productId, kBillingError, "Error: the purchase could not be recorded", PurchaseState::Cancelled);
    return;
  }
  sp::Log("billing: order {} for {} recorded", stored->orderId, productId);
  BillingResult r = Result(code, std::move(message));
  r.success = code == kBillingOk && state == PurchaseState::Purchased;
  r.purchase = std::move(*stored);
  Queue(Event::ProductPurchased, std::move(r));
}

void BillingClient::Purchase(const std::string& productId) {
  sp::Log("billing: purchase of {} asked", productId);
  // flow_ holds one product id, so a second purchase is refused rather than replacing the open
  // one, whose answer would be lost.
  if (flow_) {
    Answer(productId, kBillingDeveloperError, "Developer error: a purchase flow is already open",
           PurchaseState::Cancelled);
    return;
  }
  if (!connected_) {
    Answer(productId, kBillingUnavailable, "Billing service unavailable: not connected", PurchaseState::Cancelled);
    return;
  }
  // FindProduct knows the unavailable test product, so it has to be named here to be refused.
  if (!Known(productId) || productId == kTestItemUnavailable) {
    Answer(productId, kBillingItemUnavailable, "Item unavailable", PurchaseState::Cancelled);
    return;
  }
  // Checked before a sheet opens, so nobody confirms a purchase that cannot be stored. It also
  // makes ledger_ non-null for the Owns call below.
  if (!Ledger()) {
    Answer(productId, kBillingError, "Error: purchases cannot be recorded", PurchaseState::Cancelled);
    return;
  }
  // A consumable bought but not yet granted is still owned, so it is refused here until
  // FinishPurchase or Consume has consumed it.
  if (ledger_->Owns(productId)) {
    Answer(productId, kBillingItemAlreadyOwned, "Item already owned", PurchaseState::Cancelled);
    return;
  }
  if (productId == kTestPurchased)
    return Complete(productId, PurchaseState::Purchased, kBillingOk, "Purchase successful");
  if (productId == kTestRefunded)
    return Complete(productId, PurchaseState::Refunded, kBillingError, "Error: the purchase was refunded");
  if (productId == kTestCanceled)
    return Answer(productId, kBillingUserCancelled, "User cancelled", PurchaseState::Cancelled);
  // No event is queued yet: the answer comes when EndFlow runs. The frame is noted so that Input
  // ends an unattended flow only in a later one.
  flow_ = productId;
  flowFrame_ = Frame();
}

void BillingClient::AnswerSheet(bool buy) {
  if (flow_) EndFlow(buy ? PurchaseOutcome::Success : PurchaseOutcome::Cancel);
}

void BillingClient::EndFlow(PurchaseOutcome outcome) {
  // Needs an open flow, which both callers check. Clearing flow_ here lets the next purchase
  // start.
  const std::string productId = *std::exchange(flow_, std::nullopt);
  switch (outcome) {
    case PurchaseOutcome::Success:
      Complete(productId, PurchaseState::Purchased, kBillingOk, "Purchase successful");
      break;
    case PurchaseOutcome::Cancel:
      Answer(productId, kBillingUserCancelled, "User cancelled", PurchaseState::Cancelled);
      break;
    case PurchaseOutcome::Fail:
      Answer(productId, kBillingError, "Error: the payment was declined", PurchaseState::Cancelled);
      break;
  }
}

void BillingClient::Consume(const std::string& productId) {
  if (!connected_) {
    Queue(Event::ProductConsumed, Result(kBillingUnavailable, "Billing service unavailable: not connected"));
    return;
  }
  PurchaseLedger* ledger = Ledger();
  std::optional<PurchaseRecord> consumed = ledger ? ledger->ConsumeOwned(productId) : std::nullopt;
  if (!consumed) {
    BillingResult r = Result(kBillingItemNotOwned, "Item not owned");
    r.purchase.productId = productId;
    Queue(Event::ProductConsumed, std::move(r));
    return;
  }
  BillingResult r = Result(kBillingOk, "Consumed");
  r.purchase = std::move(*consumed);
  Queue(Event::ProductConsumed, std::move(r));
}

bool BillingClient::IsProductPurchased(const std::string& productId) const {
  // Being const, it reads ledger_ without opening it, so the answer is false until another call
  // has gone through Ledger().
  return ledger_ && ledger_->Owns(productId);
}

// --- Granting ---

GrantOutcome BillingClient::FinishPurchase(const std::string& orderId, const std::function<void()>& grant) {
  sp::KeyValueStore* store = sp::Prefs::Bound();
  PurchaseLedger* ledger = Ledger();
  if (!store || !ledger) return GrantOutcome::Failed;
  GrantOutcome outcome = GrantOutcome::Failed;
  const bool committed = store->InTransaction([&](sqlite3*) {
    // Looked up inside the transaction, so the check and the mark belong together. When one order
    // is delivered twice, the first call grants and marks it; the second sees granted and returns
    // AlreadyGranted without running grant.
    const auto row = ledger->Find(orderId);
    if (!row || row->record.state != PurchaseState::Purchased) {
      outcome = GrantOutcome::NotPurchased;
      return false;
    }
    if (row->granted) {
      outcome = GrantOutcome::AlreadyGranted;
      return false;
    }
    grant();
    // A product no longer in the catalogue gives null and is treated as not consumable: it is
    // granted but stays owned.
    const StoreProduct* product = FindProduct(row->record.productId);
    if (!ledger->MarkGranted(orderId, product && product->consumable)) return false;
    outcome = GrantOutcome::Granted;
    return true;
  });
  // Granted is set before the commit, so a commit that fails has to turn it back into Failed.
  // AlreadyGranted and NotPurchased also end without a commit, but keep their meaning.
  if (outcome == GrantOutcome::Granted && !committed) outcome = GrantOutcome::Failed;
  if (outcome == GrantOutcome::Failed)
    sp::LogError("billing: order {} could not be granted; it is delivered again later", orderId);
  else if (outcome == GrantOutcome::Granted) sp::Log("billing: order {} granted", orderId);
  return outcome;
}

// --- Events ---

BillingClient::SubscriptionId BillingClient::OnBillingSetupFinished(Handler fn) {
  subscribers_.push_back({nextId_, Event::SetupFinished, std::move(fn)});
  return nextId_++;
}
BillingClient::SubscriptionId BillingClient::OnProductsRetrieved(Handler fn) {
  subscribers_.push_back({nextId_, Event::ProductsRetrieved, std::move(fn)});
  return nextId_++;
}
BillingClient::SubscriptionId BillingClient::OnProductPurchased(Handler fn) {
  subscribers_.push_back({nextId_, Event::ProductPurchased, std::move(fn)});
  return nextId_++;
}
BillingClient::SubscriptionId BillingClient::OnProductConsumed(Handler fn) {
  subscribers_.push_back({nextId_, Event::ProductConsumed, std::move(fn)});
  return nextId_++;
}

void BillingClient::Unsubscribe(SubscriptionId id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

std::size_t BillingClient::SubscriptionCount() const { return subscribers_.size(); }

void BillingClient::Queue(Event event, BillingResult result) { queue_.push_back({Frame(), event, std::move(result)}); }

void BillingClient::Raise(Event event, const BillingResult& result) {
  // A copy, so a handler may unsubscribe itself or subscribe another; one unsubscribed by an
  // earlier handler of this delivery is not called.
  const auto copy = subscribers_;
  for (const auto& s : copy) {
    if (s.event != event) continue;
    const bool live =
        std::any_of(subscribers_.begin(), subscribers_.end(), [&](const Subscriber& x) { return x.id == s.id; });
    if (live) s.fn(result);
  }
}

// Without an engine the frame stays 0, and since Input asks for a strictly later frame, nothing is
// delivered and no unattended flow ends.
std::int64_t BillingClient::Frame() const {
  const auto* engine = sp::Engine::CurrentOrNull();
  return engine ? engine->time().frameCount() : 0;
}

// The flow is ended before the queue is split, but its answer bears the current frame and waits.
// With Input run once a frame, a headless purchase in frame 10 ends in frame 11 and its event is
// raised in frame 12.
void BillingClient::Input() {
  if (flow_ && headless_ && Frame() > flowFrame_) EndFlow(unattended_);
  const std::int64_t now = Frame();
  std::vector<Queued> due, later;
  for (auto& q : queue_) (q.frame < now ? due : later).push_back(std::move(q));
  // queue_ is settled before any handler runs, because handlers may make new requests that append
  // to it. Those carry this frame's number and wait for a later Input.
  queue_ = std::move(later);
  for (const auto& q : due) Raise(q.event, q.result);
}

} // namespace sp::native
