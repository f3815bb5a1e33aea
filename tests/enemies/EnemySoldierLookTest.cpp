// What the soldier's animator plays and how its body looks: the start clip applies the
// level's skins, the weapon picks the pistol or rifle clips, and the body follows the state
// (legs swinging on the walk, crouched in cover, aiming while firing).

#include <gtest/gtest.h>

#include "anim/Animator.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/SoldierFixture.hpp"
#include "enemies/SoldierPose.hpp"
#include "level/GameManager.hpp"
#include "render/MeshRenderer.hpp"
#include "render/TextureFactory.hpp"

namespace {

using enemies::Enemy_Controller;

// Checks the visible result of a soldier's state: the textures on its living and dead models, the
// name of the animator's current clip and the height of its hips. The soldiers are spawned,
// alerted and left to run their normal course, and each look is read once the matching flag has
// been set and a frame or more has passed. The skins come from a GameManager, which has to be in
// the scene before the soldiers start.
class EnemySoldierLookTest : public enemiestest::SoldierFixture {
protected:
  // The pelvis height in local space shows the crouch without depending on where the soldier
  // stands.
  float HipHeight(Enemy_Controller& s) {
    return s.gameObject().GetComponent<enemies::SoldierPose>()->Pelvis->transform().localPosition().y;
  }
};

TEST_F(EnemySoldierLookTest, TheStartClipDressesTheSoldierInTheLevelsSkins) {
  std::vector<sp::ImagePtr> heads, bodies;
  // The catalogue is filled while the arena loads, before any soldier exists, because the start
  // clip reads it. Copies are kept outside for the comparisons below.
  LoadArena([&](sp::Scene& scene) {
    auto& catalogue = scene.CreateObject("GameManager").AddComponent<level::GameManager>();
    // Three heads are offered though only the first two may be used, so a choice over the whole
    // list can show up as a failure.
    for (std::uint32_t i = 0; i < 3; ++i) catalogue.Head.push_back(sp::TextureFactory::Skin(i + 10));
    // Uniforms are indexed by type, so there must be at least kTypeCount of them.
    for (std::uint32_t i = 0; i < 5; ++i)
      catalogue.Body.push_back(sp::TextureFactory::Camouflage(sp::CamoPalette::Snow, i));
    heads = catalogue.Head;
    bodies = catalogue.Body;
  });
  for (int type = 0; type < Enemy_Controller::kTypeCount; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    Enemy_Controller& s = Soldier(type, 0, {type * 2.0f, 0, 10});
    Frames(2);
    for (sp::MeshRenderer* r : {s.Model.Get(), s.DeadModel.Get()}) {
      ASSERT_NE(r, nullptr);
      // Slot 0 of the model's materials is the head and slot 2 the uniform.
      const sp::ImagePtr head = r->materials[0].mainTexture;
      EXPECT_TRUE(head == heads[0] || head == heads[1]) << "one of the first two heads";
      EXPECT_EQ(r->materials[2].mainTexture, bodies[static_cast<std::size_t>(type)]) << "the uniform of its type";
    }
    EXPECT_EQ(s.Model->materials[0].mainTexture, s.DeadModel->materials[0].mainTexture)
        << "the same face dead or alive";
    // The legs wear the new uniform too.
    for (const auto& limb : s.gameObject().GetComponent<enemies::SoldierPose>()->Limbs)
      EXPECT_EQ(limb->materials[0].mainTexture, bodies[static_cast<std::size_t>(type)]);
    // The difficulty bonus is not applied by anything the soldier plays.
    EXPECT_EQ(s.Life, type < 2 ? 40 : 60);
  }
}

TEST_F(EnemySoldierLookTest, PistolAndRifleSoldiersPlayTheirOwnClipsForEachState) {
  LoadArena();
  Enemy_Controller& pistol = Soldier(1, 1, {-4, 0, 12}, {-4, 0, 4});
  Enemy_Controller& rifle = Soldier(3, 2, {4, 0, 12}, {4, 0, 4});
  Frames(1);
  // The start clip is short: idle follows it.
  ASSERT_TRUE(RunUntil(
      [&] { return rifle.Enemy_Anim->currentState() != "Start" && pistol.Enemy_Anim->currentState() != "Start"; },
      0.5));
  for (Enemy_Controller* s : {&pistol, &rifle}) {
    const std::string kind = s == &pistol ? "_Pistol" : "_Rifle";
    // rfind with position 0 matches only at the start of the name, so any idle clip passes as long
    // as it also contains the right weapon kind.
    EXPECT_EQ(s->Enemy_Anim->currentState().rfind("Idle", 0), 0u) << s->Enemy_Anim->currentState();
    EXPECT_NE(s->Enemy_Anim->currentState().find(kind), std::string::npos);
    s->Alert = true;
  }
  ASSERT_TRUE(RunUntil([&] { return pistol.Enemy_Anim->GetBool("Walk"); }, 1.0));
  // The flag is set by the soldier and the clip follows through the animator, so one more frame
  // runs before the state is read.
  Frames(1);
  EXPECT_EQ(pistol.Enemy_Anim->currentState(), "Walk_Pistol");
  // Both have the same eight units to walk, so they arrive and end their first fire close
  // together; the cover and step checks below depend on that.
  ASSERT_TRUE(RunUntil([&] { return pistol.Movement_Check && rifle.Movement_Check; }, 8.0));
  Frames(1);
  EXPECT_EQ(pistol.Enemy_Anim->currentState(), "Attack_Pistol");
  EXPECT_EQ(rifle.Enemy_Anim->currentState(), "Attack_Rifle");
  ASSERT_TRUE(RunUntil([&] { return rifle.Right; }, 4.0));
  Frames(1);
  EXPECT_EQ(rifle.Enemy_Anim->currentState(), "StepRight_Rifle");
  EXPECT_EQ(pistol.Enemy_Anim->currentState(), "TakeCover_Pistol");
  // The step takes two seconds and cover then lasts four, so 2.5 s lands half a second into cover.
  RunUntil([] { return false; }, 2.5);
  EXPECT_EQ(rifle.Enemy_Anim->currentState(), "StayInCover_Rifle");
}

TEST_F(EnemySoldierLookTest, TheBodyCrouchesInCoverAndStandsToFire) {
  LoadArena();
  Enemy_Controller& s = Soldier(2, 1, {0, 0, 8}, {0, 0, 3});
  Frames(2);
  // Measured before the alert, as the reference for standing up again at the end.
  const float standing = HipHeight(s);
  EXPECT_NEAR(standing, enemies::SoldierPose::kHipHeight, 1e-4f);
  s.Alert = true;
  ASSERT_TRUE(RunUntil([&] { return s.Movement_Check; }, 6.0));
  ASSERT_TRUE(RunUntil([&] { return s.Enemy_Anim->GetBool("TakeCover"); }, 4.0));
  // Leaves the pose a second to settle, still well inside the four seconds of cover.
  RunUntil([] { return false; }, 1.0);
  EXPECT_NEAR(HipHeight(s), enemies::SoldierPose::kCrouchHipHeight, 0.02f) << "crouched behind cover";
  // Firing resumes five seconds after cover began, about four from here, so the limit of six
  // leaves room.
  ASSERT_TRUE(RunUntil([&] { return s.Enemy_Anim->GetBool("Attack"); }, 6.0));
  Frames(2);
  EXPECT_NEAR(HipHeight(s), standing, 1e-3f) << "up again to fire";
}

} // namespace
