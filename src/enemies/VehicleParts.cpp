#include "enemies/VehicleParts.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Component.hpp"
#include "core/GameObject.hpp"
#include "core/Reflection.hpp"
#include "core/Transform.hpp"
#include "enemies/BlastForce.hpp"
#include "fps/RadiusExplosion.hpp"
#include "physics/BoxCollider.hpp"
#include "render/MeshRenderer.hpp"

namespace enemies {

namespace {
// The thinnest side a fitted box gets, so a flat piece still collides.
constexpr float kMinBoxSide = 0.05f;
} // namespace

glm::quat LookRotation(glm::vec3 direction) {
  const float length = glm::length(direction);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 d = direction / length;
  // Straight up or down has no horizon to keep level: use +z as the up hint there.
  const glm::vec3 up = std::abs(d.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(d, up);
}

void TurnToward(sp::Transform& part, glm::vec3 target, float factor) {
  const glm::quat look = LookRotation(target - part.position());
  part.SetRotation(glm::slerp(part.rotation(), look, glm::clamp(factor, 0.0f, 1.0f)));
}

void ArmAgainstPlayer(const sp::GameObject& explosion, bool keepPush) {
  if (auto* area = explosion.GetComponent<sp::fps::RadiusExplosion>()) area->SetEnabled(true);
  if (keepPush) return;
  if (auto* push = explosion.GetComponent<BlastForce>()) push->SetEnabled(false);
}

sp::BoxCollider& AddFittedBox(sp::GameObject& o) {
  auto& box = o.AddComponent<sp::BoxCollider>();
  if (const auto* look = o.GetComponent<sp::MeshRenderer>(); look && look->mesh && !look->mesh->bounds.Empty())
    box.SetCenterAndSize(look->mesh->bounds.Center(),
                         glm::max(look->mesh->bounds.Extents() * 2.0f, glm::vec3(kMinBoxSide)));
  return box;
}

} // namespace enemies
