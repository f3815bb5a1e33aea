// Resupply crates in the real gameplay scene: only the level played shows its crates, and
// walking into one fills the guns' reserves once.

#include <gtest/gtest.h>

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
};

TEST_F(AmmoCrateTest, WalkingIntoACrateFillsTheReservesOnceAndTheCrateIsGone) {
  ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
  PlayLevel(3);
  ASSERT_EQ(Ask("advance 1"), "ok");
  EXPECT_EQ(Ask("count.tag \"AmmoCrate\""), "ok 1") << "level 3's crate, none of the other levels'";
  const std::string crates = Ask("objects AmmoCrate");
  ASSERT_EQ(crates.rfind("ok [\"", 0), 0u) << crates;
  const std::string crate = crates.substr(5, crates.find('"', 5) - 5);
  const std::string at = Ask("pos " + crate);
  ASSERT_EQ(at.rfind("ok [", 0), 0u);
  const long rifle = Reserve(1);
  const long pistol = Reserve(0);
  std::string xyz = at.substr(4, at.size() - 5);
  for (char& c : xyz)
    if (c == ',') c = ' ';
  ASSERT_EQ(Ask("move /Player " + xyz), "ok");
  ASSERT_EQ(Ask("frames 5"), "ok");
  EXPECT_EQ(Reserve(1), rifle + 120);
  EXPECT_EQ(Reserve(0), pistol + 60);
  EXPECT_EQ(Ask("count.tag \"AmmoCrate\""), "ok 0");
  ASSERT_EQ(Ask("move /Player 0 0 0"), "ok");
  ASSERT_EQ(Ask("frames 5"), "ok");
  ASSERT_EQ(Ask("move /Player " + xyz), "ok");
  ASSERT_EQ(Ask("frames 5"), "ok");
  EXPECT_EQ(Reserve(1), rifle + 120) << "a crate gives once";
}

} // namespace
