// The campaign bot's shopping: what a careful player buys with what it has, and that it gets
// it by tapping through the real store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayShop.hpp"
#include "app/BotInput.hpp"
#include "app/PointerLink.hpp"
#include "app/Runners.hpp"
#include "core/Engine.hpp"
#include "input/InputSystem.hpp"
#include "support/GameFixture.hpp"
#include "ui/UiSystem.hpp"

namespace {

std::vector<std::string> What(const std::vector<app::ShopOrder>& plan) {
  std::vector<std::string> out;
  for (const auto& o : plan) out.emplace_back(o.what);
  return out;
}

TEST(PlanShoppingTest, TheMostNeededFirstWhileTheMoneyLasts) {
  struct Case {
    int level, coins, gold;
    app::Kit kit;
    std::vector<std::string> bought;
  };
  const std::vector<Case> cases{
      // A fresh save's 500 coins buy nothing; the first win's buy a grenade, not a pack (3 gold).
      {1, 500, 2, {0, 0, 0}, {}},
      {1, 1100, 2, {0, 0, 0}, {"grenade x1"}},
      // Health packs come first, then grenades up to three.
      {3, 5000, 10, {0, 2, 0}, {"health pack x1", "health pack x1", "health pack x1", "grenade x1"}},
      // Rockets only once tanks come (the second mission), before grenades.
      {5, 3000, 4, {3, 0, 0}, {"grenade x1", "grenade x1", "grenade x1"}},
      {6, 3000, 4, {3, 0, 0}, {"missile x1", "missile x1", "grenade x1"}},
      // A full kit and money to spare: a plate of armour, once.
      {20, 20000, 50, {3, 3, 2}, {"armour x1"}},
      {20, 7000, 50, {3, 3, 2}, {}},
      // Gold runs out before coins do.
      {10, 20000, 4, {0, 3, 2}, {"health pack x1"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(What(app::PlanShopping(c.level, c.coins, c.gold, c.kit)), c.bought)
        << "level " << c.level << ", " << c.coins << " coins, " << c.gold << " gold";
}

class AutoplayShopGameTest : public sptest::GameFixture {};

TEST_F(AutoplayShopGameTest, TheShopperBuysThroughTheStoreAsItPlanned) {
  ASSERT_EQ(Ask("pref.set int TotalCoins 3000"), "ok");
  ASSERT_EQ(Ask("pref.set int TotalGold 5"), "ok");
  ASSERT_EQ(Ask("pref.set int HealthPack 2"), "ok");
  sp::Engine& e = engine();
  sp::InputSystem& system = app::GameInput(e);
  auto* ui = e.System<sp::ui::UiSystem>();
  ASSERT_NE(ui, nullptr);
  app::LinkPointersToUi(system, *ui);
  app::InputSystemBotInput input(system);
  app::AutoplayShopper shopper(e, input);
  std::vector<std::string> bought;
  const bool reached = shopper.Shop(
      4, app::Kit{2, 3, 0},
      [&e] {
        e.Step(app::kVirtualFrame);
        return true;
      },
      bought);
  system.SetPointerSink({});
  ASSERT_TRUE(reached);
  EXPECT_EQ(bought, std::vector<std::string>{"bought health pack x1"}) << "one pack to make three; 2 gold left";
  EXPECT_EQ(Ask("pref.get HealthPack"), "ok {\"int\":3}");
  EXPECT_EQ(Ask("pref.get TotalCoins"), "ok {\"int\":1800}");
  EXPECT_EQ(Ask("pref.get TotalGold"), "ok {\"int\":2}");
}

} // namespace
