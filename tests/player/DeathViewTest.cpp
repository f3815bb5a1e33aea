// Dying in a real level: the view sinks and rolls over under a red shade before the
// game-over screen comes up.

#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "player/DeathView.hpp"
#include "support/GameFixture.hpp"

namespace {

// One death is followed through simulated time. The local heights of the eye and of the first gun
// are recorded while the player is alive, 1000 damage kills it, and the same heights, the shade
// and the game-over screen are read at set moments afterwards. The sizes of the advance steps are
// therefore part of the test.
class DeathViewTest : public sptest::GameFixture {};

TEST_F(DeathViewTest, TheViewFallsBeforeTheGameOverScreen) {
  PlayLevel(5);
  ASSERT_EQ(Ask("call UI_Manager.Hide_Tutorial"), "ok");
  ASSERT_EQ(Ask("advance 0.2"), "ok");
  sp::GameObject* player = engine().scene().Find("Player");
  ASSERT_NE(player, nullptr);
  auto* view = player->GetComponent<player::DeathView>();
  ASSERT_NE(view, nullptr);
  sp::Transform* eye = view->Eye.Get();
  ASSERT_NE(eye, nullptr);
  const float standing = eye->localPosition().y;
  ASSERT_EQ(view->Guns.size(), 5u) << "every gun the player can hold";
  sp::Transform* pistol = view->Guns[0].Get();
  ASSERT_NE(pistol, nullptr);
  const float held = pistol->localPosition().y;

  ASSERT_EQ(Ask("advance 0.5"), "ok");
  EXPECT_EQ(view->Progress(), 0.0f) << "alive: the view stays put";
  EXPECT_EQ(Ask("active /PlayerHUD/DeathShade"), "ok false");

  ASSERT_EQ(Ask("call /Player:SoldierHealth.Damage 1000"), "ok");
  // Half a second has to land inside the fall, as progress must read strictly between 0 and 1.
  ASSERT_EQ(Ask("advance 0.5"), "ok");
  const float halfway = view->Progress();
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  EXPECT_EQ(Ask("active /PlayerHUD/DeathShade"), "ok true");
  EXPECT_EQ(Ask("active /GameUI/GameOver_GUI"), "ok false") << "the fall comes first";
  // Now 1.5 seconds after the damage, progress must have stopped at exactly 1.
  ASSERT_EQ(Ask("advance 1"), "ok");
  EXPECT_EQ(view->Progress(), 1.0f);
  EXPECT_NEAR(eye->localPosition().y, standing - player::DeathView::kDrop, 0.05f);
  EXPECT_NEAR(pistol->localPosition().y, held - player::DeathView::kGunDrop, 1e-3f) << "the gun dropped out of view";
  ASSERT_EQ(Ask("advance 4"), "ok");
  EXPECT_EQ(Ask("active /GameUI/GameOver_GUI"), "ok true");
}

} // namespace
