#include "enemies/DamageableObject.hpp"

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "enemies/Enemy_Controller.hpp"

namespace enemies {

void DamageableObject::Reflect(sp::TypeBuilder<DamageableObject>& t) { t.Field("Enemies", &DamageableObject::Enemies); }

void DamageableObject::Update() {
  Enemies.clear();
  scene().ForEachWithTag("EnemyBody", [this](sp::GameObject& o) { Enemies.emplace_back(&o); });
}

void DamageableObject::Die() {
  // A prop that is switched off, or whose object is inactive, does not die at all.
  if (IsDead() || !isActiveAndEnabled()) return;
  // Read before the framework's death, which may hide the prop for a respawn.
  const glm::vec3 at = transform().position();
  DamageableProp::Die();
  // Copied: a soldier's death must not disturb the walk over the list.
  const std::vector<sp::Handle<sp::GameObject>> enemies = Enemies;
  for (const auto& h : enemies) {
    sp::GameObject* o = h.Get();
    if (!o || glm::distance(o->transform().position(), at) >= kKillReach) continue;
    if (auto* soldier = o->GetComponent<Enemy_Controller>()) {
      soldier->BlownUp();
    }
  }
}

} // namespace enemies
