// In-app purchases through the real menu scene and the desktop store: the grant table, the
// test products, buying too early, cancelled and failed flows, consuming, and granting each
// purchase exactly once across duplicate deliveries, repeated set-ups and a restart.

#include <string>
#include <vector>

#include "app/Game.hpp"
#include "frontend/MenuFixture.hpp"
#include "native/BillingClient.hpp"
#include "native/PurchaseLedger.hpp"

namespace {

using fetest::MenuTest;
using fetest::Script;

// One row of the grant table as the player meets it.
struct Pack {
  // Operation name without its owner; Buy puts "IAPs." in front of it.
  const char* op;
  const char* key;
  int amount;
  const char* text; // the menu text that shows the balance
  // Expected both as the action of the analytics event and, in the tests that count log lines, as
  // text in the log.
  const char* action;
};
// Amounts are what a purchase adds, not the balance afterwards: starting from 120,
// Purchase_CoinPackOne must end at 3120.
constexpr Pack kPacks[] = {
    {"Purchase_CoinPackOne", "TotalCoins", 3000, "MainMenu.Cash_Text", "Purchased Cash with $3.99"},
    {"Purchase_CoinPackTwo", "TotalCoins", 9000, "MainMenu.Cash_Text", "Purchased Cash with $9.99"},
    {"Purchase_CoinPackThree", "TotalCoins", 50000, "MainMenu.Cash_Text", "Purchased Cash with $19.99"},
    {"Purchase_GoldPackOne", "TotalGold", 50, "MainMenu.Gold_Text", "Purchased Gold with $9.99"},
    {"Purchase_GoldPackTwo", "TotalGold", 300, "MainMenu.Gold_Text", "Purchased Gold with $19.99"},
    {"Purchase_GoldPackThree", "TotalGold", 1000, "MainMenu.Gold_Text", "Purchased Gold with $29.99"},
};

// The whole reply to "analytics.last 1" is compared, so an event with another category or a
// non-empty label fails too.
std::string Event(const std::string& action) {
  return "ok [{\"category\":\"INAPP\",\"action\":\"" + action + "\",\"label\":\"\"}]";
}

class PurchaseHandlerTest : public MenuTest {
protected:
  // The menu with the store connected and the products retrieved.
  void ReadyMenu() {
    StartMenu();
    // Connecting and retrieving the products are answered on later frames, so isInited is still
    // false right after StartMenu. Buy relies on this wait; a purchase made earlier ends in the
    // error box.
    ASSERT_EQ(Ask("frames 3"), "ok");
    ASSERT_EQ(Ask("get PurchaseHandler.isInited"), "ok true");
  }
  // A purchase through its button operation, with the frames the store takes to answer.
  void Buy(const std::string& op) {
    // This "ok" means the operation was called, not that the purchase went through; cancelled and
    // failed flows pass here as well, so each test checks the outcome itself.
    ASSERT_EQ(Ask("call IAPs." + op), "ok") << op;
    ASSERT_EQ(Ask("frames 3"), "ok");
  }
  long LogCount(const std::string& text) {
    const std::string got = Ask("log.count \"" + text + "\"");
    // Drops the leading "ok ", so "ok 1" gives 1. A reply with nothing after it gives -1, which
    // matches no expected count.
    return got.size() > 3 ? std::stol(got.substr(3)) : -1;
  }
  // Looked up on each call because Restart replaces the game and its engine; a reference kept
  // across a restart would dangle.
  sp::native::BillingClient& Billing() { return *engine().System<sp::native::BillingClient>(); }
  // The same game started again on the same data folder.
  void Restart() {
    app::Options options;
    options.headless = true;
    options.dataDir = dir_->path() / "data";
    options.cacheDir = dir_->path() / "cache";
    // The console is built on the game's engine, so it goes first. The old game is gone before the
    // new one opens the same folders, which carry the balances and the purchase ledger over. No
    // menu is loaded here; callers follow with ReadyMenu.
    console_.reset();
    game_.reset();
    game_ = std::make_unique<app::Game>(options);
    console_ = std::make_unique<app::Console>(game_->engine());
  }
};

TEST_F(PurchaseHandlerTest, EveryPackAddsToTheStoredBalanceRefreshesTheMenuAndReportsItsAction) {
  ReadyMenu();
  for (const Pack& p : kPacks) {
    // Reset for every row, since three packs share each key; without it the second coin pack would
    // end at 12120 instead of 9120.
    SetPref(p.key, 120);
    Buy(p.op);
    EXPECT_EQ(PrefInt(p.key), Int(120 + p.amount)) << p.op;
    EXPECT_EQ(Ask(std::string("text ") + p.text), "ok \"" + std::to_string(120 + p.amount) + "\"") << p.op;
    EXPECT_EQ(Ask("analytics.last 1"), Event(p.action)) << p.op;
  }
}

TEST_F(PurchaseHandlerTest, ABalanceNeverStoredStartsFromItsDefault) {
  ReadyMenu();
  Buy("Purchase_CoinPackOne");
  Buy("Purchase_GoldPackOne");
  // The defaults are 500 coins and 2 gold: 500 + 3000 = 3500 and 2 + 50 = 52. The comeback reward
  // differs, counting a missing balance from zero.
  Run({{"pref.get TotalCoins", Int(3500)},
       {"pref.get TotalGold", Int(52)},
       {"text MainMenu.Cash_Text", "ok \"3500\""},
       {"text MainMenu.Gold_Text", "ok \"52\""}});
}

TEST_F(PurchaseHandlerTest, TheTestProductsGrantNothingAndSendNothing) {
  ReadyMenu();
  Buy("TestPurchase");
  Buy("FailPurchase");
  EXPECT_EQ(LogCount("Purchased Responce: 0 Purchase successful"), 1);
  EXPECT_EQ(LogCount("Purchased Responce: 4 Item unavailable"), 1);
  Run({{"pref.has TotalCoins", "ok false"},
       {"pref.has TotalGold", "ok false"},
       {"pref.has AddsFree", "ok false"},
       {"get PurchaseHandler.productIds[7]", "ok \"android.test.purchased\""}});
  // The newest entry is still the menu's screen report, which shows that neither purchase sent an
  // event after it.
  EXPECT_EQ(Ask("analytics.last 1"), "ok [{\"screen\":\"MainMenu\"}]");
  // Finished all the same, so the store does not hand it over again.
  EXPECT_TRUE(Billing().Ledger()->Undelivered().empty());
}

TEST_F(PurchaseHandlerTest, BuyingBeforeTheStoreIsReadyShowsTheErrorBoxAndSendsNothing) {
  StartMenu(); // its first frame asked to connect; nothing has answered yet
  ASSERT_EQ(Ask("get PurchaseHandler.isInited"), "ok false");
  ASSERT_EQ(Ask("call IAPs.Purchase_CoinPackThree"), "ok");
  ASSERT_EQ(Ask("call IAPs.ConsumeProduct"), "ok");
  const std::string box = "{\"title\":\"Error\",\"text\":\"Purchase handler is not initialised yet\"}";
  // One box for each refused call, both shown without waiting for a frame.
  EXPECT_EQ(Ask("popup.last 2"), "ok [" + box + "," + box + "]");
  // Long enough for the store to connect, so a purchase that had been queued instead of refused
  // would show up in the log.
  ASSERT_EQ(Ask("frames 5"), "ok");
  EXPECT_EQ(LogCount("billing: purchase of"), 0);
  EXPECT_EQ(Ask("pref.has TotalCoins"), "ok false");
}

TEST_F(PurchaseHandlerTest, AFailedConnectionLeavesTheHandlerUninitialised) {
  // Must come before StartMenu, whose first frame already asks to connect.
  Billing().SetStoreReachable(false);
  StartMenu();
  ASSERT_EQ(Ask("frames 5"), "ok");
  EXPECT_EQ(Ask("get PurchaseHandler.isInited"), "ok false");
  // A count of one after five frames shows that the failed connection is not retried by itself.
  EXPECT_EQ(LogCount("Connection Responce: 3"), 1);
  // Only a new set-up tries again.
  Billing().SetStoreReachable(true);
  Run({{"call IAPs.init", "ok"}, {"frames 3", "ok"}, {"get PurchaseHandler.isInited", "ok true"}});
}

TEST_F(PurchaseHandlerTest, CancelledAndFailedPurchasesGrantNothing) {
  ReadyMenu();
  SetPref("TotalCoins", 100);
  Run({{"billing.outcome cancel", "ok"}});
  Buy("Purchase_CoinPackTwo");
  Run({{"billing.outcome fail", "ok"}});
  Buy("Purchase_CoinPackTwo");
  EXPECT_EQ(PrefInt("TotalCoins"), Int(100));
  EXPECT_EQ(LogCount("Purchased Responce: 1 User cancelled"), 1);
  EXPECT_EQ(LogCount("Purchased Responce: 6"), 1);
  // Every coin pack's action starts with this text, so zero rules out a grant of any of them.
  EXPECT_EQ(LogCount("Purchased Cash"), 0);
  // The rejected "maybe" leaves "approve" in force: the next purchase succeeds and gives 100 +
  // 9000 = 9100.
  Run({{"billing.outcome approve", "ok"}, {"billing.outcome maybe", "error"}});
  Buy("Purchase_CoinPackTwo");
  EXPECT_EQ(PrefInt("TotalCoins"), Int(9100));
}

TEST_F(PurchaseHandlerTest, ConsumingWithoutOwningShowsTheErrorBox) {
  ReadyMenu();
  ASSERT_EQ(Ask("call IAPs.ConsumeProduct"), "ok");
  EXPECT_EQ(Ask("popup.last 1"), "ok [{\"title\":\"Error\",\"text\":\"You do not own product to consume it\"}]");
  // Frames in which a consume request would have been answered; the zero count below shows none
  // was sent.
  ASSERT_EQ(Ask("frames 2"), "ok");
  EXPECT_EQ(LogCount("Cousume Responce"), 0);
}

TEST_F(PurchaseHandlerTest, ADuplicatePurchaseEventGrantsNothingMore) {
  ReadyMenu();
  Buy("Purchase_CoinPackOne");
  ASSERT_EQ(PrefInt("TotalCoins"), Int(3500));
  const auto rows = Billing().Ledger()->Rows();
  ASSERT_EQ(rows.size(), 1u);
  // The real order id makes the repeats below look like genuine deliveries of a purchase already
  // granted.
  const std::string order = rows[0].record.orderId;
  // Tries the purchase event, the processing step called directly, and an order the ledger does
  // not hold. A second grant would make 6500.
  Run({{"call PurchaseHandler.OnProductPurchased 0 \"again\" \"" + order + "\"", "ok"},
       {"call PurchaseHandler.OnProcessingPurchasedProduct \"" + order + "\"", "ok"},
       {"call PurchaseHandler.OnProcessingPurchasedProduct \"SP.no-such-order\"", "ok"}});
  EXPECT_EQ(PrefInt("TotalCoins"), Int(3500));
  EXPECT_EQ(LogCount("Purchased Cash with $3.99"), 1);
}

TEST_F(PurchaseHandlerTest, RepeatedSetUpsKeepOneSubscriptionEachAndGrantOnce) {
  ReadyMenu();
  // With the menu loads around it this makes five set-ups, and handlers left over from any of them
  // would multiply the grant.
  Run({{"call IAPs.init", "ok"}, {"call IAPs.init", "ok"}, {"frames 3", "ok"}});
  StartMenu();
  StartMenu();
  ASSERT_EQ(Ask("frames 4"), "ok");
  // Product purchased and product consumed stay; the two set-up handlers left when they ran.
  EXPECT_EQ(Billing().SubscriptionCount(), 2u);
  Buy("Purchase_GoldPackTwo");
  // 2 by default plus 300; a grant delivered twice would give 602.
  EXPECT_EQ(PrefInt("TotalGold"), Int(302));
  EXPECT_EQ(LogCount("Purchased Gold with $19.99"), 1);
}

TEST_F(PurchaseHandlerTest, APurchaseInterruptedByARestartIsGrantedOnceAtTheNextStart) {
  ReadyMenu();
  ASSERT_EQ(Ask("call IAPs.Purchase_CoinPackTwo"), "ok");
  // The flow ends and the store records the order; the game quits before hearing of it.
  ASSERT_EQ(Ask("frames 1"), "ok");
  // One frame instead of Buy's three stops between the two halves of a purchase: the order is in
  // the ledger but the coins are not yet stored.
  ASSERT_EQ(Billing().Ledger()->Undelivered().size(), 1u);
  ASSERT_EQ(Ask("pref.has TotalCoins"), "ok false");
  Restart();
  ReadyMenu();
  // 500 + 9000, granted during set-up from the undelivered order, with no new purchase call.
  EXPECT_EQ(PrefInt("TotalCoins"), Int(9500));
  EXPECT_EQ(Ask("text MainMenu.Cash_Text"), "ok \"9500\"");
  Restart();
  ReadyMenu();
  // Extra frames give a late second delivery time to appear; it would raise the balance to 18500.
  ASSERT_EQ(Ask("frames 5"), "ok");
  EXPECT_EQ(PrefInt("TotalCoins"), Int(9500));
  EXPECT_TRUE(Billing().Ledger()->Undelivered().empty());
}

TEST_F(PurchaseHandlerTest, TheRemovalOfAdsIsOwnedOnceAndHidesItsButtonNextTime) {
  ReadyMenu();
  Buy("Purchase_AddsFree");
  EXPECT_EQ(PrefInt("AddsFree"), Int(1));
  EXPECT_EQ(Ask("analytics.last 1"), Event("Purchased Adds Removed"));
  // Bought again without consuming it, so the store answers with code 7 and the grant is logged
  // just once.
  Buy("Purchase_AddsFree");
  EXPECT_EQ(LogCount("Purchased Responce: 7 Item already owned"), 1);
  EXPECT_EQ(LogCount("Purchased Adds Removed"), 1);
  // The button is checked on a freshly loaded menu, which reads the stored AddsFree flag.
  StartMenu();
  EXPECT_EQ(Ask("active /Canvas/Menu/RemoveAdds"), "ok false");
}

TEST_F(PurchaseHandlerTest, ThePopUpsButtonsBuyTheirPacks) {
  SetPref("GamePlayedForFirstTime", 1);
  ReadyMenu();
  // Goes through the buttons themselves, so a button wired to the wrong pack fails here: cp_3 must
  // give 500 + 50000 = 50500. Each press gets the same three frames as Buy.
  Run({{"press /Canvas/Menu/InApp", "ok"},
       {"press /Canvas/InAPP_PopUP/Panel/cp_3", "ok"},
       {"frames 3", "ok"},
       {"pref.get TotalCoins", Int(50500)},
       {"press /Canvas/InAPP_PopUP/Panel/remove_ads", "ok"},
       {"frames 3", "ok"},
       {"pref.get AddsFree", Int(1)}});
}

} // namespace
