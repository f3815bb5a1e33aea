// The guns in the player's hands: each one modelled, kicking back at a shot and settling.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "fps/Activities.hpp"
#include "fps/CharacterMotor.hpp"
#include "fps/FirstPersonLook.hpp"
#include "fps/Weapon.hpp"
#include "fps/WeaponHolder.hpp"
#include "player/WeaponKick.hpp"
#include "render/MeshRenderer.hpp"
#include "scenes/EnemyFactory.hpp"
#include "support/GameFixture.hpp"

namespace {

// Each test starts in level 0 and reads the gun models under the player's camera. One walks over
// all five guns and checks how they are built; the others disturb the view or the pistol by a
// shot, walking, a reload, a hit or a blast, and compare the result with a pose or shake recorded
// at rest. That resting value has to be taken first, because the later checks are differences from
// it.
class GunInHandTest : public sptest::GameFixture {
protected:
  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_EQ(Ask("pref.set int GamePlayedForFirstTime 1"), "ok");
    PlayLevel(0);
    ASSERT_EQ(Ask("advance 0.2"), "ok");
  }
  // Looks the player up again on each call, so it needs a loaded level with an object of that
  // name.
  sp::GameObject& Player() { return *engine().scene().Find("Player"); }
};

TEST_F(GunInHandTest, EveryWeaponIsAModelOfManyPartsWithItsMuzzleAhead) {
  // These are the names of the objects under the camera, without the leading digit that
  // SelectWeaponByName takes.
  for (const char* gun : {"Pistol", "AssaultRifle", "Shotgun", "Grenades", "RocketLauncher"}) {
    SCOPED_TRACE(gun);
    sp::Transform* weapon = Player().transform().Find(std::string("Main Camera/") + gun);
    ASSERT_NE(weapon, nullptr);
    sp::Transform* model = weapon->Find("Model");
    ASSERT_NE(model, nullptr);
    auto* renderer = model->gameObject().GetComponent<sp::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Steel, furniture and fittings, each with its texture.
    ASSERT_EQ(renderer->materials.size(), 3u);
    for (const sp::Material& m : renderer->materials) EXPECT_NE(m.mainTexture, nullptr);
    ASSERT_NE(weapon->Find("Muzzle/MuzzleFlash"), nullptr);
    EXPECT_GT(weapon->Find("Muzzle")->localPosition().z, 0.04f) << "the muzzle is ahead of the grip";
    auto* kick = weapon->gameObject().GetComponent<player::WeaponKick>();
    ASSERT_NE(kick, nullptr);
    // The kick moves only Model. Muzzle hangs beside it under the weapon, not below it, so the
    // point that shots leave from does not move with the recoil.
    EXPECT_EQ(kick->Model.Get(), model);
  }
}

TEST_F(GunInHandTest, AShotKicksTheModelBackAndUpAndItSettlesWhileTheMuzzleStays) {
  auto* holder = Player().GetComponent<sp::fps::WeaponHolder>();
  holder->SelectWeaponByName("1Pistol");
  ASSERT_EQ(Ask("frames 2"), "ok");
  sp::Transform* gun = Player().transform().Find("Main Camera/Pistol");
  ASSERT_NE(gun, nullptr);
  sp::Transform* model = gun->Find("Model");
  const glm::vec3 rest = model->localPosition();
  const glm::vec3 muzzle = gun->Find("Muzzle")->localPosition();
  auto* weapon = gun->gameObject().GetComponent<sp::fps::Weapon>();
  weapon->Shoot(Player());
  ASSERT_EQ(Ask("frames 1"), "ok");
  const glm::vec3 kicked = model->localPosition();
  EXPECT_LT(kicked.z, rest.z - 0.02f) << "back towards the eye";
  EXPECT_GT(kicked.y, rest.y);
  // Turning the forward axis by the model's rotation gives the direction of the nose, and its y is
  // the sine of the climb: 0.05 is a little under 3 degrees.
  const glm::vec3 nose = model->localRotation() * glm::vec3(0, 0, 1);
  EXPECT_GT(nose.y, 0.05f) << "the muzzle climbs";
  EXPECT_EQ(gun->Find("Muzzle")->localPosition(), muzzle) << "aim and shots leave from the same place";
  ASSERT_EQ(Ask("advance 0.6"), "ok");
  EXPECT_LT(glm::length(model->localPosition() - rest), 1e-3f) << "settled";
  EXPECT_NEAR((model->localRotation() * glm::vec3(0, 0, 1)).y, 0.0f, 1e-3f);
  // Put away mid-kick, it comes back at rest.
  weapon->Shoot(Player());
  ASSERT_EQ(Ask("frames 1"), "ok");
  // The pistol's model is read while the rifle is selected, so it must be back at rest two frames
  // after being put away, not after the 0.6 seconds that ordinary settling gets above.
  holder->SelectWeaponByName("2AssaultRifle");
  ASSERT_EQ(Ask("frames 2"), "ok");
  EXPECT_LT(glm::length(model->localPosition() - rest), 1e-3f);
}

} // namespace

namespace {

// The gun bobs while the player walks and settles when it stops, dips through a reload, and a
// hit makes the view flinch.
TEST_F(GunInHandTest, TheGunBobsWhileWalkingDipsThroughAReloadAndAHitMakesTheViewFlinch) {
  sp::Transform* model = Player().transform().Find("Main Camera/Pistol/Model");
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(Ask("advance 0.5"), "ok");
  const glm::vec3 rest = model->localPosition();
  auto* motor = Player().GetComponent<sp::fps::CharacterMotor>();
  ASSERT_NE(motor, nullptr);
  // With the motor disabled, its own update can't overwrite the grounded flag and the velocity set
  // here.
  motor->SetEnabled(false); // the test moves it by hand
  motor->grounded = true;
  motor->velocity = Player().transform().forward() * 5.0f;
  float furthest = 0.0f;
  // A single frame could catch the bob close to rest, so the largest distance over 40 frames is
  // what counts.
  for (int k = 0; k < 40; ++k) {
    ASSERT_EQ(Ask("frames 1"), "ok");
    furthest = std::max(furthest, glm::distance(model->localPosition(), rest));
  }
  EXPECT_GT(furthest, 0.006f) << "walking bobs the gun";
  motor->velocity = glm::vec3{0.0f};
  ASSERT_EQ(Ask("advance 1"), "ok");
  EXPECT_LT(glm::distance(model->localPosition(), rest), 0.002f) << "standing still it settles";

  auto* acts = Player().GetComponent<sp::fps::Activities>();
  ASSERT_NE(acts, nullptr);
  // The activity is switched on directly and stays on until the test ends it, so the dip is still
  // held when it is read half a second later.
  acts->SetActive(sp::fps::Activity::Reload, true);
  ASSERT_EQ(Ask("advance 0.5"), "ok");
  EXPECT_LT(model->localPosition().y, rest.y - 0.05f) << "a reload dips the gun";
  acts->SetActive(sp::fps::Activity::Reload, false);

  auto* look = Player().GetComponent<sp::fps::FirstPersonLook>();
  ASSERT_NE(look, nullptr);
  ASSERT_EQ(Ask("advance 2"), "ok");
  EXPECT_EQ(look->Shake(), 0.0f);
  // The shake was exactly 0 just before, so anything above 1 comes from this hit. No frame is
  // requested before the reading: the damage call itself has to raise it.
  ASSERT_EQ(Ask("call /Player:SoldierHealth.Damage 0.5"), "ok");
  EXPECT_GT(look->Shake(), 1.0f) << "a hit makes the view flinch";
}

} // namespace

namespace {

TEST_F(GunInHandTest, ABlastNearByShakesTheViewAndAFarOneDoesNot) {
  auto* look = Player().GetComponent<sp::fps::FirstPersonLook>();
  ASSERT_NE(look, nullptr);
  sp::Scene& scene = engine().scene();
  const glm::vec3 at = Player().transform().position();
  // The far blast goes first, since shake left over from the near one would spoil the exact zero.
  // glm::quat takes w first, so (1, 0, 0, 0) means no rotation.
  scene.Instantiate(scenes::EnemyFactory::ExplosionTemplate(scene), at + glm::vec3(60, 0, 0), glm::quat(1, 0, 0, 0));
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_EQ(look->Shake(), 0.0f) << "beyond the blast's reach";
  scene.Instantiate(scenes::EnemyFactory::ExplosionTemplate(scene), at + glm::vec3(6, 0, 0), glm::quat(1, 0, 0, 0));
  ASSERT_EQ(Ask("frames 3"), "ok");
  EXPECT_GT(look->Shake(), 1.0f) << "six metres away";
}

} // namespace
