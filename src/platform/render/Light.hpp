#pragma once
// A directional light (the sun of a zone): it shines along its object's forward.

#include <glm/vec3.hpp>

#include "core/Component.hpp"
#include "render/RenderRegistry.hpp"

namespace sp {

class Light final : public ComponentOf<Light> {
public:
  static constexpr const char* kTypeName = "Light";
  static void Reflect(TypeBuilder<Light>& t);

  glm::vec3 color{1.0f, 0.96f, 0.88f}; // linear 0..1
  float intensity = 1.0f;

  // The direction the light travels, in world space.
  [[nodiscard]] glm::vec3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;

private:
  template <class>
  friend class RenderRegistry;
  TrackSlot trackSlot_;
};

} // namespace sp
