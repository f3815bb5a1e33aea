// Hits as typed records: delivery up the parents to every receiver whose kind answers, the
// by-name receivers content may declare, a death in the middle of delivery, what a shot's hit
// carries, and the whole points of receivers that count in whole numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/Scene.hpp"
#include "fps/DamageHandler.hpp"
#include "fps/Hit.hpp"
#include "fps/HitscanBullet.hpp"
#include "physics/Collider.hpp"
#include "platform/fps/FpsFixture.hpp"

namespace {

using sp::fps::DamageHandler;
using sp::fps::DamageKind;
using sp::fps::Hit;

// Armour: takes blasts only, and removes its object at the first one.
class Armour final : public sp::ComponentOf<Armour>, public sp::fps::Damageable {
public:
  static constexpr const char* kTypeName = "TestArmour";
  static void Reflect(sp::TypeBuilder<Armour>&) {}
  sp::fps::HitResult TakeHit(const Hit& hit) override {
    if (hit.kind != DamageKind::Blast) return sp::fps::HitResult::Ignored;
    taken.push_back(hit.amount);
    if (removeOnHit) scene().Destroy(gameObject());
    return removeOnHit ? sp::fps::HitResult::Killed : sp::fps::HitResult::Taken;
  }
  std::vector<float> taken;
  bool removeOnHit = false;
};

// A receiver declared by name only, as content may declare one.
class NamedReceiver final : public sp::ComponentOf<NamedReceiver> {
public:
  static constexpr const char* kTypeName = "TestNamedReceiver";
  static void Reflect(sp::TypeBuilder<NamedReceiver>& t) {
    t.Op(sp::fps::kDamageMessage, &NamedReceiver::Damage).Op(sp::fps::kBlastMessage, &NamedReceiver::Dg);
  }
  void Damage(float amount) { damage.push_back(amount); }
  void Dg(int amount) { dg.push_back(amount); }
  std::vector<float> damage;
  std::vector<int> dg;
};

class HitTest : public sptest::FpsFixture {
protected:
  Hit Of(DamageKind kind, float amount) {
    Hit h;
    h.kind = kind;
    h.amount = amount;
    return h;
  }
};

TEST_F(HitTest, EachReceiverUpTheParentsAnswersTheKindsItTakes) {
  sp::GameObject& root = scene().CreateObject("Tank");
  auto& armour = root.AddComponent<Armour>();
  auto& named = root.AddComponent<NamedReceiver>();
  sp::GameObject& crew = scene().CreateObject("Crew", &root.transform());
  auto& health = crew.AddComponent<DamageHandler>();
  health.maxHealth = health.health = 100.0f;
  sp::GameObject& hatch = scene().CreateObject("Hatch", &crew.transform());
  Frames(1);

  struct Case {
    DamageKind kind;
    float amount;
    int receivers;    // how many took it
    float health;     // the crew's health after
    std::size_t dg;   // blasts the armour has taken so far
    std::size_t soft; // damage messages the named receiver has heard so far
  };
  const Case cases[] = {
      {DamageKind::Shot, 10.0f, 2, 90.0f, 0, 1},  // the crew and the by-name "Damage"
      {DamageKind::Splash, 5.5f, 2, 84.5f, 0, 2}, // same
      {DamageKind::Fall, 4.5f, 2, 80.0f, 0, 3},   // same
      {DamageKind::Blast, 50.9f, 2, 80.0f, 1, 3}, // the armour and the by-name "Dg"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sp::fps::DeliverHit(hatch, Of(c.kind, c.amount)).taken, c.receivers) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(health.health, c.health) << static_cast<int>(c.kind);
    EXPECT_EQ(armour.taken.size(), c.dg);
    EXPECT_EQ(named.damage.size(), c.soft);
  }
  EXPECT_EQ(named.dg, std::vector<int>{50}) << "whole points, truncated";
  EXPECT_FLOAT_EQ(named.damage[1], 5.5f);
  EXPECT_EQ(sp::fps::DeliverHit(hatch, Of(DamageKind::Shot, -3.0f)).taken, 1) << "only the by-name receiver hears it";
  EXPECT_FLOAT_EQ(health.health, 80.0f) << "no healing through a hit";
}

TEST_F(HitTest, AReceiverThatRemovesItsObjectLeavesTheRestOfTheDeliverySound) {
  sp::GameObject& root = scene().CreateObject("Group");
  auto& outer = root.AddComponent<Armour>();
  sp::GameObject& turret = scene().CreateObject("Turret", &root.transform());
  auto& first = turret.AddComponent<Armour>();
  auto& second = turret.AddComponent<Armour>();
  first.removeOnHit = true;
  Frames(1);
  const sp::fps::Delivery d = sp::fps::DeliverHit(turret, Of(DamageKind::Blast, 50.0f));
  EXPECT_EQ(d.taken, 3);
  EXPECT_TRUE(d.killed) << "the first armour was destroyed by it";
  EXPECT_EQ(outer.taken.size(), 1u);
  EXPECT_EQ(second.taken.size(), 1u);
  Frames(1);
  EXPECT_EQ(scene().Find("Turret"), nullptr);
  EXPECT_EQ(scene().Find("Group"), &root);
}

TEST_F(HitTest, AShotsHitNamesWhoFiredWhatHitAndWhereAlongWhichWay) {
  sp::GameObject& shooter = scene().CreateObject("Shooter");
  sp::GameObject& target = StaticBox("Target", {0, 1, 8}, {1, 1, 1});
  auto& health = target.AddComponent<DamageHandler>();
  Frames(2);
  sp::GameObject& bullet = scene().CreateObject("Bullet");
  bullet.transform().SetPosition({0, 1, 0});
  bullet.transform().LookAt({0, 1, 1});
  auto& b = bullet.AddComponent<sp::fps::HitscanBullet>();
  b.damage = 12.0f;
  b.ignoreRoot = sp::Handle<sp::GameObject>(&shooter);
  Frames(1);
  const Hit& hit = health.LastHit();
  EXPECT_FLOAT_EQ(hit.amount, 12.0f);
  EXPECT_EQ(hit.kind, DamageKind::Shot);
  EXPECT_EQ(hit.attacker.Get(), &shooter);
  EXPECT_EQ(hit.inflictor.Get(), &bullet);
  EXPECT_NEAR(hit.point.z, 7.5f, 1e-3f) << "the near face";
  EXPECT_NEAR(hit.direction.z, 1.0f, 1e-4f);
  ASSERT_NE(hit.collider.Get(), nullptr);
  EXPECT_EQ(&hit.collider->gameObject(), &target);
  EXPECT_FALSE(hit.head);
}

TEST(WholePointsTest, TruncatesTowardZeroAndSaturates) {
  struct Case {
    float amount;
    int points;
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (const Case& c : {Case{10.0f, 10}, Case{10.9f, 10}, Case{-2.7f, -2}, Case{0.4f, 0}, Case{1e20f, INT32_MAX},
                        Case{-1e20f, INT32_MIN}, Case{kInf, INT32_MAX}, Case{-kInf, INT32_MIN},
                        Case{std::numeric_limits<float>::quiet_NaN(), 0}})
    EXPECT_EQ(sp::fps::WholePoints(c.amount), c.points) << c.amount;
}

} // namespace
