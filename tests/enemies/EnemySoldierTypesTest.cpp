// What a soldier takes from its type when it starts, and what an unknown type leaves alone.

#include <gtest/gtest.h>

#include "anim/Animator.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/SoldierFixture.hpp"
#include "nav/NavMeshAgent.hpp"
#include "render/MeshRenderer.hpp"

namespace {

using enemies::Enemy_Controller;

// Nothing is added to the arena fixture. Its helpers let a test create a soldier, adjust its
// fields and only then run the frame in which it starts.
class EnemySoldierTypesTest : public enemiestest::SoldierFixture {};

// One row of expected start values. The type doubles as the weapon slot, and rifleFlash picks
// which of the two flash handles must be filled. The row {2, 2, true, 60, 0.1f, 0.8f} reads as
// type 2, animator integer "Weapons" at 2, a rifle flash, 60 life, 0.1 bullet damage and AnimSpeed
// 0.8.
struct TypeCase {
  int type;
  int weapons;
  bool rifleFlash;
  int life;
  float bulletDamage;
  float animSpeed;
};

TEST_F(EnemySoldierTypesTest, EachTypeArmsItsOwnSlotAndTakesItsStrength) {
  const TypeCase cases[] = {
      {0, 1, false, 40, 0.05f, 1.0f}, {1, 1, false, 40, 0.1f, 1.0f}, {2, 2, true, 60, 0.1f, 0.8f},
      {3, 2, true, 60, 0.125f, 0.9f}, {4, 2, true, 60, 0.15f, 1.2f},
  };
  LoadArena();
  for (const TypeCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // The soldiers of earlier rows stay in the scene, so each new one stands 3 units further along
    // x: type 4 ends up at x = 12. Destination 4 lies outside 1..3, so no combat point is passed
    // on.
    Enemy_Controller& s = Soldier(c.type, 4, {static_cast<float>(c.type) * 3.0f, 0, 10});
    Frames(1);
    EXPECT_EQ(s.Life, c.life);
    EXPECT_FLOAT_EQ(s.BulletDamage, c.bulletDamage);
    EXPECT_FLOAT_EQ(s.AnimSpeed, c.animSpeed);
    ASSERT_NE(s.Enemy_Anim.Get(), nullptr);
    EXPECT_EQ(s.Enemy_Anim->GetInteger("Weapons"), c.weapons);
    // Both values are accepted because the start animation is not fixed by the type.
    const int startAnim = s.Enemy_Anim->GetInteger("StartAnim");
    EXPECT_TRUE(startAnim == 0 || startAnim == 1);
    // The animator's own speed is separate from the AnimSpeed field at this stage: type 4 holds
    // 1.2 in the field while its animator runs at 0.85.
    EXPECT_FLOAT_EQ(s.Enemy_Anim->speed, 0.85f) << "walking speed until the combat position";
    // The slots of the living body and of the ragdoll must agree, with just the one whose index
    // equals the type switched on.
    for (int slot = 0; slot < Enemy_Controller::kTypeCount; ++slot) {
      EXPECT_EQ(s.EnemyWeapon[slot]->activeSelf(), slot == c.type) << "live weapon " << slot;
      EXPECT_EQ(s.DeadBody_Weapon[slot]->activeSelf(), slot == c.type) << "ragdoll weapon " << slot;
    }
    // The muzzle point is the weapon's own, and the flash the soldier took is hidden.
    ASSERT_NE(s.EnemyNosel.Get(), nullptr);
    EXPECT_EQ(s.EnemyNosel->name(), "Nosel");
    EXPECT_EQ(s.EnemyNosel->transform().Parent(), &s.EnemyWeapon[c.type]->transform());
    sp::GameObject* flash = (c.rifleFlash ? s.RifleMuzzleFlash : s.PistolMuzzleFlash).Get();
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_EQ(flash->tag(), "Enemy_MuzzleFlash");
    EXPECT_EQ(flash->transform().Parent(), &s.EnemyWeapon[c.type]->transform())
        << "soldiers started one by one take their own";
    if (!c.rifleFlash) {
      EXPECT_EQ(s.RifleMuzzleFlash.Get(), nullptr) << "pistol soldiers have no rifle flash";
    }
    EXPECT_FALSE(s.EnemySoldier_Nav->enabled());
    EXPECT_TRUE(s.FirstTime);
  }
}

TEST_F(EnemySoldierTypesTest, AnUnknownTypeGetsNoWeaponNoFlashAndKeepsItsPoints) {
  LoadArena();
  // The known types are 0..4, so -1 and 5 sit directly outside both ends of the range and 9 lies
  // further out.
  for (int type : {-1, 5, 9}) {
    SCOPED_TRACE("type " + std::to_string(type));
    Enemy_Controller& s = Soldier(type, 4, {0, 0, 10});
    // These are written before the soldier's first frame. Finding 33 and 0.5 afterwards shows that
    // the start left both fields alone.
    s.Life = 33;
    s.BulletDamage = 0.5f;
    Frames(1);
    EXPECT_EQ(s.Life, 33);
    EXPECT_FLOAT_EQ(s.BulletDamage, 0.5f);
    EXPECT_FLOAT_EQ(s.AnimSpeed, 1.0f);
    for (const auto& w : s.EnemyWeapon) EXPECT_FALSE(w->activeSelf());
    for (const auto& w : s.DeadBody_Weapon) EXPECT_FALSE(w->activeSelf());
    EXPECT_EQ(s.EnemyNosel.Get(), nullptr);
    EXPECT_EQ(s.RifleMuzzleFlash.Get(), nullptr);
    EXPECT_EQ(s.Enemy_Anim->GetInteger("Weapons"), 0);
    // Without a weapon it has nothing to fire from: the shot ops leave no bullet behind.
    s.Call_Player_Rifle_Muzzle();
    s.Call_Player_Pistol_Muzzle();
    EXPECT_EQ(CountTagged("EnemyBullet"), 0);
    // The next type is placed at the same spot, so this soldier is destroyed and a frame is run
    // before the loop goes on.
    scene().Destroy(s.gameObject());
    Frames(1);
  }
}

TEST_F(EnemySoldierTypesTest, SoldiersStartingTogetherEachTakeADifferentFlash) {
  LoadArena();
  std::vector<Enemy_Controller*> soldiers;
  // The types alternate 0, 3, 0, 3, giving two pistol and two rifle soldiers. All are created
  // before a frame runs, so they start in the same one and look for their flashes side by side.
  for (int i = 0; i < 4; ++i) soldiers.push_back(&Soldier(i % 2 == 0 ? 0 : 3, 4, {i * 2.0f, 0, 10}));
  Frames(1);
  std::vector<sp::GameObject*> taken;
  for (Enemy_Controller* s : soldiers) {
    sp::GameObject* f = (s->EnemyType == 0 ? s->PistolMuzzleFlash : s->RifleMuzzleFlash).Get();
    ASSERT_NE(f, nullptr);
    // Each flash is compared with those taken before it, which covers all six pairs of four
    // soldiers.
    for (sp::GameObject* other : taken) EXPECT_NE(f, other);
    taken.push_back(f);
  }
  // The flashes still exist but are inactive, and this scene count leaves inactive objects out.
  // The fixture's CountTagged would include them.
  EXPECT_EQ(scene().CountWithTag("Enemy_MuzzleFlash"), 0u) << "every flash was hidden by the soldier that took it";
}

TEST_F(EnemySoldierTypesTest, TheTemplateIsASoldierWithItsHeadSevenLevelsDown) {
  LoadArena();
  // Destination 1 is within 1..3, so here the combat point at z = 5 really is handed to the
  // factory.
  Enemy_Controller& s = Soldier(2, 1, {0, 0, 10}, {0, 0, 5});
  Frames(1);
  sp::GameObject& root = s.gameObject();
  EXPECT_EQ(root.name(), "Enemy");
  EXPECT_EQ(root.tag(), "EnemyBody");
  EXPECT_NE(root.GetComponent<sp::Animator>(), nullptr);
  EXPECT_NE(root.GetComponent<sp::NavMeshAgent>(), nullptr);
  sp::GameObject* head = nullptr;
  // Matching the name alone is not enough; the ancestor test ties the head to this soldier.
  for (const auto& o : scene().Objects())
    if (o->name() == "genSWAT_Head" && o->transform().IsChildOf(root.transform())) head = o.get();
  ASSERT_NE(head, nullptr);
  sp::Transform* up = &head->transform();
  for (int i = 0; i < 7; ++i) up = up->Parent();
  EXPECT_EQ(up, &root.transform());
  EXPECT_FALSE(s.DeadBody->activeSelf());
  EXPECT_TRUE(s.DestroyedBody->activeSelf());
  EXPECT_NE(s.Model.Get(), nullptr);
  EXPECT_NE(s.DeadModel.Get(), nullptr);
  EXPECT_EQ(s.Des_Pos->transform().Parent(), root.transform().Parent())
      << "the combat position does not walk with the soldier";
}

} // namespace
