// The shop's tabs, purchases, equipping and pop-ups. Prices and units are the game's own and
// do not come from the panels' captions.

#include "frontend/shop.hpp"

#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "frontend/MainMenu.hpp"
#include "native/AnalyticsChannel.hpp"
#include "progress/ProgressKeys.hpp"
#include "ui/Text.hpp"

namespace frontend {

// Start fills this only while it is empty, so a second shop does not take the place of the first.
sp::Handle<shop> shop::Instance;

// One power-up group's offers. Entry k of each array describes package k + 1, so the four arrays
// have to stay in step. A package costs its coins and its gold together, not one or the other.
struct shop::Consumable {
  progress::IntKey key;
  std::array<int, kPackagesPerGroup> units, coins, gold;
  std::array<const char*, kPackagesPerGroup> actions;
};

// What each power-up group sells, by group - 1.
const std::array<shop::Consumable, shop::kGroups> shop::kConsumables{{
    {progress::Armour,
     {1, 3, 5},
     {1500, 2800, 4500},
     {3, 7, 10},
     {"Bought 1_Armour", "Bought 3_Armour", "Bought 5_Armour"}},
    {progress::HealthPack,
     {1, 3, 5},
     {1200, 2500, 4200},
     {3, 7, 10},
     {"Bought 1_HealthPack", "Bought 3_HealthPack", "Bought 5_HealthPack"}},
    {progress::Grenades,
     {1, 3, 5},
     {800, 2000, 3600},
     {1, 3, 6},
     {"Bought 1_Grenade", "Bought 3_Grenade", "Bought 5_Grenade"}},
    {progress::Missiles, {1, 3, 5}, {1000, 2500, 4000}, {1, 3, 6}, {"Bought 1_Rpg", "Bought 3_Rpg", "Bought 5_Rpg"}},
}};

namespace {
// The two weapons of the weapons tab, by n - 1.
struct WeaponOffer {
  // Both amounts are charged: the first offer takes 3200 coins and 8 gold.
  int coins, gold;
  const char* action;
};
constexpr std::array<WeaponOffer, 2> kWeaponOffers{{
    {3200, 8, "Purchased ShotGun"},
    {6500, 15, "Purchased RocketLauncher"},
}};
// The tab panel that shows each power-up group, by group - 1.
constexpr std::array<int, shop::kGroups> kGroupTabs{3, 2, 4, 5};
// Missiles that come with the rocket launcher (they replace what was stored).
constexpr int kLauncherMissiles = 2;
// Coins of the slot weapons, by slot.
constexpr std::array<int, shop::kWeaponSlots> kSlotPrices{1500, 4500, 18000, 29575, 66000};

void Show(const sp::Handle<sp::GameObject>& o) { SetShown(o, true); }
void Hide(const sp::Handle<sp::GameObject>& o) { SetShown(o, false); }
// Show or hide entry k of a list that may be shorter than the scene promised.
template <class List>
void SetEntry(const List& list, int k, bool shown) {
  // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
  if (k >= 0 && static_cast<std::size_t>(k) < std::size(list)) SetShown(list[static_cast<std::size_t>(k)], shown);
}
} // namespace

void shop::Reflect(sp::TypeBuilder<shop>& t) {
  t.Instance(&Instance);
  t.Field("Equipped_Btn", &shop::Equipped_Btn)
      .Field("Weapon_BuyBtn", &shop::Weapon_BuyBtn)
      .Field("OtherObjects", &shop::OtherObjects)
      .Field("Active_Btns", &shop::Active_Btns)
      .Field("Packages", &shop::Packages)
      .Field("PackageBtns", &shop::PackageBtns)
      .Field("btnSelected", &shop::btnSelected)
      .Field("Warning_PopUp", &shop::Warning_PopUp)
      .Field("Purchased_PopUp", &shop::Purchased_PopUp)
      .Field("AlreadyEquip_PopUp", &shop::AlreadyEquip_PopUp)
      .Field("FirstTimeWarning", &shop::FirstTimeWarning)
      .Field("Weapons", &shop::Weapons)
      .Field("num", &shop::num)
      .Field("Weapon_Equpped", &shop::Weapon_Equpped)
      .Field("Equip_Weapon", &shop::Equip_Weapon)
      .Field("LR_Btns", &shop::LR_Btns)
      .Field("StoreInvenotry_Btns", &shop::StoreInvenotry_Btns)
      .Field("PlayOff_Btn", &shop::PlayOff_Btn)
      .Field("TopBar", &shop::TopBar)
      .Field("LoadingScreen", &shop::LoadingScreen)
      .Field("asyn", &shop::asyn)
      .Field("Load", &shop::Load)
      .Field("DownloadingBar", &shop::DownloadingBar)
      .Field("Downloading_Screen", &shop::Downloading_Screen)
      .Field("Loading_Circle", &shop::Loading_Circle);
  t.Op(kCoins_Btn, &shop::Coins_Btn)
      .Op(kWeapons_Btn, &shop::Weapons_Btn)
      .Op(kPowerUp_Btn, &shop::PowerUp_Btn)
      .Op(kMedi_kits_Btn, &shop::Medi_kits_Btn)
      .Op(kArmours_Btn, &shop::Armours_Btn)
      .Op(kAirStrike_Btn, &shop::AirStrike_Btn)
      .Op(kMissiles_Btn, &shop::Missiles_Btn)
      .Op("CloseAll", &shop::CloseAll)
      .Op("CloseOther_PowerUps", &shop::CloseOther_PowerUps)
      .Op(kPkg_Btn, &shop::Pkg_Btn)
      .Op(kBuy_Weapons, &shop::Buy_Weapons)
      .Op(kEquip_Weapons, &shop::Equip_Weapons)
      .Op(kBuy_Armour, &shop::Buy_Armour)
      .Op(kBuy_HealthPack, &shop::Buy_HealthPack)
      .Op(kBuy_Grenade, &shop::Buy_Grenade)
      .Op(kBuy_Missile, &shop::Buy_Missile)
      .Op("Purchased", &shop::Purchased)
      .Op("NotEnough_Cash", &shop::NotEnough_Cash)
      .Op("Weapons_ButtonCheck", &shop::Weapons_ButtonCheck)
      .Op(kBuy_Weapon, &shop::Buy_Weapon)
      .Op(kEquip_Secondary_Weapon, &shop::Equip_Secondary_Weapon)
      .Op(kClose_OtherEquipped, &shop::Close_OtherEquipped)
      .Op("CloseOther_Weapons", &shop::CloseOther_Weapons)
      .Op(kWarning_Back_Btn, &shop::Warning_Back_Btn)
      .Op(kWarning_Buy_Btn, &shop::Warning_Buy_Btn)
      .Op(kFirstWarning_Back_Btn, &shop::FirstWarning_Back_Btn)
      .Op(kShopBack_Btn, &shop::ShopBack_Btn)
      .Op(kBtn_Sound, &shop::Btn_Sound)
      .Op(kShopPlay_Btn, &shop::ShopPlay_Btn)
      .Op("NowLoadLevel", &shop::NowLoadLevel)
      .Op("LoadBar", &shop::LoadBar)
      .Op(kCall_DownloadingScreen, &shop::Call_DownloadingScreen)
      .Op(kPatch1Active, &shop::Patch1Active)
      .Op("Patch2Active", &shop::Patch2Active)
      .Op("Patch3Active", &shop::Patch3Active)
      .Op("Patch4Active", &shop::Patch4Active)
      .Op("Patch5Active", &shop::Patch5Active);
}

// Looked up afresh on each call and possibly null, so callers test it and leave out the menu's
// part while the shop's own part still runs.
MainMenu* shop::Menu() { return MainMenu::Instance.Get(); }

void shop::Start() {
  if (!Instance) Instance = this;
  // The slot screen may have stored 3 or 4; the level knows only the rifle and the shotgun.
  if (progress::Read(progress::Secondary_Weapon) == 1) {
    Show(Equipped_Btn[0]);
    Hide(Equipped_Btn[1]);
    progress::Write(progress::Secondary_Weapon, 1);
  } else {
    Show(Equipped_Btn[1]);
    Hide(Equipped_Btn[0]);
    progress::Write(progress::Secondary_Weapon, 2);
  }
  // The buttons are set from the stored flags that Buy_Weapons writes, so a weapon bought earlier
  // loses its buy button again.
  if (progress::Read(progress::Bought_Weapon) == 1) Hide(Weapon_BuyBtn[0]);
  if (progress::Read(progress::BoughtRPG_Weapon) == 1) Hide(Weapon_BuyBtn[1]);
}

void shop::Btn_Sound() {
  if (MainMenu* menu = Menu()) menu->Btn_Sound();
}

void shop::SendShopEvent(const std::string& action) {
  // Without an analytics channel the event is dropped and the purchase goes on as usual.
  if (auto* analytics = engine().System<sp::native::AnalyticsChannel>()) analytics->SendEvent("Shop", action, "");
}

// --- Tabs ---

void shop::CloseAll() {
  for (std::size_t k = 0; k < OtherObjects.size(); ++k) {
    // Active_Btns may be shorter than OtherObjects, so its index is checked separately.
    if (k < Active_Btns.size()) Hide(Active_Btns[k]);
    Hide(OtherObjects[k]);
  }
  Hide(PackageBtns);
}

void shop::CloseOther_PowerUps() {
  for (const auto& p : Packages) Hide(p);
}

// Closing everything first leaves at most this tab open. The one index picks both the lit button
// and the panel, and if it lies past the end of either list, nothing from that list is shown.
void shop::ShowTab(int tab) {
  CloseAll();
  SetEntry(Active_Btns, tab, true);
  SetEntry(OtherObjects, tab, true);
}

void shop::Coins_Btn() {
  ShowTab(0);
  Btn_Sound();
}

void shop::Weapons_Btn() {
  ShowTab(0);
  Btn_Sound();
}

void shop::PowerUp_Btn() {
  ShowTab(1);
  // CloseAll does not touch the packages, so one opened earlier would stay active without this.
  CloseOther_PowerUps();
  Btn_Sound();
}

void shop::ShowGroup(int group) {
  // Groups count from 1 and the tables from 0: group 3 reads kGroupTabs[2] and opens tab 4.
  ShowTab(kGroupTabs[static_cast<std::size_t>(group - 1)]);
  // Kept for Pkg_Btn, which gets only a package number and has to know the group it belongs to.
  btnSelected = group;
  // Packages holds the groups one after another, so with three packages each, group 2 starts at
  // index 3.
  Show(Packages[static_cast<std::size_t>((group - 1) * kPackagesPerGroup)]);
  Show(PackageBtns);
  Btn_Sound();
}

void shop::Medi_kits_Btn() { ShowGroup(kHealthPackGroup); }
void shop::Armours_Btn() { ShowGroup(kArmourGroup); }
void shop::AirStrike_Btn() { ShowGroup(kGrenadeGroup); }
void shop::Missiles_Btn() { ShowGroup(kMissileGroup); }

void shop::Pkg_Btn(int package) {
  CloseOther_PowerUps();
  // With group 3 selected, package 2 is entry 2 * 3 + 1 = 7. A number out of range leaves every
  // package hidden, since they were closed just above.
  if (btnSelected >= 1 && btnSelected <= kGroups && package >= 1 && package <= kPackagesPerGroup)
    Show(Packages[static_cast<std::size_t>((btnSelected - 1) * kPackagesPerGroup + (package - 1))]);
  Btn_Sound();
}

// --- Purchases ---

bool shop::Charge(int coins, int gold) {
  // Read at the moment of the purchase, so currency bought meanwhile counts at once.
  const int haveCoins = progress::Read(progress::TotalCoins);
  const int haveGold = progress::Read(progress::TotalGold);
  // Both balances are checked before either is written, so a refusal costs nothing: 5000 coins and
  // 2 gold do not buy a package of 1500 coins and 3 gold.
  if (haveCoins < coins || haveGold < gold) return false;
  progress::Write(progress::TotalCoins, haveCoins - coins);
  progress::Write(progress::TotalGold, haveGold - gold);
  return true;
}

// Ownership, the analytics event and the pop-up follow only a successful Charge. A number other
// than 1 or 2 does nothing but play the click.
void shop::Buy_Weapons(int n) {
  if (n == 1 || n == 2) {
    const WeaponOffer& offer = kWeaponOffers[static_cast<std::size_t>(n - 1)];
    if (!Charge(offer.coins, offer.gold)) {
      NotEnough_Cash();
    } else {
      if (n == 1) {
        progress::Write(progress::Bought_Weapon, 1);
        Hide(Weapon_BuyBtn[0]);
      } else {
        // Start reads this flag to hide the launcher's buy button the next time the shop starts.
        progress::Write(progress::BoughtRPG_Weapon, 1);
        progress::Write(progress::RPG_Weapon, 1);
        progress::Write(progress::Missiles, kLauncherMissiles);
        Hide(Weapon_BuyBtn[1]);
      }
      SendShopEvent(offer.action);
      Purchased();
    }
  }
  Btn_Sound();
}

void shop::Equip_Weapons(int n) {
  if (n == 1 || n == 2) {
    // The stored number is one more than the button's index and is the form Start reads back.
    progress::Write(progress::Secondary_Weapon, n);
    SetShown(Equipped_Btn[0], n == 1);
    SetShown(Equipped_Btn[1], n == 2);
  }
  Btn_Sound();
}

// The caller must pass a group from 1 to kGroups, as the callers below do with their constants,
// because it indexes the table directly. The package number is tested, and a wrong one only plays
// the click.
void shop::BuyConsumable(int group, int n) {
  if (n >= 1 && n <= kPackagesPerGroup) {
    const Consumable& item = kConsumables[static_cast<std::size_t>(group - 1)];
    // Package 2 of the armour group gives k = 1: 3 units for 2800 coins and 7 gold.
    const auto k = static_cast<std::size_t>(n - 1);
    if (!Charge(item.coins[k], item.gold[k])) {
      NotEnough_Cash();
    } else {
      // A count that is already huge stops at the largest value instead of wrapping.
      progress::Add(item.key, item.units[k], 0);
      SendShopEvent(item.actions[k]);
      Purchased();
    }
  }
  Btn_Sound();
}

void shop::Buy_Armour(int n) { BuyConsumable(kArmourGroup, n); }
void shop::Buy_HealthPack(int n) { BuyConsumable(kHealthPackGroup, n); }
void shop::Buy_Grenade(int n) { BuyConsumable(kGrenadeGroup, n); }
void shop::Buy_Missile(int n) { BuyConsumable(kMissileGroup, n); }

void shop::Purchased() {
  MainMenu* menu = Menu();
  // While the pop-up is up, the menu shows the back button meant for pop-ups; Warning_Back_Btn
  // changes it back to the shop's.
  if (menu) menu->ShowBackButton(MainMenu::kBackShopPopUps);
  Show(Purchased_PopUp);
  if (menu) {
    // Read from storage again, because the purchase has just lowered the balances and the menu's
    // texts still show the old ones.
    SetText(menu->Cash_Text,
            std::to_string(progress::Read(progress::TotalCoins, progress::kTotalCoinsShopRefreshTextDefault)));
    SetText(menu->Gold_Text,
            std::to_string(progress::Read(progress::TotalGold, progress::kTotalGoldShopRefreshTextDefault)));
  }
}

void shop::NotEnough_Cash() {
  if (MainMenu* menu = Menu()) menu->ShowBackButton(MainMenu::kBackShopPopUps);
  Show(Warning_PopUp);
}

// --- Pop-up and screen exits ---

void shop::Warning_Back_Btn() {
  // One exit serves all three pop-ups, so it hides each of them without asking which is up.
  Hide(Purchased_PopUp);
  Hide(Warning_PopUp);
  Hide(AlreadyEquip_PopUp);
  if (MainMenu* menu = Menu()) menu->ShowBackButton(MainMenu::kBackShop);
  Btn_Sound();
}

void shop::Warning_Buy_Btn() {
  Hide(Purchased_PopUp);
  Hide(Warning_PopUp);
  Hide(AlreadyEquip_PopUp);
  if (MainMenu* menu = Menu()) {
    SetShown(menu->InAPP_PopUP, true);
    SetShown(menu->Back_Btns[MainMenu::kBackInApp], true);
  }
  // Outside the menu check, so the shop switches tabs even when there is no menu to show the
  // in-app pop-up.
  Coins_Btn();
  Btn_Sound();
}

void shop::FirstWarning_Back_Btn() {
  Hide(FirstTimeWarning);
  Btn_Sound();
}

void shop::ShopBack_Btn() {
  if (MainMenu* menu = Menu()) {
    SetShown(menu->LevelSelection, true);
    SetShown(menu->Shop, false);
    menu->ShowBackButton(MainMenu::kBackLevelSelection);
  }
  Btn_Sound();
}

// --- Slot-based weapon screen ---

void shop::CloseOther_Weapons() {
  for (const auto& w : Weapons) Hide(w);
}

void shop::Weapons_ButtonCheck(int panel) {
  CloseOther_Weapons();
  // An index outside the list leaves no panel shown. The active flag set here is what
  // WeaponSlotBrowser reads to find its position.
  SetEntry(Weapons, panel, true);
  Btn_Sound();
}

void shop::Buy_Weapon() {
  // The slot comes from the num field, not from an argument, so num has to be set before the call.
  // It indexes the price, key and panel tables, hence the range check.
  if (num >= 0 && num < kWeaponSlots) {
    const int price = kSlotPrices[static_cast<std::size_t>(num)];
    // Slot weapons cost coins alone, and the balance is read with this screen's own default, so
    // the purchase does not go through Charge.
    const int coins = progress::Read(progress::TotalCoins, progress::kTotalCoinsShopWeaponDefault);
    if (coins < price) {
      Show(Warning_PopUp);
    } else {
      progress::Write(progress::TotalCoins, coins - price);
      progress::Write(progress::kShopWeaponOwnedKeys[static_cast<std::size_t>(num)], 1);
      // The buy button has no handle of its own and is found by its name among the panel's
      // children. The search ends at the first match, and a panel without one stays as it is.
      if (sp::GameObject* panel = Weapons[static_cast<std::size_t>(num)].Get())
        for (sp::Transform* child : panel->transform().Children())
          if (child->gameObject().name() == "Buy") {
            child->gameObject().SetActive(false);
            break;
          }
      // Slot 0 goes straight to its equipped marker, because Equip_Secondary_Weapon accepts only
      // slots from 1 up. The other slots get their equip button instead.
      if (num == 0) {
        SetEntry(Weapon_Equpped, 0, true);
        Show(LR_Btns[0]);
        Show(LR_Btns[1]);
        // The test stops the counter from growing past 2.
        if (progress::Read(progress::FirstTime) <= 1) progress::Add(progress::FirstTime, 1);
      } else {
        SetEntry(Equip_Weapon, num, true);
      }
      Purchased();
    }
  }
  Btn_Sound();
}

void shop::Equip_Secondary_Weapon() {
  if (num >= 1 && num < kWeaponSlots) {
    SetEntry(Weapon_Equpped, num, true);
    // The slot number is stored as it is, so it can be 3 or 4 until Start turns it into 2.
    progress::Write(progress::Secondary_Weapon, num);
    // Buy_Weapon advances the same counter; once it has reached 2, this first-time step is passed
    // over.
    if (progress::Read(progress::FirstTime) <= 1) {
      progress::Add(progress::FirstTime, 1);
      Hide(PlayOff_Btn);
      if (num == 1 && progress::Read(progress::FirstTimeBtns) <= 1) progress::Add(progress::FirstTimeBtns, 1);
      for (const auto& b : StoreInvenotry_Btns) Show(b);
    }
  }
  Btn_Sound();
}

// Handles only the slot in num, so updating several slots takes one call for each value. A slot
// that is not the stored weapon loses its marker and gets its equip button back.
void shop::Close_OtherEquipped() {
  if (progress::Read(progress::Secondary_Weapon, progress::kSecondaryWeaponEquipMarkerDefault) == num) {
    SetEntry(Weapon_Equpped, num, true);
  } else {
    SetEntry(Weapon_Equpped, num, false);
    SetEntry(Equip_Weapon, num, true);
  }
}

} // namespace frontend
