/*
 * Blows up a drum in two stages: an immediate visual blast, then delayed damage to whatever is
 * near. Explode sets E_Check, which makes Update rebuild Enemies each frame, and starts Kill_All,
 * which reads that list after its wait. The delay therefore also gives Update time to fill the
 * list. Vehicles are damaged through reflection by type and operation name, soldiers directly
 * through their controller.
 */
#include "enemies/OilDrum_Explosion.hpp"

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Reflection.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"
#include "render/MeshRenderer.hpp"

namespace enemies {

namespace {
// The vehicle component of that type name on the object, if any. Vehicles are reached by
// name so the drum works with whatever vehicles a level carries.
sp::Component* ComponentNamed(const sp::GameObject& o, std::string_view type) {
  for (const auto& c : o.Components())
    if (c->Type().name == type) return c.get();
  return nullptr;
}

// A component without a "Dg" operation is left alone, and the call's result is dropped.
void SendDg(sp::Component& c, int amount) {
  if (const sp::OpInfo* op = c.Type().FindOp("Dg")) (void)op->invoke(c, {sp::Value(amount)});
}

// A missing field, one without a getter and one that is not a bool all read as false, so a tank
// whose flag cannot be read takes no damage.
bool FlagOf(sp::Component& c, std::string_view field) {
  const sp::FieldInfo* f = c.Type().FindField(field);
  if (!f || !f->type->get) return false;
  const sp::Value v = f->type->get(f->address(&c));
  return v.IsBool() && v.AsBool();
}
} // namespace

void OilDrum_Explosion::Reflect(sp::TypeBuilder<OilDrum_Explosion>& t) {
  t.Field("Explosion", &OilDrum_Explosion::Explosion)
      .Field("Enemies", &OilDrum_Explosion::Enemies)
      .Field("E_Check", &OilDrum_Explosion::E_Check)
      .Op("Explode", &OilDrum_Explosion::Explode)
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
  // Only the renderer is switched off; the object must live on to run Kill_All.
  if (auto* look = gameObject().GetComponent<sp::MeshRenderer>()) look->SetEnabled(false);
  StartRoutine(Kill_All());
}

sp::Routine OilDrum_Explosion::Kill_All() {
  co_await sp::Wait{kDelay};
  const glm::vec3 at = transform().position();
  // The loop walks a copy, so a change to Enemies while damage is dealt cannot invalidate its
  // iterators.
  const std::vector<sp::Handle<sp::GameObject>> enemies = Enemies;
  for (const auto& h : enemies) {
    sp::GameObject* o = h.Get();
    // Skips enemies that are gone since the list was built. The limit is exclusive: 7.9 units is
    // hit, exactly 8 is not.
    if (!o || glm::distance(o->transform().position(), at) >= kReach) continue;
    // A tank still driving to its stand-by point is spared. One with its full 50 points drops to 0
    // here and survives until another hit, because TankController::Dg only destroys a tank whose
    // points were already used up.
    if (o->name() == "JS 122" || o->name() == "T-90") {
      if (sp::Component* tank = ComponentNamed(*o, "TankController"); tank && FlagOf(*tank, "Standby_Check"))
        SendDg(*tank, kVehicleDamage);
    } else if (o->name() == "Heli") {
      if (sp::Component* heli = ComponentNamed(*o, "Heli")) SendDg(*heli, kVehicleDamage);
    } else if (auto* soldier = o->GetComponent<Enemy_Controller>()) {
      soldier->Die();
      soldier->Exploded = true;
    }
  }
  scene().Destroy(gameObject(), kRemoveDelay);
}

} // namespace enemies
