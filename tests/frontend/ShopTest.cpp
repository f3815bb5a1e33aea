// The shop's purchases, equipping, packages, weapon locker and pop-ups, through the real
// menu scene.

#include <climits>

#include "frontend/MenuFixture.hpp"

namespace {

using fetest::MenuTest;
using fetest::Script;

// One purchase: the handler and package, what it raises, its prices and its analytics action.
struct Purchase {
  // Name of a handler on the shop; it is called with n as its only argument.
  const char* op;
  int n;
  // The preference that shows the result: a stock for consumables, an owned mark for the two
  // weapons.
  const char* key;
  int units; // 0: the key is set to 1 rather than raised
  // Both are charged together, and being one short of either refuses the purchase.
  int coins, gold;
  // Compared letter for letter with the reported action, so the spelling and the underscores
  // count.
  const char* action;
};
// Consumables come in packages of 1, 3 and 5 units. The two weapons carry 0 units because they are
// either owned or not, which makes the tests expect 1 and not a sum.
constexpr Purchase kPurchases[] = {
    {"Buy_Weapons", 1, "Bought_Weapon", 0, 3200, 8, "Purchased ShotGun"},
    {"Buy_Weapons", 2, "BoughtRPG_Weapon", 0, 6500, 15, "Purchased RocketLauncher"},
    {"Buy_Armour", 1, "Armour", 1, 1500, 3, "Bought 1_Armour"},
    {"Buy_Armour", 2, "Armour", 3, 2800, 7, "Bought 3_Armour"},
    {"Buy_Armour", 3, "Armour", 5, 4500, 10, "Bought 5_Armour"},
    {"Buy_HealthPack", 1, "HealthPack", 1, 1200, 3, "Bought 1_HealthPack"},
    {"Buy_HealthPack", 2, "HealthPack", 3, 2500, 7, "Bought 3_HealthPack"},
    {"Buy_HealthPack", 3, "HealthPack", 5, 4200, 10, "Bought 5_HealthPack"},
    {"Buy_Grenade", 1, "Grenades", 1, 800, 1, "Bought 1_Grenade"},
    {"Buy_Grenade", 2, "Grenades", 3, 2000, 3, "Bought 3_Grenade"},
    {"Buy_Grenade", 3, "Grenades", 5, 3600, 6, "Bought 5_Grenade"},
    {"Buy_Missile", 1, "Missiles", 1, 1000, 1, "Bought 1_Rpg"},
    {"Buy_Missile", 2, "Missiles", 3, 2500, 3, "Bought 3_Rpg"},
    {"Buy_Missile", 3, "Missiles", 5, 4000, 6, "Bought 5_Rpg"},
};

// The table tests run every row of kPurchases in the same way: Prepare stores a balance and opens
// the shop, Call buys, and the preferences, pop-ups and analytics are read back. The tests after
// them mostly press the real buttons, so they also cover which of those can be reached.
class ShopTest : public MenuTest {
protected:
  // A returning player (no first-time grant to disturb the consumables) with a stock of 4.
  void Prepare(const Purchase& p, int coins, int gold) {
    SetPref("GamePlayedForFirstTime", 1);
    SetPref("TotalCoins", coins);
    SetPref("TotalGold", gold);
    // Weapons get no stock, so their key stays unwritten and a refused purchase can be told by its
    // null.
    if (p.units > 0) SetPref(p.key, 4);
    StartMenu();
    ASSERT_EQ(Ask("press /Canvas/Menu/Store"), "ok");
  }
  // Calls the handler by name, as in "call shop.Buy_Armour 2", so a package can be bought
  // whichever tab is open.
  std::string Call(const Purchase& p) { return Ask(std::string("call shop.") + p.op + " " + std::to_string(p.n)); }
};

// Every balance is the price plus 11 coins and 2 gold, so all rows must leave the same 11 and 2,
// and a wrong or swapped charge stands out. Armour package 2 raises the stock from 4 to 7, while
// the shotgun's key becomes 1.
TEST_F(ShopTest, EveryPurchaseChargesBothCurrenciesRaisesItsKeyAndReportsItsAction) {
  for (const Purchase& p : kPurchases) {
    const std::string where = std::string(p.op) + " " + std::to_string(p.n);
    Prepare(p, p.coins + 11, p.gold + 2);
    ASSERT_EQ(Call(p), "ok") << where;
    EXPECT_EQ(PrefInt("TotalCoins"), Int(11)) << where;
    EXPECT_EQ(PrefInt("TotalGold"), Int(2)) << where;
    EXPECT_EQ(PrefInt(p.key), Int(p.units > 0 ? 4 + p.units : 1)) << where;
    EXPECT_EQ(Ask("analytics.last 1"),
              std::string("ok [{\"category\":\"Shop\",\"action\":\"") + p.action + "\",\"label\":\"\"}]")
        << where;
    EXPECT_EQ(Ask("active /Canvas/Shop/Purchased_PopUp"), "ok true") << where;
    EXPECT_EQ(Ask("active /Canvas/Shop/Warning_PopUp"), "ok false") << where;
    EXPECT_EQ(Ask("active /Canvas/Shop/PopUpBack"), "ok true") << where;
    // The balance on screen has to follow the purchase at once, without another scene start.
    EXPECT_EQ(Ask("text /Canvas/Balances/Cash_Text"), "ok \"11\"") << where;
    EXPECT_EQ(Ask("text /Canvas/Balances/Gold_Text"), "ok \"2\"") << where;
  }
}

// Every purchase is tried twice, once a coin short with the gold exact and once a gold piece short
// with the coins exact. A handler that looked at only one currency would let one of the two
// through.
TEST_F(ShopTest, APurchaseShortOfEitherCurrencyIsRefusedAndStoresNothing) {
  for (const Purchase& p : kPurchases) {
    // Some packages cost a single gold piece, so their second try also covers a balance of 0.
    for (const auto& [coins, gold] : {std::pair{p.coins - 1, p.gold}, std::pair{p.coins, p.gold - 1}}) {
      const std::string where =
          std::string(p.op) + " " + std::to_string(p.n) + " with " + std::to_string(coins) + "/" + std::to_string(gold);
      Prepare(p, coins, gold);
      // Taken before the call, because a refusal is expected to leave the last entry just as it
      // was.
      const std::string hitsBefore = Ask("analytics.last 1");
      ASSERT_EQ(Call(p), "ok") << where;
      EXPECT_EQ(PrefInt("TotalCoins"), Int(coins)) << where;
      EXPECT_EQ(PrefInt("TotalGold"), Int(gold)) << where;
      // null means the key was never written: a refused weapon must not leave even a 0 behind.
      EXPECT_EQ(PrefInt(p.key), p.units > 0 ? Int(4) : "ok null") << where;
      EXPECT_EQ(Ask("analytics.last 1"), hitsBefore) << where;
      EXPECT_EQ(Ask("active /Canvas/Shop/Warning_PopUp"), "ok true") << where;
      EXPECT_EQ(Ask("active /Canvas/Shop/Purchased_PopUp"), "ok false") << where;
      // While the warning is up, entry 5 for the pop-up takes the place of entry 3 for the shop.
      EXPECT_EQ(Ask("active.self MainMenu.Back_Btns[5]"), "ok true") << where;
      EXPECT_EQ(Ask("active.self MainMenu.Back_Btns[3]"), "ok false") << where;
    }
  }
}

// The first half has no balance stored at all, and a refused purchase must not write one. The
// second half gives more than enough money, so a package number out of range is turned down for
// its number and not for its price.
TEST_F(ShopTest, AFreshInstallCanAffordNothingAndPackagesOutsideOneToThreeOnlyClick) {
  StartMenu();
  for (const Purchase& p : kPurchases) {
    ASSERT_EQ(Call(p), "ok");
    EXPECT_EQ(Ask("pref.has TotalCoins"), "ok false") << p.op << p.n;
  }
  ASSERT_EQ(Ask("press /Canvas/Menu/Store"), "ok");
  SetPref("TotalCoins", 100000);
  SetPref("TotalGold", 1000);
  // There are only two weapons, so 3 is already out of range for them, while the consumables end
  // at 3. The 0 and the -1 try the lower end.
  for (const char* call :
       {"call shop.Buy_Armour 0", "call shop.Buy_Grenade 4", "call shop.Buy_Weapons 3", "call shop.Buy_Missile -1"}) {
    ASSERT_EQ(Ask("frames 1"), "ok");
    ASSERT_EQ(Ask(call), "ok");
    ASSERT_EQ(Ask("frames 1"), "ok");
    EXPECT_EQ(Ask("audio.last 1"), "ok [\"ui_click\"]") << call;
    EXPECT_EQ(PrefInt("TotalCoins"), Int(100000)) << call;
  }
}

// Buying the launcher sets the missiles to 2 instead of adding to them, so a stock of 7 drops.
// Buying and carrying are separate: Secondary_Weapon stays 1 after the shotgun is paid for and
// becomes 2 only with Equip. Weapon 5 does not exist, and asking for it keeps the rifle.
TEST_F(ShopTest, TheWeaponButtonsBuyAndEquipAndTheLauncherReplacesTheMissiles) {
  SetPref("GamePlayedForFirstTime", 1);
  // Covers both weapons: 6500 + 3200 = 9700 coins and 15 + 8 = 23 gold.
  SetPref("TotalCoins", 20000);
  SetPref("TotalGold", 40);
  SetPref("Missiles", 7);
  StartMenu();
  Run({
      {"press /Canvas/Menu/Store", "ok"},
      {"press /Canvas/Shop/WeaponsTab/RocketLauncher/Buy", "ok"},
      {"pref.get Missiles", Int(2)},
      {"pref.get RPG_Weapon", Int(1)},
      {"active /Canvas/Shop/WeaponsTab/RocketLauncher/Buy", "ok false"},
      {"press /Canvas/Shop/PopUpBack", "ok"},
      {"active /Canvas/Shop/Purchased_PopUp", "ok false"},
      {"active.self MainMenu.Back_Btns[3]", "ok true"},
      {"press /Canvas/Shop/WeaponsTab/Shotgun/Buy", "ok"},
      {"pref.get Bought_Weapon", Int(1)},
      {"pref.get Secondary_Weapon", Int(1)}, // bought, not yet carried
      {"press /Canvas/Shop/PopUpBack", "ok"},
      {"active /Canvas/Shop/WeaponsTab/AssaultRifle/Equipped", "ok true"},
      {"press /Canvas/Shop/WeaponsTab/Shotgun/Equip", "ok"},
      {"pref.get Secondary_Weapon", Int(2)},
      {"active /Canvas/Shop/WeaponsTab/Shotgun/Equipped", "ok true"},
      {"active /Canvas/Shop/WeaponsTab/AssaultRifle/Equipped", "ok false"},
      {"press /Canvas/Shop/WeaponsTab/AssaultRifle/Equip", "ok"},
      {"pref.get Secondary_Weapon", Int(1)},
      {"call shop.Equip_Weapons 5", "ok"},
      {"pref.get Secondary_Weapon", Int(1)},
  });
  // Bought weapons stay bought on the next visit.
  StartMenu();
  // Without a Buy button on either card there is no way to pay for the same weapon again.
  Run({{"press /Canvas/Menu/Store", "ok"},
       {"active /Canvas/Shop/WeaponsTab/Shotgun/Buy", "ok false"},
       {"active /Canvas/Shop/WeaponsTab/RocketLauncher/Buy", "ok false"}});
}

// The scene start brings Secondary_Weapon to 1 or 2: a missing value becomes 1, 1 and 2 stay, and
// 0, 3 and 4 all become 2. Anything stored that is not the rifle therefore counts as the shotgun.
TEST_F(ShopTest, TheShopStartCarriesOnlyTheRifleOrTheShotgun) {
  struct Case {
    int stored; // -1: never written
    int after;
    // Exactly one of the two Equipped markers is on; false means that it is the shotgun's.
    bool rifleMarked;
  };
  // The case of -1 has to stay first, since it relies on nothing being stored yet. The preference
  // survives each new start, and the later cases simply write over it.
  for (const Case c : {Case{-1, 1, true}, Case{1, 1, true}, Case{2, 2, false}, Case{3, 2, false}, Case{4, 2, false},
                       Case{0, 2, false}}) {
    if (c.stored >= 0) SetPref("Secondary_Weapon", c.stored);
    StartMenu();
    EXPECT_EQ(PrefInt("Secondary_Weapon"), Int(c.after)) << c.stored;
    EXPECT_EQ(Ask("active.self /Canvas/Shop/WeaponsTab/AssaultRifle/Equipped"), c.rifleMarked ? "ok true" : "ok false")
        << c.stored;
    EXPECT_EQ(Ask("active.self /Canvas/Shop/WeaponsTab/Shotgun/Equipped"), c.rifleMarked ? "ok false" : "ok true")
        << c.stored;
  }
}

// The four groups share one list of twelve packages, three in a row for each. The package row
// counts within the group picked last, so Pkg3 shows entry 2 for armour but entry 5 for the
// medikits.
TEST_F(ShopTest, EachPowerUpGroupShowsItsFirstPackageAndThePackageRowPicksWithinIt) {
  struct Case {
    const char* tabButton;
    const char* panel;
    // The group's number, counted from 1, which pressing its tab stores in btnSelected.
    int selected;
  };
  StartMenu();
  ASSERT_EQ(Ask("press /Canvas/Menu/Store"), "ok");
  // Before any group is picked the package row shows nothing.
  Run({{"call shop.Pkg_Btn 2", "ok"}});
  // With no group picked there is nothing for Pkg_Btn 2 to count from, so all twelve panels must
  // stay off.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(Ask("active.self shop.Packages[" + std::to_string(k) + "]"), "ok false") << k;
  for (const Case c : {Case{"ArmourTabBtn", "ArmourTab", 1}, Case{"MediKitsTabBtn", "MediKitsTab", 2},
                       Case{"AirStrikeTabBtn", "AirStrikeTab", 3}, Case{"MissilesTabBtn", "MissilesTab", 4}}) {
    const std::string base = std::string("/Canvas/Shop/") + c.panel;
    ASSERT_EQ(Ask(std::string("press /Canvas/Shop/TopBar/") + c.tabButton), "ok");
    EXPECT_EQ(Ask("get shop.btnSelected"), "ok " + std::to_string(c.selected));
    EXPECT_EQ(Ask("active /Canvas/Shop/PackageBtns"), "ok true");
    EXPECT_EQ(Ask("active /Canvas/Shop/TopBar/" + std::string(c.tabButton) + "Active"), "ok true");
    EXPECT_EQ(Ask("active /Canvas/Shop/WeaponsTab"), "ok false");
    // Armour starts at 0, medikits at 3, air strike at 6 and missiles at 9.
    const int first = (c.selected - 1) * 3;
    EXPECT_EQ(Ask("active " + base + "/Package1"), "ok true") << c.panel;
    // Reading an entry answers the path of its object, which ties the index to the right panel and
    // not only to one that happens to be active.
    EXPECT_EQ(Ask("get shop.Packages[" + std::to_string(first) + "]"), "ok \"" + base + "/Package1\"");
    ASSERT_EQ(Ask("press /Canvas/Shop/PackageBtns/Pkg3"), "ok");
    EXPECT_EQ(Ask("active " + base + "/Package1"), "ok false") << c.panel;
    EXPECT_EQ(Ask("active " + base + "/Package3"), "ok true") << c.panel;
  }
  // The power-ups page has no package row and also switches off the package shown last. Its cards
  // open the same panels as the tabs do. Going to the weapons closes the panel, but btnSelected
  // keeps the last group, 1.
  Run({
      {"press /Canvas/Shop/TopBar/PowerUpsTabBtn", "ok"},
      {"active /Canvas/Shop/PowerUpsTab", "ok true"},
      {"active /Canvas/Shop/PackageBtns", "ok false"},
      {"active.self /Canvas/Shop/MissilesTab/Package3", "ok false"},
      {"press /Canvas/Shop/PowerUpsTab/ArmourTabCard", "ok"},
      {"active /Canvas/Shop/ArmourTab", "ok true"},
      {"press /Canvas/Shop/TopBar/WeaponsTabBtn", "ok"},
      {"active /Canvas/Shop/WeaponsTab", "ok true"},
      {"active /Canvas/Shop/ArmourTab", "ok false"},
      {"get shop.btnSelected", "ok 1"},
  });
}

// Follows a player who is short of coins from the warning to the in-app pop-up and back. The
// currency is written while that pop-up is open, and the next purchase has to use it without a new
// scene start: 1500 - 1500 leaves 0.
TEST_F(ShopTest, TheWarningLeadsToTheInAppPopUpAndCurrencyBoughtThereCountsAtOnce) {
  // Keeps the first-time grant away, so that Armour is 1 at the end from the purchase alone.
  SetPref("GamePlayedForFirstTime", 1);
  StartMenu();
  Run({
      {"press /Canvas/Menu/Store", "ok"},
      {"press /Canvas/Shop/TopBar/ArmourTabBtn", "ok"},
      {"press /Canvas/Shop/ArmourTab/Package1/Buy", "ok"},
      {"active /Canvas/Shop/Warning_PopUp", "ok true"},
      {"press /Canvas/Shop/Warning_PopUp/Panel/BuyCoins", "ok"},
      {"active /Canvas/Shop/Warning_PopUp", "ok false"},
      {"active /Canvas/InAPP_PopUP", "ok true"},
      {"active.self MainMenu.Back_Btns[6]", "ok true"},
      {"active.self MainMenu.Back_Btns[5]", "ok true"}, // left as it was
      {"active /Canvas/Shop/WeaponsTab", "ok true"},
      {"pref.set int TotalCoins 1500", "ok"},
      {"pref.set int TotalGold 3", "ok"},
      {"press /Canvas/InAPP_PopUP/Panel/Back", "ok"},
      {"call shop.Buy_Armour 1", "ok"},
      {"pref.get Armour", Int(1)},
      {"pref.get TotalCoins", Int(0)},
  });
}

// A stock that would run past INT_MAX is held there, since wrapping would turn it negative. The
// price is still charged in full, also for units that no longer fit.
TEST_F(ShopTest, StockAlreadyAtTheTopStopsThereInsteadOfWrapping) {
  SetPref("GamePlayedForFirstTime", 1);
  SetPref("TotalCoins", 100000);
  SetPref("TotalGold", 100);
  // Leaves room for 2 of the 5 units, so the limit falls inside the package; the grenades start
  // with no room at all.
  SetPref("HealthPack", INT_MAX - 2);
  SetPref("Grenades", INT_MAX);
  StartMenu();
  Run({
      {"call shop.Buy_HealthPack 3", "ok"},
      {"pref.get HealthPack", Int(INT_MAX)},
      {"call shop.Buy_Grenade 1", "ok"},
      {"pref.get Grenades", Int(INT_MAX)},
      {"pref.get TotalCoins", Int(100000 - 4200 - 800)},
  });
}

// One long visit by a new player, where each step needs the ones before it: a refusal, the pistol,
// the M4 and then the first Equip. That Equip is what moves FirstTime from 1 to 2, sets
// FirstTimeBtns and swaps the cover for the Play, store and inventory buttons. No gold is ever
// stored, so a price in gold would fail here.
TEST_F(ShopTest, TheLockerSellsForCoinsOnlyAndItsFirstEquipRevealsTheWayOn) {
  StartMenu();
  const std::string locker = "/Canvas/Shop/WeaponSlots";
  // The balances give the prices: 1500 down to 0 for Weapon0 and 4600 down to 100, so 4500, for
  // Weapon1. From Weapon1 the first Left shows Weapon0 and the second wraps to Weapon7.
  Run({
      {"press /Canvas/Menu/Store", "ok"},
      {"press /Canvas/Shop/WeaponsTab/WeaponLocker", "ok"},
      {"active " + locker + "/FirstTimeWarning", "ok true"},
      {"press " + locker + "/FirstTimeWarning/Panel/Back", "ok"},
      {"active " + locker + "/FirstTimeWarning", "ok false"},
      // A fresh install reads the coins for this purchase as 0, not 500.
      {"press " + locker + "/Weapon0/Buy", "ok"},
      {"active /Canvas/Shop/Warning_PopUp", "ok true"},
      {"active.self MainMenu.Back_Btns[5]", "ok false"}, // this warning leaves the back buttons alone
      {"pref.has TotalCoins", "ok false"},
      {"pref.get Pistol", "ok null"},
      {"press /Canvas/Shop/Warning_PopUp/Panel/BuyCoins", "ok"},
      {"press /Canvas/InAPP_PopUP/Panel/Back", "ok"},
      {"pref.set int TotalCoins 1500", "ok"},
      {"press " + locker + "/Weapon0/Buy", "ok"},
      {"pref.get TotalCoins", Int(0)},
      {"pref.get Pistol", Int(1)},
      {"pref.get FirstTime", Int(1)},
      {"active " + locker + "/Weapon0/Buy", "ok false"},
      {"active " + locker + "/Weapon0/Equipped", "ok true"},
      {"active " + locker + "/Left", "ok true"},
      {"active " + locker + "/Right", "ok true"},
      {"active /Canvas/Shop/Purchased_PopUp", "ok true"},
      {"press /Canvas/Shop/PopUpBack", "ok"},
      {"press " + locker + "/Right", "ok"},
      {"active " + locker + "/Weapon1", "ok true"},
      {"active " + locker + "/Weapon0", "ok false"},
      {"pref.set int TotalCoins 4600", "ok"},
      {"press " + locker + "/Weapon1/Buy", "ok"},
      {"pref.get M4", Int(1)},
      {"pref.get TotalCoins", Int(100)},
      {"press /Canvas/Shop/PopUpBack", "ok"},
      {"active " + locker + "/Weapon1/Equip", "ok true"},
      {"active " + locker + "/PlayOff", "ok true"},
      {"active " + locker + "/PlayBtn", "ok false"},
      {"press " + locker + "/Weapon1/Equip", "ok"},
      {"pref.get Secondary_Weapon", Int(1)},
      {"pref.get FirstTime", Int(2)},
      {"pref.get FirstTimeBtns", Int(1)},
      {"active " + locker + "/Weapon1/Equipped", "ok true"},
      {"active " + locker + "/PlayOff", "ok false"},
      {"active " + locker + "/StoreBtn", "ok true"},
      {"active " + locker + "/InventoryBtn", "ok true"},
      {"active " + locker + "/PlayBtn", "ok true"},
      {"press " + locker + "/Left", "ok"},
      {"press " + locker + "/Left", "ok"},
      {"active " + locker + "/Weapon7", "ok true"}, // browsing wraps round
      {"press " + locker + "/StoreBtn", "ok"},
      {"active " + locker, "ok false"},
      {"active /Canvas/Shop/WeaponsTab", "ok true"},
  });
  // Slot 3 stores a secondary weapon the level does not know; the next start makes it 2.
  Run({{"call /Canvas/Shop/WeaponSlots/Weapon3:shop.Equip_Secondary_Weapon", "ok"},
       {"pref.get Secondary_Weapon", Int(3)},
       {"pref.get FirstTime", Int(2)}});
  StartMenu();
  EXPECT_EQ(PrefInt("Secondary_Weapon"), Int(2));
}

// Each slot has a shop component of its own, addressed as path:shop, and compares itself with the
// stored weapon. With 2 stored, slot 2 gets the Equipped marker while slot 4 keeps its Equip
// button.
TEST_F(ShopTest, TheEquipMarkerRefreshFollowsTheStoredWeaponAndHandlersOutsideTheSlotsDoNothing) {
  StartMenu();
  Run({
      {"pref.set int Secondary_Weapon 2", "ok"},
      {"call /Canvas/Shop/WeaponSlots/Weapon2:shop.Close_OtherEquipped", "ok"},
      {"active.self /Canvas/Shop/WeaponSlots/Weapon2/Equipped", "ok true"},
      {"call /Canvas/Shop/WeaponSlots/Weapon4:shop.Close_OtherEquipped", "ok"},
      {"active.self /Canvas/Shop/WeaponSlots/Weapon4/Equipped", "ok false"},
      {"active.self /Canvas/Shop/WeaponSlots/Weapon4/Equip", "ok true"},
      {"set shop.num 7", "ok"},
      {"call shop.Buy_Weapon", "ok"},
      {"call shop.Equip_Secondary_Weapon", "ok"},
      {"call shop.Close_OtherEquipped", "ok"},
      {"call shop.Weapons_ButtonCheck 12", "ok"},
      {"pref.get Secondary_Weapon", Int(2)},
      {"active.self /Canvas/Shop/WeaponSlots/Weapon0", "ok false"}, // every panel hidden, none shown
  });
}

// Music is switched off too, so that nothing at all may be heard. The presses cover opening the
// shop, a tab, a refused purchase and the shared back button.
TEST_F(ShopTest, SoundOffSilencesTheShop) {
  SetPref("Sound", 0);
  SetPref("Music", 0);
  StartMenu();
  Run({{"press /Canvas/Menu/Store", "ok"},
       {"press /Canvas/Shop/TopBar/ArmourTabBtn", "ok"},
       {"press /Canvas/Shop/ArmourTab/Package1/Buy", "ok"},
       {"press /Canvas/Shop/PopUpBack", "ok"},
       {"frames 2", "ok"},
       {"audio.last 4", "ok []"}});
}

// The shotgun's EQUIP lies under its BUY until it is bought: it cannot be pressed before,
// and equipping does not hand out a weapon that was never paid for.
TEST_F(MenuTest, TheShotgunCanBeEquippedOnlyOnceItIsOwned) {
  const std::string card = "/Canvas/Shop/WeaponsTab/Shotgun";
  StartMenu();
  Run({{"press /Canvas/Menu/Store", "ok"},
       {"press " + card + "/Equip", "error"},
       {"pref.get Secondary_Weapon", Int(1)},
       {"active " + card + "/Buy", "ok true"},
       {"active /Canvas/Shop/WeaponsTab/RocketLauncher/Owned", "ok true"},
       {"press /Canvas/Shop/WeaponsTab/RocketLauncher/Owned", "error"}});
  // More than the shotgun's 3200 coins and 8 gold. It is written while the shop is open, so the
  // purchase has to read the balance at the moment of buying.
  SetPref("TotalCoins", 5000);
  SetPref("TotalGold", 10);
  Run({{"press " + card + "/Buy", "ok"},
       {"press /Canvas/Shop/PopUpBack", "ok"},
       {"press " + card + "/Equip", "ok"},
       {"pref.get Secondary_Weapon", Int(2)},
       {"active " + card + "/Equipped", "ok true"}});
  // A later visit finds it owned and equipped.
  StartMenu();
  // Goes to the rifle and back once more, since on this visit the shotgun starts out equipped and
  // its Equip could not show a change.
  Run({{"press /Canvas/Menu/Store", "ok"},
       {"active " + card + "/Buy", "ok false"},
       {"active " + card + "/Equipped", "ok true"},
       {"press /Canvas/Shop/WeaponsTab/AssaultRifle/Equip", "ok"},
       {"press " + card + "/Equip", "ok"},
       {"pref.get Secondary_Weapon", Int(2)}});
}

// Every shop pop-up closes from its own panel, also where it opens without the shared back
// button (the weapon locker's not-enough-coins warning).
TEST_F(MenuTest, EveryShopPopUpClosesFromItsOwnPanel) {
  const std::string locker = "/Canvas/Shop/WeaponSlots";
  StartMenu();
  // The same warning opens in two ways. From the weapons tab it comes with the shared back button,
  // which covers the panel's Close. From the locker it leaves Back_Btns[5] off, so there the
  // panel's Close has to work, and the locker must still be open behind it.
  Run({{"press /Canvas/Menu/Store", "ok"},
       {"press /Canvas/Shop/WeaponsTab/Shotgun/Buy", "ok"},
       {"active /Canvas/Shop/Warning_PopUp", "ok true"},
       // Here the shared back button stands exactly over the panel's own close.
       {"press /Canvas/Shop/Warning_PopUp/Panel/Close", "error"},
       {"press /Canvas/Shop/PopUpBack", "ok"},
       {"active /Canvas/Shop/Warning_PopUp", "ok false"},
       {"active /Canvas/Shop/Back", "ok true"},
       {"press /Canvas/Shop/WeaponsTab/WeaponLocker", "ok"},
       {"press " + locker + "/FirstTimeWarning/Panel/Back", "ok"},
       {"press " + locker + "/Weapon0/Buy", "ok"},
       {"active /Canvas/Shop/Warning_PopUp", "ok true"},
       {"active.self MainMenu.Back_Btns[5]", "ok false"},
       {"press /Canvas/Shop/Warning_PopUp/Panel/Close", "ok"},
       {"active /Canvas/Shop/Warning_PopUp", "ok false"},
       {"active " + locker, "ok true"}});
  // Enough for Weapon0, which was refused above; its purchase pop-up does bring the shared back
  // button, even from the locker.
  SetPref("TotalCoins", 2000);
  Run({{"press " + locker + "/Weapon0/Buy", "ok"},
       {"active /Canvas/Shop/Purchased_PopUp", "ok true"},
       {"press /Canvas/Shop/PopUpBack", "ok"},
       {"active /Canvas/Shop/Purchased_PopUp", "ok false"}});
}

} // namespace

namespace {

// The shop's Play gives way to the locker's while the locker is up, and comes back with the
// shop, so the two never stand over each other.
TEST_F(ShopTest, OnePlayButtonStandsOnTheScreenAtATime) {
  StartMenu();
  const std::string locker = "/Canvas/Shop/WeaponSlots";
  // Play is looked at before, during and after the locker's visit. The first-time warning comes up
  // with the locker on a fresh install, so it is put away before Close is pressed.
  Run({
      {"press /Canvas/Menu/Store", "ok"},
      {"active /Canvas/Shop/Play", "ok true"},
      {"press /Canvas/Shop/WeaponsTab/WeaponLocker", "ok"},
      {"active " + locker, "ok true"},
      {"active /Canvas/Shop/Play", "ok false"},
      {"press " + locker + "/FirstTimeWarning/Panel/Back", "ok"},
      {"press " + locker + "/Close", "ok"},
      {"active " + locker, "ok false"},
      {"active /Canvas/Shop/Play", "ok true"},
  });
}

} // namespace
