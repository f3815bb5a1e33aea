#include "fps/RayFilter.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace sp::fps {

bool IsUnder(const GameObject& object, const GameObject& root) {
  return &object == &root || object.transform().IsChildOf(root.transform());
}

std::optional<RaycastHit> NearestHit(const PhysicsWorld& world, glm::vec3 origin, glm::vec3 direction, float distance,
                                     std::uint32_t layerMask, const GameObject* ignoreRoot) {
  if (!ignoreRoot) return world.Raycast(origin, direction, distance, layerMask);
  // The common case is a clear first hit; only a ray that meets its own character pays for all hits.
  auto first = world.Raycast(origin, direction, distance, layerMask);
  if (!first) return std::nullopt;
  const GameObject* o = first->gameObject.Get();
  if (!o || !IsUnder(*o, *ignoreRoot)) return first;
  for (auto& hit : world.RaycastAll(origin, direction, distance, layerMask)) {
    const GameObject* h = hit.gameObject.Get();
    if (h && !IsUnder(*h, *ignoreRoot)) return hit;
  }
  return std::nullopt;
}

} // namespace sp::fps
