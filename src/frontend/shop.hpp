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
  static constexpr const char* kTypeName = "shop";
  static void Reflect(sp::TypeBuilder<shop>& t);

  // Power-up groups and packages per group.
  static constexpr int kGroups = 4;
  static constexpr int kPackagesPerGroup = 3;
  // The power-up groups, as btnSelected holds them.
  static constexpr int kArmourGroup = 1, kHealthPackGroup = 2, kGrenadeGroup = 3, kMissileGroup = 4;
  // Panels of the slot-based weapon screen, and how many of them sell a weapon.
  static constexpr int kWeaponPanels = 8;
  static constexpr int kWeaponSlots = 5;
  // Seconds a level-pack wait sleeps between looks.
  static constexpr double kPatchPoll = 3.0;
  // Degrees the download spinner turns each frame.
  static constexpr float kSpinnerStep = 5.0f;

  // The first shop to start.
  static sp::Handle<shop> Instance;

  // --- Weapons tab ---
  std::array<sp::Handle<sp::GameObject>, 2> Equipped_Btn;   // [0] assault rifle, [1] shotgun
  std::array<sp::Handle<sp::GameObject>, 2> Weapon_BuyBtn;  // [0] shotgun, [1] rocket launcher
  // --- Tabs and power-ups ---
  std::vector<sp::Handle<sp::GameObject>> OtherObjects;     // tab panels 0..5
  std::vector<sp::Handle<sp::GameObject>> Active_Btns;      // highlighted tab buttons 0..5
  std::array<sp::Handle<sp::GameObject>, kGroups * kPackagesPerGroup> Packages;
  sp::Handle<sp::GameObject> PackageBtns;
  int btnSelected = 0;   // 1 armour, 2 medi-kits, 3 air strike, 4 missiles
  // --- Pop-ups ---
  sp::Handle<sp::GameObject> Warning_PopUp;
  sp::Handle<sp::GameObject> Purchased_PopUp;
  sp::Handle<sp::GameObject> AlreadyEquip_PopUp;
  sp::Handle<sp::GameObject> FirstTimeWarning;
  // --- Slot-based weapon screen ---
  std::array<sp::Handle<sp::GameObject>, kWeaponPanels> Weapons;
  int num = 0;   // the slot this copy's slot handlers act on
  std::vector<sp::Handle<sp::GameObject>> Weapon_Equpped;
  std::vector<sp::Handle<sp::GameObject>> Equip_Weapon;
  std::array<sp::Handle<sp::GameObject>, 2> LR_Btns;
  std::array<sp::Handle<sp::GameObject>, 3> StoreInvenotry_Btns;
  sp::Handle<sp::GameObject> PlayOff_Btn;
  // --- Play and level loading ---
  sp::Handle<sp::GameObject> TopBar;
  sp::Handle<sp::GameObject> LoadingScreen;
  std::shared_ptr<sp::AsyncLoad> asyn;
  bool Load = false;
  sp::Handle<sp::GameObject> DownloadingBar;
  bool Downloading_Screen = false;
  sp::Handle<sp::Transform> Loading_Circle;

  void Start() override;
  // Follows the level load with the bar and turns the download spinner.
  void Update() override;

  // --- Tabs ---
  void Coins_Btn();
  void Weapons_Btn();
  void PowerUp_Btn();
  void Medi_kits_Btn();
  void Armours_Btn();
  void AirStrike_Btn();
  void Missiles_Btn();
  void CloseAll();
  void CloseOther_PowerUps();
  void Pkg_Btn(int package);

  // --- Purchases ---
  void Buy_Weapons(int n);
  void Equip_Weapons(int n);
  void Buy_Armour(int n);
  void Buy_HealthPack(int n);
  void Buy_Grenade(int n);
  void Buy_Missile(int n);
  void Purchased();
  void NotEnough_Cash();

  // --- Slot-based weapon screen ---
  void Weapons_ButtonCheck(int panel);
  void Buy_Weapon();
  void Equip_Secondary_Weapon();
  void Close_OtherEquipped();
  void CloseOther_Weapons();

  // --- Pop-up and screen exits ---
  void Warning_Back_Btn();
  void Warning_Buy_Btn();
  void FirstWarning_Back_Btn();
  void ShopBack_Btn();
  // The menu's click (silent while "Sound" is 0).
  void Btn_Sound();

  // --- Play and level packs ---
  void ShopPlay_Btn();
  void NowLoadLevel();
  void LoadBar();
  void Call_DownloadingScreen();
  sp::Routine Patch1Active();
  sp::Routine Patch2Active();
  sp::Routine Patch3Active();
  sp::Routine Patch4Active();
  sp::Routine Patch5Active();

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
