// Resupply crates in the real gameplay scene: only the level played shows its crates, and
// walking into one fills the guns' reserves (or the grenades and rockets) once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BuildPaths.hpp"
#include "scenes/LevelLayout.hpp"
#include "support/GameFixture.hpp"

namespace {

class AmmoCrateTest : public sptest::GameFixture {
protected:
  // The units of reserve bank I.
  long Reserve(int bank) {
    const std::string got = Ask("player.reserve " + std::to_string(bank));
    EXPECT_EQ(got.rfind("ok ", 0), 0u) << got;
    return got.size() > 3 ? std::stol(got.substr(3)) : -1;
  }
  // The units of weapon bank I (the first number of "ok [units, capacity]").
  long Units(int bank) {
    const std::string got = Ask("player.bank " + std::to_string(bank));
    EXPECT_EQ(got.rfind("ok [", 0), 0u) << got;
    return got.size() > 4 ? std::stol(got.substr(4)) : -1;
  }
  // The crate objects of the level played.
  std::vector<std::string> Crates() {
    const std::string list = Ask("objects AmmoCrate");
    std::vector<std::string> out;
    for (std::size_t k = list.find('"'); k != std::string::npos; k = list.find('"', list.find('"', k + 1) + 1))
      out.push_back(list.substr(k + 1, list.find('"', k + 1) - k - 1));
    return out;
  }
  // Puts the player on the crate at `path`.
  void WalkInto(const std::string& path) {
    const std::string at = Ask("pos " + path);
    ASSERT_EQ(at.rfind("ok [", 0), 0u) << at;
    std::string xyz = at.substr(4, at.size() - 5);
    for (char& c : xyz)
      if (c == ',') c = ' ';
    ASSERT_EQ(Ask("move /Player " + xyz), "ok");
    ASSERT_EQ(Ask("frames 5"), "ok");
  }
};

TEST_F(AmmoCrateTest, WalkingIntoACrateFillsTheReservesOnceAndTheCrateIsGone) {
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(3);
  ASSERT_EQ(Ask("advance 1"), "ok");
  const std::size_t placed =
      scenes::LoadLevelLayouts(std::string(app::ContentDir()) + "/levels.json").levels[3].crates.size();
  ASSERT_GE(placed, 1u);
  const std::vector<std::string> crates = Crates();
  EXPECT_EQ(crates.size(), placed) << "level 3's crates, none of the other levels'";
  const long rifle = Reserve(1);
  const long pistol = Reserve(0);
  WalkInto(crates.front());
  EXPECT_EQ(Reserve(1), rifle + 120);
  EXPECT_EQ(Reserve(0), pistol + 60);
  EXPECT_EQ(Crates().size(), placed - 1) << "the crate walked into is gone";
  ASSERT_EQ(Ask("move /Player 0 0 0"), "ok");
  ASSERT_EQ(Ask("frames 5"), "ok");
  const std::string at = Ask("pos " + crates.front());
  std::string xyz = at.substr(4, at.size() - 5);
  for (char& c : xyz)
    if (c == ',') c = ' ';
  ASSERT_EQ(Ask("move /Player " + xyz), "ok");
  ASSERT_EQ(Ask("frames 5"), "ok");
  EXPECT_EQ(Reserve(1), rifle + 120) << "a crate gives once";
}

// A level with a tank carries a crate of rockets and grenades by its start: they go into the
// launcher's and the grenades' banks for this level, and the saved stock stays what the shop sold.
TEST_F(AmmoCrateTest, AnExplosivesCrateArmsTheLauncherAndTheGrenadesForTheLevel) {
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(8);
  ASSERT_EQ(Ask("advance 1"), "ok");
  std::string explosives;
  for (const std::string& c : Crates())
    if (Ask("get " + c + ":AmmoCrate.Missiles") != "ok 0") explosives = c;
  ASSERT_FALSE(explosives.empty()) << "level 8 has a tank and a crate of rockets for it";
  const long missiles = std::stol(Ask("get " + explosives + ":AmmoCrate.Missiles").substr(3));
  const long grenades = std::stol(Ask("get " + explosives + ":AmmoCrate.Grenades").substr(3));
  ASSERT_GT(missiles, 0);
  const long launcher = Units(4), thrown = Units(3);
  const std::string stock = Ask("pref.get Missiles");
  WalkInto(explosives);
  EXPECT_EQ(Units(4), launcher + missiles);
  EXPECT_EQ(Units(3), thrown + grenades);
  EXPECT_EQ(Ask("pref.get Missiles"), stock) << "found rockets are not saved stock";
}

} // namespace
