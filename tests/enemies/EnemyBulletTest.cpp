// Soldier bullets: straight flight, damage to the player only, removal at the first contact
// with anything, and removal on their own once they have flown past any zone; the short-lived
// effects that remove themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Bullet.hpp"
#include "enemies/DestroyME_Bullet.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/SoldierFixture.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/SoldierTemplate.hpp"

namespace {

using enemiestest::HitProbe;

class EnemyBulletTest : public enemiestest::SoldierFixture {
protected:
  // A bullet from the game's template at `from`, facing `to`.
  sp::Handle<sp::GameObject> Fire(glm::vec3 from, glm::vec3 to, float damage, bool tagged = true) {
    // The template is built on the first shot and reused for the later ones in the same test.
    // Being a handle, it turns null if the object goes away, and the template is then built again.
    if (!template_) template_ = &scenes::SoldierTemplate::BuildBullet(scene());
    // The bullet starts unrotated (the quaternion's first number is w) and is turned by LookAt
    // below. Damage, tag and direction are all set before the next frame runs.
    sp::GameObject& b = scene().Instantiate(*template_, from, glm::quat(1, 0, 0, 0));
    b.GetComponent<enemies::Bullet>()->BulletDamage = damage;
    b.SetTag(tagged ? "EnemyBullet" : "Untagged");
    b.transform().LookAt(to);
    return &b;
  }
  sp::Handle<sp::GameObject> template_;
};

TEST_F(EnemyBulletTest, OnlyTheObjectNamedPlayerIsHurtAndEveryContactRemovesTheBullet) {
  LoadArena();
  const glm::vec3 chest = enemiestest::kPlayerAt + glm::vec3(0, 1.3f, 0);
  {
    SCOPED_TRACE("the player");
    sp::Handle<sp::GameObject> b = Fire(chest + glm::vec3(0, 0, 15), chest, 0.125f);
    // The handle turns null when the object is destroyed, so this waits for the bullet's removal
    // and fails if that takes more than 2 seconds.
    ASSERT_TRUE(RunUntil([&] { return !b; }, 2.0));
    ASSERT_EQ(playerProbe_->damage.size(), 1u);
    EXPECT_FLOAT_EQ(playerProbe_->damage[0], 0.125f);
  }
  {
    SCOPED_TRACE("an untagged bullet");
    // The probe keeps its records across the blocks, so the hit from the previous one has to be
    // dropped before checking for none.
    playerProbe_->damage.clear();
    sp::Handle<sp::GameObject> b = Fire(chest + glm::vec3(0, 0, 15), chest, 0.5f, false);
    ASSERT_TRUE(RunUntil([&] { return !b; }, 2.0));
    EXPECT_TRUE(playerProbe_->damage.empty());
  }
  {
    SCOPED_TRACE("a wall in the way");
    playerProbe_->damage.clear();
    sp::GameObject& wall = scene().CreateObject("Wall");
    wall.transform().SetPosition(enemiestest::kPlayerAt + glm::vec3(0, 0, 6));
    // The wall reaches from 0 to 2 in height, which covers the bullet's path at 1.3, and stands 6
    // units out, between the player and the muzzle at 15.
    wall.AddComponent<sp::BoxCollider>().SetCenterAndSize({0, 1, 0}, {4, 2, 0.4f});
    auto& wallProbe = wall.AddComponent<HitProbe>();
    sp::Handle<sp::GameObject> b = Fire(chest + glm::vec3(0, 0, 15), chest, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !b; }, 2.0));
    EXPECT_TRUE(playerProbe_->damage.empty());
    EXPECT_TRUE(wallProbe.damage.empty());
    // The wall has to be gone before the next block. A bullet that wrongly passed the soldier at 8
    // units would otherwise stop at the wall at 6, and the player would stay unhurt for the wrong
    // reason.
    scene().Destroy(wall);
    Frames(1);
  }
  {
    SCOPED_TRACE("another soldier");
    enemies::Enemy_Controller& other = Soldier(2, 0, enemiestest::kPlayerAt + glm::vec3(0, 0, 8));
    Frames(1);
    // Read after a frame has run, so that any change the soldier makes to its own Life while
    // starting is not taken for a hit.
    const int life = other.Life;
    sp::Handle<sp::GameObject> b = Fire(chest + glm::vec3(0, 0, 15), chest, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !b; }, 2.0));
    EXPECT_EQ(other.Life, life);
    EXPECT_TRUE(playerProbe_->damage.empty());
  }
}

TEST_F(EnemyBulletTest, ABulletThatTouchesNothingFliesStraightAndGoesOnceItHasCrossedAnyZone) {
  LoadArena();
  // Its reach covers the diagonal of the largest zone.
  EXPECT_GE(enemies::Bullet::kLifetime * enemies::Bullet::kSpeed, scenes::kZoneSize * std::sqrt(2.0f));
  const glm::vec3 from{0, 5, 0};
  sp::Handle<sp::GameObject> b = Fire(from, from + glm::vec3(0, 0, 1), 0.1f);
  Frames(1);
  // One frame of a sixtieth of a second has already run since the shot, so it is taken off to get
  // the time of launch.
  const double fired = Now() - 1.0 / 60.0;
  RunUntil([] { return false; }, 1.0 - (Now() - fired));
  ASSERT_TRUE(b);
  // After one second the distance flown should equal the speed itself; the tolerance takes up the
  // rounding of the wait to whole frames.
  EXPECT_NEAR(glm::distance(b->transform().position(), from), enemies::Bullet::kSpeed * 1.0f, 0.4f);
  // The shot goes along z, so any sideways drift or drop would show up in x or y.
  EXPECT_LT(std::fabs(b->transform().position().x) + std::fabs(b->transform().position().y - from.y), 1e-3f);
  // The two checks lie 0.1 s before and after kLifetime, and follow the constant if it is changed.
  RunUntil([] { return false; }, enemies::Bullet::kLifetime - 0.1 - (Now() - fired));
  EXPECT_TRUE(b) << "still flying just before its lifetime";
  RunUntil([] { return false; }, enemies::Bullet::kLifetime + 0.1 - (Now() - fired));
  EXPECT_FALSE(b) << "removed, so missed shots do not pile up";
}

TEST_F(EnemyBulletTest, ShortLivedEffectsRemoveThemselvesAfterAFifthOfASecond) {
  LoadArena();
  sp::GameObject& spark = scene().CreateObject("Spark");
  spark.AddComponent<enemies::DestroyME_Bullet>();
  sp::Handle<sp::GameObject> h(&spark);
  Frames(1);
  const double started = Now() - 1.0 / 60.0;
  // The checks at 0.17 s and 0.24 s enclose the expected 0.2 s, leaving at least two frames on
  // either side for rounding.
  RunUntil([] { return false; }, 0.17 - (Now() - started));
  EXPECT_TRUE(h);
  RunUntil([] { return false; }, 0.24 - (Now() - started));
  EXPECT_FALSE(h);
}

} // namespace
