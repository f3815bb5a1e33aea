// The enemies of the 30 levels: every kill target reachable with the blasts a player can have
// by then, soldiers placed ahead of the player inside the zone with combat positions they can
// fire from, vehicles arriving mission by mission where they can fight, harder mission by
// mission; and every level won in the real game by killing its soldiers and vehicles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>

#include "app/BuildPaths.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "level/LevelTables.hpp"
#include "scenes/EnemyFactory.hpp"
#include "scenes/LevelLayout.hpp"
#include "support/GameFixture.hpp"

namespace {

using level::kLevelCount;
using scenes::EnemyGroup;
using scenes::LevelLayout;

scenes::LevelLayouts Shipped() {
  const auto file = std::filesystem::path(app::ContentDir()) / "levels.json";
  return scenes::LoadLevelLayouts(file);
}

// Every group a level can release: the first group, the waves, the areas its triggers wake.
std::vector<const EnemyGroup*> GroupsOf(const LevelLayout& l) {
  std::vector<const EnemyGroup*> out{&l.firstGroup};
  for (const auto& w : l.waves) out.push_back(&w);
  for (const auto& t : l.triggers) out.push_back(&t.area);
  return out;
}

// A level's enemies of one kind.
int CountOf(const LevelLayout& l, const std::string& kind) {
  int n = 0;
  for (const EnemyGroup* g : GroupsOf(l))
    for (const auto& e : g->enemies) n += e.kind == kind ? 1 : 0;
  return n;
}

// Blasts (rockets or grenades) a tank and a helicopter take: a tank's hull is one collider, so
// its 50 points go with the first blast and the second destroys it; any blast downs a helicopter.
constexpr int kBlastsPerTank = 2, kBlastsPerHeli = 1;
// What a fresh save holds before the first level: the first-time grenades and missile.
constexpr int kFreeBlasts = 3;
constexpr long kFreshCoins = 500, kFreshGold = 2;
// The shop's cheapest blasts: three grenades for 2000 coins and 3 gold, or one for 800 and 1.
struct Pack {
  int units;
  long coins, gold;
};
constexpr Pack kTriple{3, 2000, 3}, kSingle{1, 800, 1};

// Blasts the balances buy (a lower bound: triples first, then singles).
long Affordable(long coins, long gold) {
  const long triples = std::min(coins / kTriple.coins, gold / kTriple.gold);
  coins -= triples * kTriple.coins;
  gold -= triples * kTriple.gold;
  return triples * kTriple.units + std::min(coins / kSingle.coins, gold / kSingle.gold) * kSingle.units;
}

TEST(EnemyLevelsTest, EveryKillTargetIsReachableWithTheBlastsAPlayerCanHaveByThen) {
  const scenes::LevelLayouts layouts = Shipped();
  ASSERT_TRUE(layouts.errors.empty()) << layouts.errors.front();
  long coins = kFreshCoins, gold = kFreshGold, spent = 0;
  for (int n = 0; n < kLevelCount; ++n) {
    const LevelLayout& l = layouts.levels[static_cast<std::size_t>(n)];
    const level::PlayRow& row = level::PlayTable()[static_cast<std::size_t>(n)];
    const int soldiers = CountOf(l, "soldier"), tanks = CountOf(l, "tank"), helis = CountOf(l, "heli");
    EXPECT_GE(soldiers + tanks + helis, row.killTarget) << "level " << n;
    // Kills the soldiers leave short come from vehicles, helicopters first (one blast each).
    int short_ = std::max(0, row.killTarget - soldiers);
    const int fromHelis = std::min(short_, helis);
    short_ -= fromHelis;
    spent += fromHelis * kBlastsPerHeli + std::min(short_, tanks) * kBlastsPerTank;
    // Everything earlier levels paid is there to buy blasts with, less what they took.
    EXPECT_LE(spent, kFreeBlasts + Affordable(coins, gold)) << "level " << n;
    EXPECT_FALSE(l.firstGroup.enemies.empty()) << "level " << n << " starts with enemies in sight";
    coins += row.coins;
    gold += row.gold;
  }
}

TEST(EnemyLevelsTest, VehiclesArriveMissionByMissionAndEveryKindIsPlayed) {
  const scenes::LevelLayouts layouts = Shipped();
  // The first mission each kind may appear in (missions count from 1).
  const std::map<std::string, int> from = {{"tank", 2}, {"heli", 3}, {"jet", 4}, {"turret", 4}, {"submarine", 1}};
  std::map<std::string, std::vector<int>> perMission;
  for (const auto& [kind, first] : from) perMission[kind].assign(kLevelCount / level::kLevelsPerMission, 0);
  for (int n = 0; n < kLevelCount; ++n) {
    const int mission = n / level::kLevelsPerMission + 1;
    for (const auto& [kind, first] : from) {
      const int count = CountOf(layouts.levels[static_cast<std::size_t>(n)], kind);
      if (mission < first) {
        EXPECT_EQ(count, 0) << kind << " in level " << n;
      }
      perMission[kind][static_cast<std::size_t>(mission - 1)] += count;
    }
  }
  for (const auto& [kind, counts] : perMission) {
    SCOPED_TRACE(kind);
    EXPECT_GT(std::accumulate(counts.begin(), counts.end(), 0), 0) << "every kind is played somewhere";
    if (kind == "submarine") continue; // one harbour, in the last zone
    for (std::size_t m = 1; m < counts.size(); ++m) EXPECT_GE(counts[m], counts[m - 1]) << "mission " << m + 1;
    EXPECT_GT(counts.back(), counts[static_cast<std::size_t>(from.at(kind) - 1)]) << "later missions bring more";
  }
}

TEST(EnemyLevelsTest, TanksStopAndHelicoptersHoverAheadOfThePlayerWithinTheZoneAndJetsComeFromFarAhead) {
  const scenes::LevelLayouts layouts = Shipped();
  const float half = scenes::kZoneSize / 2;
  for (int n = 0; n < kLevelCount; ++n) {
    const LevelLayout& l = layouts.levels[static_cast<std::size_t>(n)];
    for (const EnemyGroup* g : GroupsOf(l))
      for (const auto& e : g->enemies) {
        SCOPED_TRACE("level " + std::to_string(n) + " " + e.kind);
        if (e.kind == "tank" || e.kind == "heli") {
          ASSERT_TRUE(e.hasCombat);
          EXPECT_LE(std::fabs(e.combat.x), half);
          EXPECT_LE(std::fabs(e.combat.z), half);
          const float ahead = e.combat.z - l.start.z;
          EXPECT_GE(ahead, 25.0f) << "out of the player's face";
          EXPECT_LE(ahead, 70.0f) << "within a shell's and a missile's flight";
          EXPECT_GT(glm::distance(e.at, e.combat), 2.0f) << "it has somewhere to go";
          if (e.kind == "heli") {
            EXPECT_GT(e.combat.y, 8.0f) << "over the trees";
          } else {
            EXPECT_EQ(e.combat.y, 0.0f);
          }
        } else if (e.kind == "jet") {
          EXPECT_GT(e.at.z - l.start.z, 100.0f) << "far enough to be heard coming";
          EXPECT_GT(e.at.y, 10.0f);
        }
      }
  }
}

TEST(EnemyLevelsTest, SoldiersStandAheadOfThePlayerInsideTheZoneAndCanFireFromTheirPositions) {
  const scenes::LevelLayouts layouts = Shipped();
  const float half = scenes::kZoneSize / 2;
  for (int n = 0; n < kLevelCount; ++n) {
    const LevelLayout& l = layouts.levels[static_cast<std::size_t>(n)];
    for (const EnemyGroup* g : GroupsOf(l)) {
      for (const auto& e : g->enemies) {
        if (e.kind != "soldier") continue; // vehicles have their own rules above
        SCOPED_TRACE("level " + std::to_string(n) + " soldier at " + std::to_string(e.at.x) + "," +
                     std::to_string(e.at.z));
        EXPECT_LE(std::fabs(e.at.x), half);
        EXPECT_LE(std::fabs(e.at.z), half);
        const float ahead = e.at.z - l.start.z; // the player starts facing +z
        EXPECT_GE(ahead, 25.0f);
        EXPECT_LE(ahead, 110.0f);
        if (e.destination >= 1 && e.destination <= 3) {
          ASSERT_TRUE(e.hasCombat) << "a soldier sent to a position needs one";
          EXPECT_LE(std::fabs(e.combat.x), half);
          EXPECT_LE(std::fabs(e.combat.z), half);
          // Within one unit a soldier never sees itself walking there and never opens fire.
          EXPECT_GT(glm::distance(e.at, e.combat), 2.0f);
        }
      }
      for (const glm::vec3& d : g->drums) {
        EXPECT_LE(std::fabs(d.x), half);
        EXPECT_LE(std::fabs(d.z), half);
      }
    }
  }
}

TEST(EnemyLevelsTest, EachLevelPlaysDifferentlyWithDrumsAmongTheSoldiers) {
  const scenes::LevelLayouts layouts = Shipped();
  std::set<std::string> plans;
  std::set<int> destinations;
  int patrols = 0;
  for (int n = 0; n < kLevelCount; ++n) {
    const LevelLayout& l = layouts.levels[static_cast<std::size_t>(n)];
    std::string plan;
    for (const auto& e : l.firstGroup.enemies) {
      if (e.kind != "soldier") continue;
      plan += std::to_string(e.type) + std::to_string(e.destination) + (e.patrol ? "p" : "-");
      patrols += e.patrol ? 1 : 0;
    }
    // Reserves that stand by come in later groups only: the destinations are counted over all.
    for (const EnemyGroup* g : GroupsOf(l))
      for (const auto& e : g->enemies)
        if (e.kind == "soldier") destinations.insert(e.destination);
    EXPECT_TRUE(plans.insert(plan).second) << "level " << n << " repeats another level's opening";
    // Every level has a drum a soldier stands near enough to die by.
    bool drumUseful = false;
    for (const EnemyGroup* g : GroupsOf(l))
      for (const glm::vec3& d : g->drums)
        for (const auto& e : g->enemies) drumUseful = drumUseful || glm::distance(d, e.at) < 8.0f;
    EXPECT_TRUE(drumUseful) << "level " << n;
  }
  EXPECT_EQ(destinations.size(), 5u) << "every destination is used";
  EXPECT_GT(patrols, kLevelCount / 2);
}

class EnemyLevelsGameTest : public sptest::GameFixture {};

TEST_F(EnemyLevelsGameTest, LaterMissionsBringStrongerSoldiers) {
  PlayLevel(0);
  // The soldiers' own damage per type, from the game's template.
  std::map<int, float> damage;
  sp::Scene& scene = engine().scene();
  sp::GameObject& holder = scene.CreateObject("Probe_Soldiers");
  std::vector<enemies::Enemy_Controller*> probes;
  for (int type = 0; type < enemies::Enemy_Controller::kTypeCount; ++type) {
    scenes::EnemyPlacement p;
    p.type = type;
    probes.push_back(
        scenes::EnemyFactory::PlaceSoldier(scene, holder, p, {0, -50, 0}).GetComponent<enemies::Enemy_Controller>());
  }
  ASSERT_EQ(Ask("frames 1"), "ok");
  for (auto* s : probes) damage[s->EnemyType] = s->BulletDamage;
  const scenes::LevelLayouts layouts = Shipped();
  double lastDamage = 0, lastRifles = 0;
  for (int mission = 0; mission < kLevelCount / level::kLevelsPerMission; ++mission) {
    double sum = 0;
    int soldiers = 0, rifles = 0;
    for (int n = mission * level::kLevelsPerMission; n < (mission + 1) * level::kLevelsPerMission; ++n)
      for (const EnemyGroup* g : GroupsOf(layouts.levels[static_cast<std::size_t>(n)]))
        for (const auto& e : g->enemies) {
          if (e.kind != "soldier") continue;
          sum += damage[e.type];
          rifles += e.type >= 2 ? 1 : 0;
          ++soldiers;
        }
    const double meanDamage = sum / soldiers, rifleShare = static_cast<double>(rifles) / soldiers;
    EXPECT_GT(meanDamage, lastDamage) << "mission " << mission + 1;
    EXPECT_GT(rifleShare, lastRifles) << "mission " << mission + 1;
    lastDamage = meanDamage;
    lastRifles = rifleShare;
  }
}

// The answer's list of object paths.
std::vector<std::string> Paths(const std::string& answer) {
  if (answer.rfind("ok ", 0) != 0) return {};
  return nlohmann::json::parse(answer.substr(3)).get<std::vector<std::string>>();
}

TEST_F(EnemyLevelsGameTest, EveryLevelIsWonByKillingItsSoldiersAndVehicles) {
  const scenes::LevelLayouts layouts = Shipped();
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  for (int n = 0; n < kLevelCount; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const LevelLayout& l = layouts.levels[static_cast<std::size_t>(n)];
    const long coinsBefore = std::strtol(Ask("pref.get TotalCoins").c_str() + 10, nullptr, 10);
    PlayLevel(n);
    ASSERT_EQ(Ask("frames 2"), "ok");
    ASSERT_EQ(static_cast<int>(Paths(Ask("objects Enemy_Controller")).size()),
              std::count_if(l.firstGroup.enemies.begin(), l.firstGroup.enemies.end(),
                            [](const auto& e) { return e.kind == "soldier"; }));
    // Walk the player through each trigger: its area wakes.
    const glm::vec3 origin = scenes::ZoneOrigin(n / level::kLevelsPerMission);
    for (const auto& t : l.triggers) {
      const glm::vec3 at = origin + t.center;
      ASSERT_EQ(Ask("move /Player " + std::to_string(at.x) + " 0 " + std::to_string(at.z)), "ok");
      ASSERT_EQ(Ask("frames 3"), "ok");
    }
    const long target = level::PlayTable()[static_cast<std::size_t>(n)].killTarget;
    for (int round = 0; round < 12 && GetInt("Game_Manager.EnemyKilled") < target; ++round) {
      const auto soldiers = Paths(Ask("objects Enemy_Controller"));
      for (const std::string& path : soldiers) {
        if (Ask("get " + path + ":Enemy_Controller.DieCheck") == "ok true") continue;
        // Body hits until the soldier falls, as the player's gun would deliver them.
        for (int hit = 0; hit < 12 && Ask("get " + path + ":Enemy_Controller.DieCheck") != "ok true"; ++hit)
          ASSERT_EQ(Ask("call " + path + ":Enemy_Controller.Damage 10.0"), "ok");
        EXPECT_EQ(Ask("get " + path + ":Enemy_Controller.DieCheck"), "ok true") << path;
      }
      // Vehicles go as blasts deliver it: two to a tank, one to a helicopter.
      // Tank names hold a blank, so their paths go as JSON strings.
      auto quoted = [](const std::string& ref) { return nlohmann::json(ref).dump(); };
      for (const std::string& path : Paths(Ask("objects TankController"))) {
        const std::string flag = quoted(path + ":TankController.DieCheck");
        if (Ask("get " + flag) == "ok true") continue;
        ASSERT_EQ(Ask("call " + quoted(path + ":TankController.Dg") + " 50"), "ok");
        ASSERT_EQ(Ask("call " + quoted(path + ":TankController.Dg") + " 50"), "ok");
        EXPECT_EQ(Ask("get " + flag), "ok true") << path;
      }
      for (const std::string& path : Paths(Ask("objects Heli"))) {
        if (Ask("get " + quoted(path + ":Heli.enabled")) == "ok false") continue;
        ASSERT_EQ(Ask("call " + quoted(path + ":Heli.Dg") + " 50"), "ok");
        EXPECT_EQ(Ask("get " + quoted(path + ":Heli.enabled")), "ok false") << path;
      }
      ASSERT_EQ(Ask("frames 2"), "ok");
      // The field is clear: the player controller asks for the next wave.
      if (GetInt("Game_Manager.EnemyKilled") < target) {
        ASSERT_EQ(Ask("call Game_Manager.Call_Next_Wave"), "ok");
      }
      ASSERT_EQ(Ask("frames 2"), "ok");
    }
    EXPECT_GE(GetInt("Game_Manager.EnemyKilled"), target);
    ASSERT_EQ(Ask("advance 2.2"), "ok");
    const long coinsAfter = std::strtol(Ask("pref.get TotalCoins").c_str() + 10, nullptr, 10);
    EXPECT_GT(coinsAfter, coinsBefore) << "the win pays";
    ASSERT_EQ(Ask("timescale 1"), "ok 1");
  }
}

} // namespace
