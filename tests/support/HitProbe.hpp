#pragma once
// A component that records the hits and hit messages its object (or a child) receives: typed
// hits as the message they stand for (blasts as "Dg", everything else as "Damage").

#include <vector>

#include "core/Component.hpp"
#include "fps/Hit.hpp"

namespace sptest {

class HitProbe final : public sp::ComponentOf<HitProbe>, public sp::fps::Damageable {
public:
  static constexpr const char* kTypeName = "Test_HitProbe";
  static void Reflect(sp::TypeBuilder<HitProbe>& t) {
    t.Op("Damage", &HitProbe::Damage).Op("Dg", &HitProbe::Dg).Op("Explode", &HitProbe::Explode);
  }

  std::vector<float> damage; // each "Damage" amount, in order
  std::vector<int> dg;       // each "Dg" amount, in order
  int explosions = 0;        // "Explode" messages heard

  // The message handlers.
  void Damage(float amount) { damage.push_back(amount); }
  void Dg(int amount) { dg.push_back(amount); }
  void Explode() { ++explosions; }
  sp::fps::HitResult TakeHit(const sp::fps::Hit& hit) override {
    if (hit.kind == sp::fps::DamageKind::Blast) Dg(sp::fps::WholePoints(hit.amount));
    else Damage(hit.amount);
    hits.push_back(hit);
    return sp::fps::HitResult::Taken;
  }

  std::vector<sp::fps::Hit> hits; // every typed hit, in order
};

} // namespace sptest
