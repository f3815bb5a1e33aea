/*
 * Climbs to the collider's topmost parent and compares only that name, so enemy groups must stay
 * at the hierarchy's root.
 */
#include "player/AreaExplosion.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"

namespace player {

bool AreaExplosion::Excludes(const sp::Collider& c) {
  const sp::Transform* top = &c.transform();
  while (top->Parent()) top = top->Parent();
  const std::string& name = top->gameObject().name();
  return name == "Enemies" || name == "Enemies2";
}

} // namespace player
