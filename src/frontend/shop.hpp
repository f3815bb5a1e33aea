#pragma once
// The shop screen of the menu: weapons, the four power-up groups with their packages, the
// slot-based weapon screen and its first-purchase guidance, the purchase pop-ups, equipping
// the secondary weapon, and the Play button that loads the level in the background. Several
// copies may sit in the scene (one per weapon slot panel, each with its own num); the first
// to start is Instance.

#include <array>
#include <memory>
#include <vector>

#include "core/AsyncLoad.hpp"
#include "core/Component.hpp"
#include "core/Handle.hpp"
#include "core/MessageName.hpp"

namespace sp {
class GameObject;
class Transform;
} // namespace sp

namespace sp {
// The running background load reads as its progress (0..1), or null before one starts.
template <>
const TypeDesc& TypeOf<std::shared_ptr<AsyncLoad>>();
} // namespace sp

namespace frontend {

class MainMenu;

class shop final : public sp::ComponentOf<shop> {
public:
  // The name scenes and the console know it by.
  static constexpr const char* kTypeName = "shop";
  // Every panel, the load state and every handler, for the console.
  static void Reflect(sp::TypeBuilder<shop>& t);
  static constexpr sp::Message<> kCoins_Btn{"Coins_Btn"};
  static constexpr sp::Message<> kWeapons_Btn{"Weapons_Btn"};
  static constexpr sp::Message<> kPowerUp_Btn{"PowerUp_Btn"};
  static constexpr sp::Message<> kMedi_kits_Btn{"Medi_kits_Btn"};
  static constexpr sp::Message<> kArmours_Btn{"Armours_Btn"};
  static constexpr sp::Message<> kAirStrike_Btn{"AirStrike_Btn"};
  static constexpr sp::Message<> kMissiles_Btn{"Missiles_Btn"};
  static constexpr sp::Message<> kFirstWarning_Back_Btn{"FirstWarning_Back_Btn"};
  static constexpr sp::Message<> kWarning_Back_Btn{"Warning_Back_Btn"};
  static constexpr sp::Message<> kWarning_Buy_Btn{"Warning_Buy_Btn"};
  static constexpr sp::Message<> kShopPlay_Btn{"ShopPlay_Btn"};
  static constexpr sp::Message<> kCall_DownloadingScreen{"Call_DownloadingScreen"};
  static constexpr sp::Message<> kPatch1Active{"Patch1Active"};
  static constexpr sp::Message<> kShopBack_Btn{"ShopBack_Btn"};
  static constexpr sp::Message<> kEquip_Secondary_Weapon{"Equip_Secondary_Weapon"};
  static constexpr sp::Message<> kClose_OtherEquipped{"Close_OtherEquipped"};
  static constexpr sp::Message<> kBuy_Weapon{"Buy_Weapon"};
  static constexpr sp::Message<> kBtn_Sound{"Btn_Sound"};
  static constexpr sp::Message<int> kEquip_Weapons{"Equip_Weapons"};
  static constexpr sp::Message<int> kBuy_Weapons{"Buy_Weapons"};
  static constexpr sp::Message<int> kPkg_Btn{"Pkg_Btn"};
  static constexpr sp::Message<int> kBuy_Armour{"Buy_Armour"};
  static constexpr sp::Message<int> kBuy_HealthPack{"Buy_HealthPack"};
  static constexpr sp::Message<int> kBuy_Grenade{"Buy_Grenade"};
  static constexpr sp::Message<int> kBuy_Missile{"Buy_Missile"};

  // Power-up groups and packages per group.
  static constexpr int kGroups = 4;
  static constexpr int kPackagesPerGroup = 3; // 1, 3 or 5 units
  // The power-up groups, as btnSelected holds them.
  static constexpr int kArmourGroup = 1, kHealthPackGroup = 2, kGrenadeGroup = 3, kMissileGroup = 4;
  // Panels of the slot-based weapon screen, and how many of them sell a weapon.
  static constexpr int kWeaponPanels = 8;
  static constexpr int kWeaponSlots = 5; // the other panels only show
  // Seconds a level-pack wait sleeps between looks.
  static constexpr double kPatchPoll = 3.0;
  // Degrees the download spinner turns each frame.
  static constexpr float kSpinnerStep = 5.0f;

  // The first shop to start.
  static sp::Handle<shop> Instance;

  // --- Weapons tab ---
  std::array<sp::Handle<sp::GameObject>, 2> Equipped_Btn;  // [0] assault rifle, [1] shotgun
  std::array<sp::Handle<sp::GameObject>, 2> Weapon_BuyBtn; // [0] shotgun, [1] rocket launcher
  // --- Tabs and power-ups ---
  std::vector<sp::Handle<sp::GameObject>> OtherObjects;                         // tab panels 0..5
  std::vector<sp::Handle<sp::GameObject>> Active_Btns;                          // highlighted tab buttons 0..5
  std::array<sp::Handle<sp::GameObject>, kGroups * kPackagesPerGroup> Packages; // group by group, package by package
  sp::Handle<sp::GameObject> PackageBtns;                                       // the package picker of the open group
  int btnSelected = 0; // 1 armour, 2 medi-kits, 3 air strike, 4 missiles
  // --- Pop-ups ---
  sp::Handle<sp::GameObject> Warning_PopUp;      // not enough coins or gold
  sp::Handle<sp::GameObject> Purchased_PopUp;    // the purchase went through
  sp::Handle<sp::GameObject> AlreadyEquip_PopUp; // the weapon is equipped already
  sp::Handle<sp::GameObject> FirstTimeWarning;   // the first-run guidance
  // --- Slot-based weapon screen ---
  std::array<sp::Handle<sp::GameObject>, kWeaponPanels> Weapons; // one panel per weapon, one shown at a time
  int num = 0;                                                   // the slot this copy's slot handlers act on
  std::vector<sp::Handle<sp::GameObject>> Weapon_Equpped;        // "equipped" marks, by slot
  std::vector<sp::Handle<sp::GameObject>> Equip_Weapon;          // equip buttons, by slot
  std::array<sp::Handle<sp::GameObject>, 2> LR_Btns;             // the browse arrows, shown after the first purchase
  // Store, inventory and play, shown after the first equip.
  std::array<sp::Handle<sp::GameObject>, 3> StoreInvenotry_Btns;
  sp::Handle<sp::GameObject> PlayOff_Btn; // covers Play until a weapon is equipped
  // --- Play and level loading ---
  sp::Handle<sp::GameObject> TopBar;         // the balances bar, hidden on Play
  sp::Handle<sp::GameObject> LoadingScreen;  // shown while the level loads
  std::shared_ptr<sp::AsyncLoad> asyn;       // the running level load, null before one
  bool Load = false;                         // the bar follows the load
  sp::Handle<sp::GameObject> DownloadingBar; // shown while a level pack is awaited
  bool Downloading_Screen = false;           // the spinner turns
  sp::Handle<sp::Transform> Loading_Circle;  // the download spinner

  // Marks the equipped secondary weapon (rifle or shotgun) and hides what is bought.
  void Start() override;
  // Follows the level load with the bar and turns the download spinner.
  void Update() override;

  // --- Tabs ---
  // The first tab, the weapons; the coins button leads there too.
  void Coins_Btn();
  void Weapons_Btn();   // the same tab
  void PowerUp_Btn();   // the power-ups tab, no group open
  void Medi_kits_Btn(); // the health-pack group on its first package
  void Armours_Btn();   // the armour group on its first package
  void AirStrike_Btn(); // the grenade group on its first package
  void Missiles_Btn();  // the missile group on its first package
  // Hide every tab, its highlight and the package picker.
  void CloseAll();
  // Hide every package.
  void CloseOther_PowerUps();
  // Show package 1..3 of the open group.
  void Pkg_Btn(int package);

  // --- Purchases ---
  // Buy the shotgun (1) or the rocket launcher with its missiles (2).
  void Buy_Weapons(int n);
  // Equip the assault rifle (1) or the shotgun (2) as the secondary weapon.
  void Equip_Weapons(int n);
  void Buy_Armour(int n);     // package n (1..3) of armour
  void Buy_HealthPack(int n); // of health packs
  void Buy_Grenade(int n);    // of grenades
  void Buy_Missile(int n);    // of missiles
  // The purchased pop-up, with the balances shown afresh.
  void Purchased();
  // The not-enough pop-up.
  void NotEnough_Cash();

  // --- Slot-based weapon screen ---
  // Show one weapon panel, hiding the rest.
  void Weapons_ButtonCheck(int panel);
  // Buy this copy's slot weapon for coins.
  void Buy_Weapon();
  // Equip this copy's slot weapon; the first equip opens the way to Play.
  void Equip_Secondary_Weapon();
  // Mark this copy's slot as equipped, or offer its equip button.
  void Close_OtherEquipped();
  // Hide every weapon panel.
  void CloseOther_Weapons();

  // --- Pop-up and screen exits ---
  // Close the pop-ups, back to the shop.
  void Warning_Back_Btn();
  // Close the pop-ups and open the coin and gold packs.
  void Warning_Buy_Btn();
  // Close the first-run guidance.
  void FirstWarning_Back_Btn();
  // The shop back to the level selection.
  void ShopBack_Btn();
  // The menu's click (silent while "Sound" is 0).
  void Btn_Sound();

  // --- Play and level packs ---
  // Store the chosen level, start loading it, and show an interstitial unless ads were removed.
  void ShopPlay_Btn();
  // Start the background load of the gameplay scene (once) and show the loading screen.
  void NowLoadLevel();
  // Fill the loading bar to the load's progress.
  void LoadBar();
  // Ask for the level packs and show the download wait.
  void Call_DownloadingScreen();
  // Wait for level pack 1, then load the level.
  sp::Routine Patch1Active();
  sp::Routine Patch2Active(); // pack 2
  sp::Routine Patch3Active(); // pack 3
  sp::Routine Patch4Active(); // pack 4
  sp::Routine Patch5Active(); // pack 5

private:
  // One consumable: its key, and units and prices of packages 1..3.
  struct Consumable;
  static const std::array<Consumable, kGroups> kConsumables;
  // Buy package n (1..3) of a power-up group.
  void BuyConsumable(int group, int n);
  // Open a power-up group's tab on its first package.
  void ShowGroup(int group);
  // Charge both balances if both cover their prices; answers whether it did.
  [[nodiscard]] static bool Charge(int coins, int gold);
  void SendShopEvent(const std::string& action);
  void ShowTab(int tab);
  // Wait, then load the level once pack `index` (0..4) is present, else wait again.
  sp::Routine WaitForPatch(int index);
  [[nodiscard]] static MainMenu* Menu();
};

} // namespace frontend
