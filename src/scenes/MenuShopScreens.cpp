// The shop: its top bar with the tabs, the weapons tab, the power-ups and their packages,
// the slot-based weapon locker with one shop copy per slot panel, and the pop-ups.

#include <array>

#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/ScreenLink.hpp"
#include "frontend/WeaponSlotBrowser.hpp"
#include "frontend/shop.hpp"
#include "scenes/GunModels.hpp"
#include "scenes/Icons.hpp"
#include "scenes/MenuSceneParts.hpp"
#include "scenes/Models.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

namespace scenes::menu {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};

// What a power-up group sells: its tab, its packages' names and prices (as shown; the shop
// keeps the prices that count).
// What a card's picture shows.
enum class Kit { Pistol, Rifle, Shotgun, Launcher, Medkit, Armour, Grenade, Missile };

struct GroupLook {
  int tab;
  int group;
  const char* panelName;
  const char* title;
  const char* blurb;
  const char* unit;
  sp::Message<int> buyOp;
  sp::Message<> tabOp;
  std::array<const char*, 3> prices;
  Kit picture;
};
constexpr std::array<GroupLook, 4> kGroups{{
    {2,
     2,
     "MediKitsTab",
     "MEDI-KITS",
     "Patch yourself up in the field.",
     "HEALTH PACK",
     frontend::shop::kBuy_HealthPack,
     frontend::shop::kMedi_kits_Btn,
     {"1200 COINS + 3 GOLD", "2500 COINS + 7 GOLD", "4200 COINS + 10 GOLD"},
     Kit::Medkit},
    {3,
     1,
     "ArmourTab",
     "ARMOUR",
     "Plates that soak up enemy fire.",
     "ARMOUR",
     frontend::shop::kBuy_Armour,
     frontend::shop::kArmours_Btn,
     {"1500 COINS + 3 GOLD", "2800 COINS + 7 GOLD", "4500 COINS + 10 GOLD"},
     Kit::Armour},
    {4,
     3,
     "AirStrikeTab",
     "AIR STRIKE",
     "Grenades for crowded corners.",
     "GRENADE",
     frontend::shop::kBuy_Grenade,
     frontend::shop::kAirStrike_Btn,
     {"800 COINS + 1 GOLD", "2000 COINS + 3 GOLD", "3600 COINS + 6 GOLD"},
     Kit::Grenade},
    {5,
     4,
     "MissilesTab",
     "MISSILES",
     "Rockets for the launcher: tanks and helicopters.",
     "MISSILE",
     frontend::shop::kBuy_Missile,
     frontend::shop::kMissiles_Btn,
     {"1000 COINS + 1 GOLD", "2500 COINS + 3 GOLD", "4000 COINS + 6 GOLD"},
     Kit::Missile},
}};
constexpr std::array<int, 3> kUnits{1, 3, 5};

void BuildTopBar(sp::Scene& s, sp::GameObject& screen, sp::GameObject& m, sp::GameObject& so, frontend::shop& shop) {
  sp::GameObject& bar = Box(s, "TopBar", screen, kTop, {1280, 150}, {0, -95}, {0, 0, 0, 0});
  shop.TopBar = &bar;
  Caption(s, "Title", bar, "ARMORY", 44, {0, 1}, {300, 60}, {170, -25}, kSand, true);
  On(On(Btn(s, "GetCoins", bar, "+ COINS", {0, 1}, {160, 46}, {420, -25}, {0.55f, 0.45f, 0.12f, 1}, 22), m,
        frontend::MainMenu::kIN_APP_Button),
     so, frontend::shop::kCoins_Btn);
  const std::array<const char*, 6> names{"WeaponsTabBtn", "PowerUpsTabBtn",  "MediKitsTabBtn",
                                         "ArmourTabBtn",  "AirStrikeTabBtn", "MissilesTabBtn"};
  const std::array<const char*, 6> captions{"WEAPONS", "POWER-UPS", "MEDI-KITS", "ARMOUR", "AIR STRIKE", "MISSILES"};
  const std::array<sp::Message<>, 6> ops{frontend::shop::kWeapons_Btn,   frontend::shop::kPowerUp_Btn,
                                         frontend::shop::kMedi_kits_Btn, frontend::shop::kArmours_Btn,
                                         frontend::shop::kAirStrike_Btn, frontend::shop::kMissiles_Btn};
  shop.Active_Btns.resize(6);
  for (std::size_t k = 0; k < 6; ++k) {
    const float x = -500.0f + 200.0f * static_cast<float>(k);
    sp::GameObject& highlight = Box(s, std::string(names[k]) + "Active", bar, kCentre, {192, 62}, {x, -40}, kGold);
    highlight.GetComponent<sp::ui::Image>()->raycastTarget = false;
    shop.Active_Btns[k] = &Shown(highlight, k == 0);
    On(Btn(s, names[k], bar, captions[k], kCentre, {184, 54}, {x, -40}, kCard, 22), so, ops[k]);
  }
}

// Card pictures drawn from our own models, side on, brighter than in the hand so they read on
// the dark cards; made once.
sp::ui::SpritePtr Drawn(const std::vector<sp::MeshPart>& parts, const std::vector<glm::vec3>& colours, glm::vec2 size) {
  return Icons::SideView(parts, colours, static_cast<int>(size.x), static_cast<int>(size.y));
}
sp::ui::SpritePtr GunPicture(const GunModel& g, glm::vec2 size) {
  std::vector<glm::vec3> colours;
  for (const sp::Material& m : g.materials) colours.push_back(glm::min(glm::vec3(m.color) * 1.8f + 0.1f, glm::vec3(1)));
  return Drawn(g.parts, colours, size);
}
const sp::ui::SpritePtr& KitPicture(Kit kit) {
  static std::array<sp::ui::SpritePtr, 8> made;
  sp::ui::SpritePtr& p = made[static_cast<std::size_t>(kit)];
  if (p) return p;
  using sp::MeshFactory;
  const auto box = [](glm::vec3 size, glm::vec3 at, int slot, glm::vec3 turn = {0, 0, 0}) {
    return sp::MeshPart{MeshFactory::Cube(size), Models::At(at, turn), slot};
  };
  const auto along = [](sp::MeshPtr mesh, glm::vec3 at, int slot) { // a round part lying along +z
    return sp::MeshPart{std::move(mesh), Models::At(at, {90, 0, 0}), slot};
  };
  constexpr glm::vec2 kGun{300, 90}, kItem{200, 92};
  switch (kit) {
    case Kit::Pistol:
      p = GunPicture(PistolModel(), kGun);
      break;
    case Kit::Rifle:
      p = GunPicture(RifleModel(), kGun);
      break;
    case Kit::Shotgun:
      p = GunPicture(ShotgunModel(), kGun);
      break;
    case Kit::Launcher:
      p = GunPicture(LauncherModel(), kGun);
      break;
    case Kit::Grenade:
      p = GunPicture(GrenadeModel(), kItem);
      break;
    case Kit::Medkit: // a white case with a red cross on its side and a handle
      p = Drawn({box({0.2f, 0.26f, 0.42f}, {0, 0, 0}, 0), box({0.02f, 0.07f, 0.24f}, {0.105f, 0, 0}, 1),
                 box({0.02f, 0.2f, 0.08f}, {0.105f, 0, 0}, 1), box({0.06f, 0.04f, 0.16f}, {0, 0.15f, 0}, 2),
                 box({0.21f, 0.02f, 0.43f}, {0, 0.06f, 0}, 2)},
                {{0.92f, 0.92f, 0.9f}, {0.85f, 0.12f, 0.1f}, {0.35f, 0.35f, 0.36f}}, kItem);
      break;
    case Kit::Armour: // a plate carrier: front plate, shoulder straps, three pouches
      p = Drawn({box({0.08f, 0.46f, 0.4f}, {0, 0, 0}, 0), box({0.09f, 0.14f, 0.09f}, {0, 0.28f, -0.14f}, 0),
                 box({0.09f, 0.14f, 0.09f}, {0, 0.28f, 0.14f}, 0), box({0.1f, 0.1f, 0.1f}, {0.06f, -0.12f, -0.13f}, 1),
                 box({0.1f, 0.1f, 0.1f}, {0.06f, -0.12f, 0.0f}, 1), box({0.1f, 0.1f, 0.1f}, {0.06f, -0.12f, 0.13f}, 1),
                 box({0.09f, 0.03f, 0.41f}, {0.01f, 0.06f, 0}, 2)},
                {{0.42f, 0.46f, 0.3f}, {0.34f, 0.38f, 0.24f}, {0.2f, 0.2f, 0.18f}}, kItem);
      break;
    case Kit::Missile: // body, warhead, fins
      p = Drawn({along(MeshFactory::Cylinder(0.05f, 0.7f, 16), {0, 0, 0}, 0),
                 {MeshFactory::Cone(0.05f, 0.16f, 16), Models::At({0, 0, 0.35f}, {90, 0, 0}), 1},
                 box({0.01f, 0.2f, 0.12f}, {0, 0, -0.3f}, 2),
                 box({0.2f, 0.01f, 0.12f}, {0, 0, -0.3f}, 2),
                 along(MeshFactory::Cylinder(0.052f, 0.04f, 16), {0, 0, 0.1f}, 2)},
                {{0.45f, 0.5f, 0.36f}, {0.8f, 0.68f, 0.2f}, {0.3f, 0.32f, 0.3f}}, kItem);
      break;
  }
  return p;
}

// A picture under a card's words, clear of its buttons; it takes no pointer.
void CardPicture(sp::Scene& s, sp::GameObject& card, const sp::ui::SpritePtr& picture, glm::vec2 anchor,
                 glm::vec2 offset) {
  auto* image = Box(s, "Picture", card, anchor,
                    {static_cast<float>(picture->width), static_cast<float>(picture->height)}, offset, {1, 1, 1, 1})
                    .GetComponent<sp::ui::Image>();
  image->sprite = picture;
  image->raycastTarget = false;
}

// Answers the link that opens the weapon locker, which is built after (it draws on top).
frontend::ScreenLink& BuildWeaponsTab(sp::Scene& s, sp::GameObject& screen, sp::GameObject& so, frontend::shop& shop) {
  sp::GameObject& tab = Screen(s, "WeaponsTab", screen, {0, 0, 0, 0}, true);
  shop.OtherObjects[0] = &tab;
  const auto card = [&](const char* name, float x, const char* title, const char* line1,
                        const char* line2) -> sp::GameObject& {
    sp::GameObject& c = Box(s, name, tab, kCentre, {360, 330}, {x, -30}, kCard);
    Caption(s, "Title", c, title, 28, kTop, {340, 50}, {0, -40}, kSand, true);
    Caption(s, "Line1", c, line1, 22, kTop, {340, 34}, {0, -90}, kGold, true);
    Caption(s, "Line2", c, line2, 20, kTop, {340, 34}, {0, -124}, kDim);
    return c;
  };
  sp::GameObject& rifle = card("AssaultRifle", -390, "ASSAULT RIFLE", "STANDARD ISSUE", "Reliable at any range.");
  CardPicture(s, rifle, KitPicture(Kit::Rifle), kTop, {0, -192});
  On(Btn(s, "Equip", rifle, "EQUIP", kBottom, {240, 60}, {0, 60}), so, frontend::shop::kEquip_Weapons, 1);
  shop.Equipped_Btn[0] = &Box(s, "Equipped", rifle, kBottom, {240, 60}, {0, 60}, {0.25f, 0.52f, 0.22f, 1});
  Caption(s, "Text", *shop.Equipped_Btn[0], "EQUIPPED", 26, kCentre, {240, 60}, {0, 0}, kSand, true);

  // The shotgun's equip control and marker lie under its BUY button, which covers them
  // exactly until the purchase hides it: what is not owned cannot be equipped.
  sp::GameObject& shotgun = card("Shotgun", 0, "SHOTGUN", "3200 COINS + 8 GOLD", "Clears a room in one blast.");
  CardPicture(s, shotgun, KitPicture(Kit::Shotgun), kTop, {0, -192});
  On(Btn(s, "Equip", shotgun, "EQUIP", kBottom, {240, 60}, {0, 60}), so, frontend::shop::kEquip_Weapons, 2);
  shop.Equipped_Btn[1] = &Box(s, "Equipped", shotgun, kBottom, {240, 60}, {0, 60}, {0.25f, 0.52f, 0.22f, 1});
  Caption(s, "Text", *shop.Equipped_Btn[1], "EQUIPPED", 26, kCentre, {240, 60}, {0, 0}, kSand, true);
  shop.Weapon_BuyBtn[0] =
      &On(Btn(s, "Buy", shotgun, "BUY", kBottom, {240, 60}, {0, 60}, kGo), so, frontend::shop::kBuy_Weapons, 1);

  // The launcher's "in your kit" plate lies under its BUY button in the same way.
  sp::GameObject& rocket =
      card("RocketLauncher", 390, "ROCKET LAUNCHER", "6500 COINS + 15 GOLD", "Comes with 2 missiles.");
  CardPicture(s, rocket, KitPicture(Kit::Launcher), kTop, {0, -192});
  sp::GameObject& owned = Box(s, "Owned", rocket, kBottom, {240, 60}, {0, 60}, kCard);
  Caption(s, "Text", owned, "IN YOUR KIT", 26, kCentre, {240, 60}, {0, 0}, {0.55f, 0.85f, 0.45f, 1}, true);
  shop.Weapon_BuyBtn[1] =
      &On(Btn(s, "Buy", rocket, "BUY", kBottom, {240, 60}, {0, 60}, kGo), so, frontend::shop::kBuy_Weapons, 2);

  auto& open = Btn(s, "WeaponLocker", tab, "WEAPON LOCKER", kBottom, {260, 56}, {0, 100}, kOlive, 24);
  auto& link = open.AddComponent<frontend::ScreenLink>();
  On(open, open, frontend::ScreenLink::kOpen);
  return link;
}

void BuildPowerUps(sp::Scene& s, sp::GameObject& screen, sp::GameObject& so, frontend::shop& shop) {
  sp::GameObject& overview = Screen(s, "PowerUpsTab", screen, {0, 0, 0, 0}, false);
  shop.OtherObjects[1] = &overview;
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    const GroupLook& look = kGroups[g];
    const float x = -450.0f + 300.0f * static_cast<float>(g);
    sp::GameObject& c =
        On(Btn(s, std::string(look.panelName) + "Card", overview, look.title, kCentre, {280, 260}, {x, -20}, kCard, 32),
           so, look.tabOp);
    Caption(s, "Blurb", c, look.blurb, 20, kBottom, {250, 70}, {0, 50}, kDim);
    CardPicture(s, c, KitPicture(look.picture), kTop, {0, -58});
  }
  for (const GroupLook& look : kGroups) {
    sp::GameObject& panel = Screen(s, look.panelName, screen, {0, 0, 0, 0}, false);
    shop.OtherObjects[static_cast<std::size_t>(look.tab)] = &panel;
    for (int p = 1; p <= 3; ++p) {
      sp::GameObject& pkg =
          Shown(Box(s, "Package" + std::to_string(p), panel, kCentre, {560, 300}, {150, -30}, kCard), false);
      const std::string units = std::to_string(kUnits[static_cast<std::size_t>(p - 1)]);
      Caption(s, "Title", pkg, "x" + units + " " + look.unit, 40, kTop, {540, 60}, {0, -50}, kSand, true);
      Caption(s, "Blurb", pkg, look.blurb, 22, kTop, {540, 36}, {0, -100}, kDim);
      Caption(s, "Price", pkg, look.prices[static_cast<std::size_t>(p - 1)], 28, kTop, {540, 40}, {0, -150}, kGold,
              true);
      On(Btn(s, "Buy", pkg, "BUY", kBottom, {240, 64}, {0, 56}, kGo), so, look.buyOp, p);
      shop.Packages[static_cast<std::size_t>((look.group - 1) * 3 + (p - 1))] = &pkg;
    }
  }
  sp::GameObject& row = Shown(Box(s, "PackageBtns", screen, kCentre, {240, 300}, {-330, -30}, {0, 0, 0, 0}), false);
  shop.PackageBtns = &row;
  for (int p = 1; p <= 3; ++p)
    On(Btn(s, "Pkg" + std::to_string(p), row, "PACK x" + std::to_string(kUnits[static_cast<std::size_t>(p - 1)]), kTop,
           {230, 80}, {0, -45.0f - 100.0f * static_cast<float>(p - 1)}, kOlive, 28),
       so, frontend::shop::kPkg_Btn, p);
}

// The weapon locker: five weapons for coins, browsed one panel at a time. Each sellable
// panel carries its own shop copy whose num is the panel's slot.
// shopPlay: the shop's own Play, which gives way to the locker's while the locker is up.
sp::GameObject& BuildLocker(sp::Scene& s, sp::GameObject& screen, sp::GameObject& so, frontend::shop& shop,
                            sp::GameObject& shopPlay) {
  sp::GameObject& locker = Screen(s, "WeaponSlots", screen, {0.05f, 0.06f, 0.04f, 0.97f}, false);
  // Beside its Close, clear of the balances on the right.
  Caption(s, "Title", locker, "WEAPON LOCKER", 44, {0, 1}, {440, 70}, {420, -50}, kSand, true,
          sp::ui::TextAnchor::MiddleLeft);
  const std::array<const char*, frontend::shop::kWeaponPanels> names{
      "PISTOL", "M4 CARBINE", "AK-47", "AK COMPACT", "MACHINE GUN", "DMR", "SNIPER RIFLE", "MINIGUN"};
  const std::array<const char*, frontend::shop::kWeaponSlots> prices{"1500 COINS", "4500 COINS", "18000 COINS",
                                                                     "29575 COINS", "66000 COINS"};
  for (int k = 0; k < frontend::shop::kWeaponPanels; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    sp::GameObject& panel =
        Shown(Box(s, "Weapon" + std::to_string(k), locker, kCentre, {560, 340}, {0, 0}, kCard), k == 0);
    shop.Weapons[uk] = &panel;
    Caption(s, "Name", panel, names[uk], 40, kTop, {540, 60}, {0, -50}, kSand, true);
    if (k >= frontend::shop::kWeaponSlots) {
      Caption(s, "Soon", panel, "COMING SOON", 30, kCentre, {540, 50}, {0, -30}, kDim, true);
      continue;
    }
    Caption(s, "Price", panel, prices[uk], 28, kTop, {540, 40}, {0, -105}, kGold, true);
    CardPicture(s, panel, KitPicture(k == 0 ? Kit::Pistol : Kit::Rifle), kTop, {0, -180});
    On(Btn(s, "Buy", panel, "BUY", kBottom, {240, 64}, {0, 60}, kGo), panel, frontend::shop::kBuy_Weapon);
    sp::GameObject& equip = Shown(Btn(s, "Equip", panel, "EQUIP", kBottom, {240, 64}, {0, 60}), false);
    shop.Equip_Weapon.emplace_back(&equip);
    sp::GameObject& marker =
        Shown(Box(s, "Equipped", panel, kTop, {240, 44}, {0, -160}, {0.25f, 0.52f, 0.22f, 1}), false);
    Caption(s, "Text", marker, "EQUIPPED", 24, kCentre, {240, 44}, {0, 0}, kSand, true);
    shop.Weapon_Equpped.emplace_back(&marker);
  }
  auto& browser = locker.AddComponent<frontend::WeaponSlotBrowser>();
  browser.Shop = &shop;
  shop.LR_Btns[0] = &Shown(On(Btn(s, "Left", locker, "<", kCentre, {90, 120}, {-360, 0}, kOlive, 56), locker,
                              frontend::WeaponSlotBrowser::kLeft),
                           false);
  shop.LR_Btns[1] = &Shown(On(Btn(s, "Right", locker, ">", kCentre, {90, 120}, {360, 0}, kOlive, 56), locker,
                              frontend::WeaponSlotBrowser::kRight),
                           false);

  // Revealed by the first equip; until then a dimmed Play stands in.
  const auto leave = [&](const char* name, const char* caption, float x, const sp::Message<>& op) -> sp::GameObject& {
    auto& b = Shown(Btn(s, name, locker, caption, kBottom, {220, 64}, {x, 100}, kOlive, 24), false);
    On(b, so, op);
    if (op.name != frontend::shop::kShopPlay_Btn.name) {
      auto& back = b.AddComponent<frontend::ScreenLink>();
      back.Hide = &locker;
      back.Show = &shopPlay;
      On(b, b, frontend::ScreenLink::kOpen);
    }
    return b;
  };
  shop.StoreInvenotry_Btns[0] = &leave("StoreBtn", "STORE", -240, frontend::shop::kWeapons_Btn);
  shop.StoreInvenotry_Btns[1] = &leave("InventoryBtn", "INVENTORY", 0, frontend::shop::kPowerUp_Btn);
  shop.StoreInvenotry_Btns[2] = &leave("PlayBtn", "PLAY", 240, frontend::shop::kShopPlay_Btn);
  shop.StoreInvenotry_Btns[2]->GetComponent<sp::ui::Image>()->color = kGo;
  sp::GameObject& playOff = Box(s, "PlayOff", locker, kBottom, {220, 64}, {240, 100}, kLockedGrey);
  Caption(s, "Text", playOff, "PLAY", 28, kCentre, {220, 64}, {0, 0}, kDim, true);
  shop.PlayOff_Btn = &playOff;
  auto& close = Btn(s, "Close", locker, "CLOSE", {0, 1}, {150, 54}, {100, -50}, kStop, 22);
  auto& closeLink = close.AddComponent<frontend::ScreenLink>();
  closeLink.Hide = &locker;
  closeLink.Show = &shopPlay;
  On(close, close, frontend::ScreenLink::kOpen);

  // The first-time warning dims the locker behind it, like the other pop-ups.
  sp::GameObject& dim = Screen(s, "FirstTimeWarning", locker, {0, 0, 0, 0.55f}, true);
  shop.FirstTimeWarning = &dim;
  sp::GameObject& warning = Box(s, "Panel", dim, kCentre, {640, 280}, {0, 0}, kPanel);
  Caption(s, "Title", warning, "RECRUIT, LISTEN UP", 34, kTop, {600, 50}, {0, -45}, kGold, true);
  Caption(s, "Body", warning, "Buy the pistol first, then equip a secondary weapon to get your kit ready.", 24, kCentre,
          {560, 90}, {0, 0}, kSand);
  On(Btn(s, "Back", warning, "GOT IT", kBottom, {200, 60}, {0, 50}), so, frontend::shop::kFirstWarning_Back_Btn);
  return locker;
}

void BuildPopUps(sp::Scene& s, sp::GameObject& screen, sp::GameObject& so, frontend::MainMenu& menu,
                 frontend::shop& shop) {
  // Each pop-up dims the shop behind it; the caller gets its panel for buttons of its own.
  // Each has a close control of its own where the shared back button stands, so it can be
  // closed whichever way it was opened (the weapon locker's warning shows no back button).
  const auto popUp = [&](const char* name, const char* title, const char* body,
                         sp::Handle<sp::GameObject>& field) -> sp::GameObject& {
    sp::GameObject& p = Shown(Screen(s, name, screen, {0, 0, 0, 0.55f}, true), false);
    field = &p;
    sp::GameObject& panel = Box(s, "Panel", p, kCentre, {620, 320}, {0, 0}, kPanel);
    Caption(s, "Title", panel, title, 38, kTop, {600, 60}, {0, -60}, kSand, true);
    Caption(s, "Body", panel, body, 24, kTop, {580, 40}, {0, -115}, kDim);
    On(Btn(s, "Close", panel, "OK", kBottom, {240, 64}, {140, 64}), so, frontend::shop::kWarning_Back_Btn);
    return panel;
  };
  popUp("Purchased_PopUp", "PURCHASE COMPLETE", "Your gear is waiting in your kit.", shop.Purchased_PopUp);
  sp::GameObject& warn =
      popUp("Warning_PopUp", "NOT ENOUGH CURRENCY", "You need more coins or gold for this.", shop.Warning_PopUp);
  On(Btn(s, "BuyCoins", warn, "GET COINS", kBottom, {240, 64}, {-140, 64}, kGo), so, frontend::shop::kWarning_Buy_Btn);
  popUp("AlreadyEquip_PopUp", "ALREADY EQUIPPED", "That weapon is already in your hands.", shop.AlreadyEquip_PopUp);
  // One back button for all three, over them: it closes whichever is up.
  menu.Back_Btns[frontend::MainMenu::kBackShopPopUps] = &Shown(
      On(Btn(s, "PopUpBack", screen, "OK", kCentre, {240, 64}, {140, -96}), so, frontend::shop::kWarning_Back_Btn),
      false);
}
} // namespace

void BuildShopScreens(sp::Scene& s, sp::GameObject& canvas, sp::GameObject& m, frontend::MainMenu& menu,
                      sp::GameObject& so, frontend::shop& shop) {
  sp::GameObject& screen = Screen(s, "Shop", canvas, {0.04f, 0.05f, 0.03f, 0.78f}, false);
  menu.Shop = &screen;
  shop.OtherObjects.resize(6);
  BuildTopBar(s, screen, m, so, shop);
  frontend::ScreenLink& openLocker = BuildWeaponsTab(s, screen, so, shop);
  BuildPowerUps(s, screen, so, shop);
  sp::GameObject& play =
      On(Btn(s, "Play", screen, "PLAY", {1, 0}, {280, 84}, {-180, 100}, kGo, 40), so, frontend::shop::kShopPlay_Btn);
  On(On(Btn(s, "ExtraLevels", screen, "EXTRA LEVELS", {0, 0}, {220, 56}, {375, 100}, kCard, 22), so,
        frontend::shop::kCall_DownloadingScreen),
     so, frontend::shop::kPatch1Active);
  menu.Back_Btns[frontend::MainMenu::kBackShop] = &Shown(
      On(Btn(s, "Back", screen, "BACK", {0, 0}, {200, 64}, {140, 100}), so, frontend::shop::kShopBack_Btn), false);
  openLocker.Show = &BuildLocker(s, screen, so, shop, play);
  openLocker.Hide = &play; // one Play on the screen at a time
  BuildPopUps(s, screen, so, menu, shop);

  // The main menu's Store opens the shop without its back button, and the shop's Back leads
  // to the level selection: the Store button also prepares that selection at the highest
  // open level, and a link shows the shop's back button.
  if (menu.Menu)
    for (sp::Transform* child : menu.Menu->transform().Children())
      if (sp::GameObject& store = child->gameObject(); store.name() == "Store") {
        On(store, m, frontend::MainMenu::kBackinLevelSelection);
        auto& link = store.AddComponent<frontend::ScreenLink>();
        link.Show = menu.Back_Btns[frontend::MainMenu::kBackShop];
        link.Click = false;
        On(store, store, frontend::ScreenLink::kOpen);
      }

  // One shop copy per sellable locker panel, after every field is set: the panel's buttons
  // reach the copy whose num is that panel's slot.
  for (int k = 0; k < frontend::shop::kWeaponSlots; ++k) {
    sp::GameObject& panel = *shop.Weapons[static_cast<std::size_t>(k)];
    panel.AddComponent<frontend::shop>(shop).num = k;
    sp::GameObject* equip = shop.Equip_Weapon[static_cast<std::size_t>(k)].Get();
    On(*equip, panel, frontend::shop::kEquip_Secondary_Weapon);
    for (int other = 1; other < frontend::shop::kWeaponSlots; ++other)
      if (other != k) On(*equip, *shop.Weapons[static_cast<std::size_t>(other)], frontend::shop::kClose_OtherEquipped);
  }
}

} // namespace scenes::menu
