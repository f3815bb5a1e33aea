/*
 * Exposes the zone's head flag, owner and explode-when-shot flag by name through reflection.
 */
#include "fps/HitZone.hpp"

#include "core/GameObject.hpp"

namespace sp::fps {

void HitZone::Reflect(TypeBuilder<HitZone>& t) {
  t.Field("head", &HitZone::head).Field("owner", &HitZone::owner).Field("explodesWhenShot", &HitZone::explodesWhenShot);
}

} // namespace sp::fps
