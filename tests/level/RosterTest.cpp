// The level's roster: enemies enlisted by kind, one announced death per enemy however often it
// is reported, who is out of the fight, and the kill count that follows the announcements.

#include <gtest/gtest.h>

#include <vector>

#include "core/Scene.hpp"
#include "level/Game_Manager.hpp"
#include "level/Roster.hpp"
#include "support/EngineFixture.hpp"

namespace {

using level::EnemyKind;

// Stands in for an enemy's controlling component.
class Brain final : public sp::ComponentOf<Brain> {
public:
  static constexpr const char* kTypeName = "TestRosterBrain";
  static void Reflect(sp::TypeBuilder<Brain>&) {}
};

// A bare scene with only a roster and a level manager. The manager is never handed the roster, so
// a matching kill count shows that it picks up the announcements by itself.
class RosterTest : public sptest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Load([this](sp::Scene& s) {
      roster_ = &s.CreateObject("Roster").AddComponent<level::Roster>();
      manager_ = &s.CreateObject("Game_Manager").AddComponent<level::Game_Manager>();
    });
  }
  // Builds an enemy as a root carrying the enlisted controller, with a child that plays the part a
  // shot or a search might find. The scene owns both objects; the returned reference lives as long
  // as they do.
  Brain& Enemy(const char* name, EnemyKind kind) {
    sp::GameObject& root = scene().CreateObject(name);
    scene().CreateObject("Marker", &root.transform());
    auto& brain = root.AddComponent<Brain>();
    roster_->Enlist(kind, brain);
    return brain;
  }
  level::Roster* roster_ = nullptr;
  level::Game_Manager* manager_ = nullptr;
};

TEST_F(RosterTest, EachDeathIsAnnouncedOnceAndCountsOnceAndLeavesTheLiveList) {
  ASSERT_EQ(level::Roster::Instance.Get(), roster_);
  Brain& tank = Enemy("T-90", EnemyKind::Tank);
  Brain& soldier = Enemy("Soldier", EnemyKind::Soldier);
  roster_->Enlist(EnemyKind::Soldier, soldier); // again: nothing
  ASSERT_EQ(roster_->Live(EnemyKind::Soldier).size(), 1u);
  ASSERT_EQ(roster_->Live(EnemyKind::Tank).size(), 1u);

  std::vector<level::Kill> heard;
  sp::Connection listen = roster_->Killed.Connect([&](const level::Kill& k) { heard.push_back(k); });
  roster_->ReportKilled(EnemyKind::Soldier, soldier.gameObject(), true);
  // This report also leaves out the exploded flag, which then defaults to false; the first
  // report's true must be the one heard.
  roster_->ReportKilled(EnemyKind::Soldier, soldier.gameObject()); // a second report of one death
  roster_->ReportKilled(EnemyKind::Tank, tank.gameObject());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].kind, EnemyKind::Soldier);
  EXPECT_EQ(heard[0].enemy.Get(), &soldier.gameObject());
  EXPECT_TRUE(heard[0].exploded);
  EXPECT_EQ(heard[1].kind, EnemyKind::Tank);
  EXPECT_FALSE(heard[1].exploded);
  EXPECT_TRUE(roster_->Live(EnemyKind::Soldier).empty());
  EXPECT_TRUE(roster_->Live(EnemyKind::Tank).empty());
  // Three reports, two deaths.
  EXPECT_EQ(roster_->KillCount(), 2);
  EXPECT_EQ(manager_->EnemyKilled, 2) << "the level manager counts what the roster announces";
  // The soldier has already left the live list, so the roster must remember its dead apart from
  // that list to refuse it here.
  roster_->Enlist(EnemyKind::Soldier, soldier);
  EXPECT_TRUE(roster_->Live(EnemyKind::Soldier).empty()) << "the dead do not enlist again";
}

TEST_F(RosterTest, AnEnemysPartsAreOutOfTheFightOnceItsControllerIsOffOrItsDeathReported) {
  Brain& a = Enemy("A", EnemyKind::Soldier);
  Brain& b = Enemy("B", EnemyKind::Soldier);
  // The roster is asked about the children, which were never enlisted themselves, so it has to
  // find the enemy they belong to.
  sp::GameObject& markerA = a.transform().GetChild(0)->gameObject();
  sp::GameObject& markerB = b.transform().GetChild(0)->gameObject();
  sp::GameObject& stranger = scene().CreateObject("Crate");
  EXPECT_FALSE(roster_->OutOfTheFight(markerA));
  EXPECT_FALSE(roster_->OutOfTheFight(stranger)) << "not on the roster";
  // Switching the controller off reports no death, yet it takes the whole enemy out, parts and
  // root alike.
  a.SetEnabled(false);
  EXPECT_TRUE(roster_->OutOfTheFight(markerA)) << "switched off";
  EXPECT_TRUE(roster_->OutOfTheFight(a.gameObject()));
  roster_->ReportKilled(EnemyKind::Soldier, b.gameObject());
  EXPECT_TRUE(roster_->OutOfTheFight(markerB)) << "reported dead, even while still on";
  // Being switched off is judged at the moment of asking and can be undone, unlike a reported
  // death, which holds for good.
  a.SetEnabled(true);
  EXPECT_FALSE(roster_->OutOfTheFight(markerA));
}

} // namespace
