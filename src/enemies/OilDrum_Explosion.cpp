/*
 * Holds a drum's damage back behind its visible blast and sorts the victims by object name and
 * component. Explode raises E_Check and starts Kill_All; while that routine waits, Update rebuilds
 * Enemies each frame, and Kill_All then works from the latest list. Until E_Check is set the list
 * isn't filled here, so a Kill_All started by itself finds only what was already in it.
 */
#include "enemies/OilDrum_Explosion.hpp"

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "enemies/Heli.hpp"
#include "enemies/TankController.hpp"
#include "render/MeshRenderer.hpp"

namespace enemies {

namespace {
// The drum's blast on a vehicle caught in it.
sp::fps::Hit DrumBlast(sp::GameObject& drum, const sp::GameObject& vehicle) {
  sp::fps::Hit hit;
  hit.amount = static_cast<float>(OilDrum_Explosion::kVehicleDamage);
  // TankController::TakeHit ignores any other kind.
  hit.kind = sp::fps::DamageKind::Blast;
  hit.inflictor = sp::Handle<sp::GameObject>(&drum);
  hit.point = vehicle.transform().position();
  return hit;
}
} // namespace

void OilDrum_Explosion::Reflect(sp::TypeBuilder<OilDrum_Explosion>& t) {
  t.Field("Explosion", &OilDrum_Explosion::Explosion)
      .Field("Enemies", &OilDrum_Explosion::Enemies)
      .Field("E_Check", &OilDrum_Explosion::E_Check)
      .Op(sp::fps::kExplode, &OilDrum_Explosion::Explode)
      .Op("Kill_All", &OilDrum_Explosion::Kill_All);
}

void OilDrum_Explosion::Update() {
  if (!E_Check) return;
  Enemies.clear();
  scene().ForEachWithTag("EnemyBody", [this](sp::GameObject& o) { Enemies.emplace_back(&o); });
}

void OilDrum_Explosion::Explode() {
  E_Check = true;
  if (Explosion) {
    sp::GameObject& effect = scene().Instantiate(*Explosion, transform().position(), glm::quat(1, 0, 0, 0));
    scene().Destroy(effect, kEffectLifetime);
  }
  // Hides the drum but keeps the object, as Update and Kill_All still have work to do.
  if (auto* look = gameObject().GetComponent<sp::MeshRenderer>()) look->SetEnabled(false);
  StartRoutine(Kill_All());
}

sp::Routine OilDrum_Explosion::Kill_All() {
  co_await sp::Wait{kDelay};
  const glm::vec3 at = transform().position();
  // A copy, so that a change to Enemies during a hit can't upset the loop.
  const std::vector<sp::Handle<sp::GameObject>> enemies = Enemies;
  for (const auto& h : enemies) {
    sp::GameObject* o = h.Get();
    if (!o || glm::distance(o->transform().position(), at) >= kReach) continue;
    if (o->name() == "JS 122" || o->name() == "T-90") {
      // A tank still driving to its position takes nothing, as Standby_Check is set on arrival.
      if (auto* tank = o->GetComponent<TankController>(); tank && tank->Standby_Check)
        (void)tank->TakeHit(DrumBlast(gameObject(), *o));
    } else if (o->name() == "Heli") {
      if (auto* heli = o->GetComponent<Heli>()) (void)heli->TakeHit(DrumBlast(gameObject(), *o));
    } else if (auto* soldier = o->GetComponent<Enemy_Controller>()) {
      soldier->BlownUp();
    }
  }
  // Counts from the damage, so the drum goes about 0.3 + 1.0 = 1.3 s after Explode.
  scene().Destroy(gameObject(), kRemoveDelay);
}

} // namespace enemies
