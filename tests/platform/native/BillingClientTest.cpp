// The desktop store: answers on later frames, the test products, the purchase ledger and
// granting exactly once, consumption, ownership and the store sheet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "native/BillingClient.hpp"
#include "native/PurchaseLedger.hpp"
#include "store/KeyValueStore.hpp"
#include "store/Prefs.hpp"
#include "support/EngineFixture.hpp"
#include "support/SourcePaths.hpp"
#include "ui/Text.hpp"

namespace {

using sp::native::BillingClient;
using sp::native::BillingResult;
using sp::native::GrantOutcome;
using sp::native::PurchaseOutcome;

// Runs the client inside a real engine and keeps each event with a short name for its kind, so
// tests can check both which answers came and in what order.
class BillingClientTest : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Start(true);
  }
  // (Re)create the client on the current engine and record every event it raises.
  void Start(bool headless) {
    // The engine takes ownership and returns a base reference, hence the cast. The raw pointer is
    // good only while this engine lives, so each new engine needs its own Start.
    client_ = static_cast<BillingClient*>(&engine().AddSystem(std::make_unique<BillingClient>(headless, contentDir())));
    events_.clear();
    // The listeners are attached before any frame runs, so no answer can be missed.
    client_->OnBillingSetupFinished([this](const BillingResult& r) { events_.push_back({"setup", r}); });
    client_->OnProductsRetrieved([this](const BillingResult& r) { events_.push_back({"retrieved", r}); });
    client_->OnProductPurchased([this](const BillingResult& r) { events_.push_back({"purchased", r}); });
    client_->OnProductConsumed([this](const BillingResult& r) { events_.push_back({"consumed", r}); });
    Load([](sp::Scene&) {});
  }
  // A new engine on the same data folder: the game started again.
  void Restart(bool headless = true) {
    // The configuration must be copied, not referenced, because the engine holding it is destroyed
    // on the next line.
    sp::EngineConfig config = engine().config();
    // Destroying the old engine first keeps two engines from having the same data folder open at
    // once. Assigning the new one directly would build it before the old one went.
    engine_.reset();
    engine_ = std::make_unique<sp::Engine>(config);
    Start(headless);
  }
  static std::filesystem::path contentDir() { return sptest::ShippedContentDir(); }
  // The connection has to be answered before products are requested, otherwise the request fails
  // as unavailable; each step therefore gets its own frame. The final clear also discards any
  // purchase delivered again while connecting.
  void Connect() {
    client_->LoadStore();
    Frames(1);
    client_->RetrieveProductDetails();
    Frames(1);
    events_.clear();
  }
  // Buy through an unattended flow; the purchase event that came back.
  BillingResult Buy(const std::string& id) {
    // Clears everything recorded so far, so a test must read earlier events before calling this.
    // It needs a flow that ends without a click; if no purchase event arrives within three frames
    // the test is marked failed and an empty result is returned.
    events_.clear();
    client_->Purchase(id);
    Frames(3);
    for (const auto& [name, r] : events_)
      if (name == "purchased") return r;
    ADD_FAILURE() << "no purchase event for " << id;
    return {};
  }
  // The callback runs only if the client decides the order may be granted. A missing coin count
  // reads as 500, so a first grant of 3000 leaves 3500.
  GrantOutcome Grant(const BillingResult& r, int coins) {
    return client_->FinishPurchase(
        r.purchase.orderId, [coins] { sp::Prefs::SetInt("TotalCoins", sp::Prefs::GetInt("TotalCoins", 500) + coins); });
  }

  BillingClient* client_ = nullptr;
  std::vector<std::pair<std::string, BillingResult>> events_;
};

TEST_F(BillingClientTest, AnswersArriveOnALaterFrameNeverInsideTheRequest) {
  client_->LoadStore();
  // The list is checked before any frame has run, which proves the listener was not called from
  // inside LoadStore.
  EXPECT_TRUE(events_.empty());
  Frames(1);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].first, "setup");
  EXPECT_TRUE(events_[0].second.success);
  client_->RetrieveProductDetails();
  EXPECT_EQ(events_.size(), 1u);
  Frames(1);
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_TRUE(events_[1].second.success);
  // The settings' seven products are in the inventory with their prices.
  ASSERT_EQ(client_->Products().size(), 7u);
  EXPECT_EQ(client_->Products()[2].productId, "cp_3");
  EXPECT_EQ(client_->Products()[2].price, "$19.99");
}

TEST_F(BillingClientTest, RequestsBeforeAConnectionOrOfUnknownProductsFail) {
  sp::ScopedLogMute mute;
  // Both requests are made with no connection. Each still gets an answer, in the order asked,
  // rather than being silently ignored.
  client_->Purchase("cp_1");
  client_->RetrieveProductDetails();
  Frames(1);
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[0].second.responseCode, sp::native::kBillingUnavailable);
  EXPECT_EQ(events_[1].second.responseCode, sp::native::kBillingUnavailable);
  client_->SetStoreReachable(false);
  events_.clear();
  client_->LoadStore();
  Frames(1);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_FALSE(events_[0].second.success);
  EXPECT_FALSE(client_->Connected());
  client_->SetStoreReachable(true);
  Connect();
  EXPECT_EQ(Buy("no_such_pack").responseCode, sp::native::kBillingItemUnavailable);
}

TEST_F(BillingClientTest, TheStaticTestProductsBehaveAsTheirNamesSay) {
  Connect();
  client_->SetUnattendedOutcome(PurchaseOutcome::Fail); // test products ignore it
  const BillingResult bought = Buy(BillingClient::kTestPurchased);
  EXPECT_TRUE(bought.success);
  EXPECT_FALSE(bought.purchase.orderId.empty());
  const BillingResult canceled = Buy(BillingClient::kTestCanceled);
  EXPECT_EQ(canceled.responseCode, sp::native::kBillingUserCancelled);
  // A refunded purchase still comes back with an order, but its state keeps it from being granted.
  const BillingResult refunded = Buy(BillingClient::kTestRefunded);
  EXPECT_FALSE(refunded.success);
  EXPECT_EQ(refunded.purchase.state, sp::native::PurchaseState::Refunded);
  EXPECT_EQ(Grant(refunded, 1), GrantOutcome::NotPurchased);
  EXPECT_EQ(Buy(BillingClient::kTestItemUnavailable).responseCode, sp::native::kBillingItemUnavailable);
}

TEST_F(BillingClientTest, UnattendedFlowsEndAsTheyWereTold) {
  Connect();
  // Success has to come last. The same product is bought each time, and once owned and not granted
  // it would be refused as already owned, hiding the outcome being tested.
  const struct {
    PurchaseOutcome outcome;
    int code;
  } cases[] = {{PurchaseOutcome::Cancel, sp::native::kBillingUserCancelled},
               {PurchaseOutcome::Fail, sp::native::kBillingError},
               {PurchaseOutcome::Success, sp::native::kBillingOk}};
  for (const auto& c : cases) {
    client_->SetUnattendedOutcome(c.outcome);
    const BillingResult r = Buy("gp_1");
    EXPECT_EQ(r.responseCode, c.code);
    EXPECT_EQ(r.success, c.outcome == PurchaseOutcome::Success);
  }
  // Only the successful flow reached the ledger.
  ASSERT_EQ(client_->Ledger()->Rows().size(), 1u);
}

TEST_F(BillingClientTest, AnOrderIsGrantedOnceAndAConsumableCanBeBoughtAgain) {
  Connect();
  const BillingResult first = Buy("cp_1");
  ASSERT_TRUE(first.success);
  EXPECT_TRUE(client_->IsProductPurchased("cp_1"));
  // Owned and not yet granted: the store will not sell it twice.
  EXPECT_EQ(Buy("cp_1").responseCode, sp::native::kBillingItemAlreadyOwned);
  EXPECT_EQ(Grant(first, 3000), GrantOutcome::Granted);
  // The repeated grant reports AlreadyGranted and does not run the callback again: the balance is
  // 500 + 3000 = 3500, not 6500.
  EXPECT_EQ(Grant(first, 3000), GrantOutcome::AlreadyGranted);
  EXPECT_EQ(sp::Prefs::GetInt("TotalCoins", 500), 3500);
  // No Consume call was made, so granting a consumable also ends its ownership. That is what lets
  // the next purchase through.
  EXPECT_FALSE(client_->IsProductPurchased("cp_1"));
  const BillingResult second = Buy("cp_1");
  ASSERT_TRUE(second.success);
  // Grants are tracked by order, so the second purchase needs a new order id to be paid out as
  // well.
  EXPECT_NE(second.purchase.orderId, first.purchase.orderId);
  EXPECT_EQ(Grant(second, 3000), GrantOutcome::Granted);
  EXPECT_EQ(sp::Prefs::GetInt("TotalCoins", 500), 6500);
}

TEST_F(BillingClientTest, ANonConsumableStaysOwnedAndIsNotSoldAgain) {
  Connect();
  const BillingResult r = Buy("remove_ads");
  ASSERT_TRUE(r.success);
  EXPECT_EQ(client_->FinishPurchase(r.purchase.orderId, [] { sp::Prefs::SetInt("AddsFree", 1); }),
            GrantOutcome::Granted);
  // Unlike the coin pack, this product is still owned after its grant. The refused second attempt
  // adds no row to the ledger.
  EXPECT_TRUE(client_->IsProductPurchased("remove_ads"));
  EXPECT_EQ(Buy("remove_ads").responseCode, sp::native::kBillingItemAlreadyOwned);
  ASSERT_EQ(client_->Ledger()->Rows().size(), 1u);
}

TEST_F(BillingClientTest, AGrantThatFailsLeavesNoTraceAndCanBeRetried) {
  sp::ScopedLogMute mute;
  Connect();
  const BillingResult r = Buy("cp_2");
  // The callback writes a value and then throws, to show that the preference write is undone
  // together with the grant.
  const GrantOutcome failed = client_->FinishPurchase(r.purchase.orderId, [] {
    sp::Prefs::SetInt("TotalCoins", 9999);
    throw std::runtime_error("the disk went away");
  });
  EXPECT_EQ(failed, GrantOutcome::Failed);
  EXPECT_FALSE(sp::Prefs::HasKey("TotalCoins"));
  EXPECT_EQ(client_->Ledger()->Undelivered().size(), 1u);
  // The order is still undelivered, so the retry is accepted. The result is 500 + 9000 = 9500,
  // which also shows that the 9999 did not survive.
  EXPECT_EQ(Grant(r, 9000), GrantOutcome::Granted);
  EXPECT_EQ(sp::Prefs::GetInt("TotalCoins", 500), 9500);
}

TEST_F(BillingClientTest, APurchaseNotGrantedBeforeARestartIsDeliveredAgainAndGrantedOnce) {
  Connect();
  const BillingResult r = Buy("gp_3");
  ASSERT_TRUE(r.success);
  // The purchase was never granted, so only what was saved in the data folder can bring it back
  // after this.
  Restart();
  Connect();
  // Connect cleared the events of its own connection, so the store is loaded once more to record
  // the delivery.
  client_->LoadStore();
  Frames(1);
  std::vector<BillingResult> redelivered;
  for (const auto& [name, result] : events_)
    if (name == "purchased") redelivered.push_back(result);
  // The first connection after the restart already handed it over; this one again.
  ASSERT_EQ(redelivered.size(), 1u);
  EXPECT_EQ(redelivered[0].purchase.orderId, r.purchase.orderId);
  EXPECT_EQ(Grant(redelivered[0], 1), GrantOutcome::Granted);
  EXPECT_EQ(Grant(redelivered[0], 1), GrantOutcome::AlreadyGranted);
  // Now that the order has been granted, a further restart and connection must not deliver it
  // again.
  Restart();
  client_->LoadStore();
  Frames(1);
  for (const auto& [name, result] : events_) EXPECT_NE(name, "purchased");
}

TEST_F(BillingClientTest, ConsumingWhatIsNotOwnedIsRefused) {
  Connect();
  client_->Consume("cp_1");
  Frames(1);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].second.responseCode, sp::native::kBillingItemNotOwned);
  const BillingResult r = Buy("cp_1");
  events_.clear();
  // Consuming removes ownership without granting anything. The ledger keeps the two apart, so the
  // order can still be granted afterwards.
  client_->Consume("cp_1");
  Frames(1);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_TRUE(events_[0].second.success);
  EXPECT_FALSE(client_->IsProductPurchased("cp_1"));
  // Consumed before its grant, it is still paid for: the grant goes through once.
  EXPECT_EQ(Grant(r, 3000), GrantOutcome::Granted);
}

TEST_F(BillingClientTest, TheSheetShowsTheProductAndWaitsForTheClick) {
  // A client that is not headless opens the sheet and leaves the purchase pending until it is
  // answered.
  Restart(false);
  Connect();
  client_->Purchase("cp_3");
  // Thirty frames pass with no answer given, so the empty event list below shows that the flow
  // does not finish by itself.
  Frames(30);
  ASSERT_TRUE(client_->OpenFlow());
  sp::GameObject* sheet = scene().Find(BillingClient::kSheetObject);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->transform().Find("Sheet/Product")->gameObject().GetComponent<sp::ui::Text>()->text, "50,000 Coins");
  EXPECT_EQ(sheet->transform().Find("Sheet/Price")->gameObject().GetComponent<sp::ui::Text>()->text, "$19.99");
  EXPECT_TRUE(events_.empty());
  // Stands in for the player accepting. The purchase event follows within two frames, and the
  // sheet is deactivated rather than destroyed, so the pointer can still be read.
  client_->AnswerSheet(true);
  Frames(2);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_TRUE(events_[0].second.success);
  EXPECT_FALSE(sheet->activeSelf());
}

} // namespace
