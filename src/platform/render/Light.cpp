/*
 * Tracks a light with the Renderer while it is enabled and reads its direction from the transform
 * on demand; without a Renderer system both hooks do nothing.
 */
#include "render/Light.hpp"

#include "core/Engine.hpp"
#include "core/Transform.hpp"
#include "render/Renderer.hpp"

namespace sp {

void Light::Reflect(TypeBuilder<Light>& t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }

glm::vec3 Light::Direction() const { return transform().forward(); }

void Light::OnEnable() {
  if (auto* r = engine().System<Renderer>()) r->Track(*this);
}

void Light::OnDisable() {
  if (auto* r = engine().System<Renderer>()) r->Untrack(*this);
}

} // namespace sp
