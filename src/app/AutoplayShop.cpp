#include "app/AutoplayShop.hpp"

#include <functional>

#include "app/AutoplayBot.hpp"
#include "core/Engine.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "frontend/MainMenu.hpp"
#include "scenes/Scenes.hpp"
#include "ui/Button.hpp"
#include "ui/Text.hpp"
#include "ui/UiSystem.hpp"

namespace app {

namespace {
// What a careful player keeps in the kit, and the coins it does not spend below.
constexpr int kPacksWanted = 3;
constexpr int kGrenadesWanted = 3;
constexpr int kMissilesWanted = 2;
constexpr int kFirstTankLevel = 6; // rockets are worth buying from the second mission on
constexpr int kArmourAbove = 6000; // coins left over for a plate of armour
// Frames the screen is given to answer a tap, and to settle after the menu loads.
constexpr int kTapFrames = 12;
constexpr int kSettleFrames = 30;

// The store's prices of the smallest package of each group.
constexpr ShopOrder kHealthPack{"MediKitsTabBtn", "MediKitsTab", 1, 1200, 3, "health pack x1"};
constexpr ShopOrder kGrenade{"AirStrikeTabBtn", "AirStrikeTab", 1, 800, 1, "grenade x1"};
constexpr ShopOrder kMissile{"MissilesTabBtn", "MissilesTab", 1, 1000, 1, "missile x1"};
constexpr ShopOrder kArmour{"ArmourTabBtn", "ArmourTab", 1, 1500, 3, "armour x1"};
} // namespace

std::vector<ShopOrder> PlanShopping(int level, int coins, int gold, const Kit& kit) {
  std::vector<ShopOrder> plan;
  auto buy = [&](const ShopOrder& o, int have, int want) {
    for (; have < want && coins >= o.coins && gold >= o.gold; ++have) {
      plan.push_back(o);
      coins -= o.coins;
      gold -= o.gold;
    }
  };
  buy(kHealthPack, kit.packs, kPacksWanted);
  if (level >= kFirstTankLevel) buy(kMissile, kit.missiles, kMissilesWanted);
  buy(kGrenade, kit.grenades, kGrenadesWanted);
  if (coins - kArmour.coins >= kArmourAbove) buy(kArmour, 0, 1);
  return plan;
}

sp::GameObject* AutoplayShopper::Button(const std::string& under, const std::string& name) const {
  for (sp::ui::Button* b : engine_.scene().FindObjectsOfType<sp::ui::Button>()) {
    sp::GameObject& o = b->gameObject();
    if (o.name() != name || !b->isActiveAndEnabled()) continue;
    for (sp::Transform* p = o.transform().Parent(); p; p = p->Parent())
      if (p->gameObject().name() == under) return &o;
  }
  return nullptr;
}

bool AutoplayShopper::Showing(const std::string& name) const {
  const sp::GameObject* o = engine_.scene().Find(name);
  return o && o->activeInHierarchy();
}

bool AutoplayShopper::TapButton(const std::string& under, const std::string& name, const std::function<bool()>& step) {
  auto* ui = engine_.System<sp::ui::UiSystem>();
  sp::GameObject* b = Button(under, name);
  if (!ui || !b) return false;
  const glm::vec2 screen = ui->ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return false;
  const sp::ui::Rect r = ui->ScreenRectOf(*b);
  input_.Tap(r.center().x / screen.x, r.center().y / screen.y);
  for (int i = 0; i < kTapFrames; ++i)
    if (!step()) return false;
  return true;
}

int AutoplayShopper::Balance(bool gold) const {
  const frontend::MainMenu* menu = frontend::MainMenu::Instance.Get();
  const sp::ui::Text* text = menu ? (gold ? menu->Gold_Text : menu->Cash_Text).Get() : nullptr;
  return text ? DisplayedNumber(text->text) : 0;
}

bool AutoplayShopper::Shop(int level, const Kit& kit, const std::function<bool()>& step,
                           std::vector<std::string>& bought) {
  if (!engine_.LoadSceneNow(scenes::kMenuScene)) return false;
  for (int i = 0; i < kSettleFrames; ++i)
    if (!step()) return false;
  // What opens over the menu on its own is closed the way a person would.
  if (Showing("MoreGamesPanel")) TapButton("MoreGamesPanel", "Back", step);
  if (Showing("RateUs_PopUp")) TapButton("RateUs_PopUp", "No", step);
  const std::vector<ShopOrder> plan = PlanShopping(level, Balance(false), Balance(true), kit);
  if (plan.empty()) return true;
  if (!Showing("Shop") && !TapButton("Menu", "Store", step)) return false;
  for (const ShopOrder& order : plan) {
    const int coins = Balance(false);
    if (!TapButton("Shop", order.tab, step)) return false;
    if (!TapButton("PackageBtns", "Pkg" + std::to_string(order.package), step)) return false;
    if (!TapButton(order.panel, "Buy", step)) return false;
    // The store answers with its pop-up; OK closes it either way.
    const bool paid = Balance(false) < coins;
    if (!TapButton("Purchased_PopUp", "Close", step) && !TapButton("Warning_PopUp", "Close", step)) return false;
    if (!paid) break; // the money ran out after all
    bought.emplace_back(std::string("bought ") + order.what);
  }
  return true;
}

} // namespace app
