// Inventory banks: the overridable capacity rule, saturating additions, bad indices, and
// removing a bank (its weapon leaves the list, the other banks keep their indices).

#include <gtest/gtest.h>

#include <limits>

#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::Inventory;
using sp::fps::WeaponBank;
using sp::fps::WeaponHolder;

// A game's rule: the capacity comes from a table by display name and is written into the bank.
class TableInventory final : public sp::ComponentOf<TableInventory, Inventory> {
public:
  static constexpr const char* kTypeName = "TestTableInventory";
  static void Reflect(sp::TypeBuilder<TableInventory>&) {}
  int pistolMagazine = 9;
  int Capacity(WeaponBank& bank) override {
    if (bank.itemType.empty()) return bank.capacity;
    if (bank.displayName == "pistol") bank.capacity = pistolMagazine;
    return bank.capacity;
  }
};

class InventoryTest : public sptest::FpsFixture {};

TEST_F(InventoryTest, TheCapacityRuleDecidesHowManyUnitsFit) {
  sp::GameObject& o = scene().CreateObject("Player");
  auto& inv = o.AddComponent<TableInventory>();
  inv.weaponBanks = {{"gun", "pistol", 0, 50, false}, {"", "loose", 0, 4, false}, {"gun", "rifle", 0, 22, false}};
  Frames(1);
  EXPECT_EQ(inv.AddUnits(0, 20), 9) << "the rule's 9, not the bank's 50";
  EXPECT_EQ(inv.weaponBanks[0].capacity, 9) << "the rule stores what it answered";
  EXPECT_EQ(inv.AddUnits(1, 20), 4) << "a bank without an item type keeps its own capacity";
  EXPECT_EQ(inv.AddUnits(2, 30), 22);

  inv.pistolMagazine = 12; // an upgrade: the next question gets the new answer
  EXPECT_EQ(inv.Room(0), 3);
  EXPECT_EQ(inv.AddUnits(0, 5), 3);
  EXPECT_EQ(inv.Units(0), 12);
}

TEST_F(InventoryTest, AddingSaturatesAndRefusesNonsense) {
  sp::GameObject& o = scene().CreateObject("Player");
  auto& inv = o.AddComponent<Inventory>();
  inv.weaponBanks = {{"gun", "gun", 5, 10, false}, {"stock", "grenades", 0, sp::fps::kUnlimited, false}};
  inv.reserveBanks = {{"rounds", 0, 100}};
  Frames(1);
  struct Case {
    int bank, add, answered, after;
  };
  const Case cases[] = {
      {0, 3, 3, 8},
      {0, 7, 2, 10},
      {0, 1, 0, 10}, // up to the capacity and no further
      {0, -4, 0, 10},
      {0, 0, 0, 10}, // nothing negative sneaks units out
      {1, std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max() - 1,
       std::numeric_limits<int>::max() - 1},
      {1, 50, 1, std::numeric_limits<int>::max()}, // unlimited still never overflows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inv.AddUnits(c.bank, c.add), c.answered) << "bank " << c.bank << " add " << c.add;
    EXPECT_EQ(inv.Units(c.bank), c.after) << "bank " << c.bank << " add " << c.add;
  }
  EXPECT_EQ(inv.AddUnits(7, 5), 0) << "a bank that does not exist takes nothing";
  EXPECT_EQ(inv.AddUnits(-1, 5), 0);
  EXPECT_EQ(inv.Units(7), 0);
  EXPECT_EQ(inv.AddReserveUnits(0, 250), 100);
  EXPECT_EQ(inv.TakeReserveUnits(0, 130), 100) << "taking more than there is takes what there is";
  EXPECT_EQ(inv.AddReserveUnits(3, 1), 0);
  EXPECT_EQ(inv.TakeUnits(0, 4), 4);
  EXPECT_EQ(inv.Units(0), 6);
}

TEST_F(InventoryTest, RemovingABankTakesItsWeaponOutOfTheListAndKeepsOtherIndices) {
  sp::GameObject& player = Character();
  auto& inv = *player.GetComponent<Inventory>();
  auto& holder = *player.GetComponent<WeaponHolder>();
  for (int i = 0; i < 4; ++i) {
    inv.weaponBanks.push_back({"gun", "gun", 0, 30, false});
    auto& w = scene().CreateObject("W" + std::to_string(i), &player.transform()).AddComponent<sp::fps::Weapon>();
    w.weaponName = "W" + std::to_string(i);
    w.bank = i;
    holder.weapons.emplace_back(&w);
  }
  Frames(1);
  holder.SelectWeaponByName("W3");
  sp::GameObject* shotgun = &holder.weapons[2]->gameObject();

  inv.RemoveBank(2);
  ASSERT_EQ(holder.weapons.size(), 3u);
  for (const auto& w : holder.weapons) EXPECT_NE(w->weaponName, "W2");
  EXPECT_EQ(holder.CurrentWeaponName(), "W3") << "the weapon in hand stays in hand";
  EXPECT_FALSE(shotgun->activeSelf()) << "the removed weapon is put away";
  EXPECT_EQ(inv.AddUnits(2, 5), 0) << "a removed bank takes nothing";
  EXPECT_EQ(inv.AddUnits(3, 5), 5) << "the later bank keeps its index";
  EXPECT_EQ(inv.Units(3), 5);

  inv.RemoveBank(3); // the weapon in hand goes: another takes its place
  EXPECT_EQ(holder.weapons.size(), 2u);
  EXPECT_NE(holder.CurrentWeapon(), nullptr);
  EXPECT_EQ(holder.CurrentWeaponName(), holder.CurrentWeapon()->weaponName);
  EXPECT_TRUE(holder.CurrentWeapon()->gameObject().activeSelf());
  inv.RemoveBank(3); // twice is harmless
  inv.RemoveBank(9); // so is a bank that never was
  EXPECT_EQ(holder.weapons.size(), 2u);
}

} // namespace
