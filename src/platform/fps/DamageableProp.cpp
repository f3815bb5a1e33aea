#include "fps/DamageableProp.hpp"

#include "core/GameObject.hpp"
#include "core/Scene.hpp"

namespace sp::fps {

void DamageableProp::Reflect(TypeBuilder<DamageableProp>& t) {
  t.Field("respawn", &DamageableProp::respawn)
      .Field("respawnDelay", &DamageableProp::respawnDelay)
      .Field("removeDelay", &DamageableProp::removeDelay)
      .Field("deaths", &DamageableProp::deaths)
      .Op(kRespawn, &DamageableProp::Respawn);
}

void DamageableProp::Die() {
  if (IsDead()) return;
  DamageHandler::Die();
  ++deaths;
  if (!respawn) {
    scene().Destroy(gameObject(), removeDelay);
    return;
  }
  // Delayed calls run while the object is inactive, so the prop can bring itself back.
  gameObject().SetActive(false);
  Invoke(kRespawn, respawnDelay);
}

void DamageableProp::Respawn() {
  if (!IsDead()) return;
  Revive();
  gameObject().SetActive(true);
  OnRespawned();
}

} // namespace sp::fps
