#pragma once
// A component that records the hit messages its object (or a child) receives.

#include <vector>

#include "core/Component.hpp"

namespace sptest {

class HitProbe final : public sp::ComponentOf<HitProbe> {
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
};

} // namespace sptest
