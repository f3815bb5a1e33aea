/*
 * Sets the tint or the texture by property name; each setter accepts exactly one name and returns
 * before the assignment on any other.
 */
#include "render/Material.hpp"

#include "core/DebugLog.hpp"

namespace sp {

void Material::SetColor(std::string_view name, glm::vec4 value) {
  if (name != kColor) {
    LogWarning("material: no colour property named {}", name);
    return;
  }
  color = value;
}

void Material::SetTexture(std::string_view name, ImagePtr image) {
  if (name != kMainTex) {
    LogWarning("material: no texture property named {}", name);
    return;
  }
  mainTexture = std::move(image);
}

} // namespace sp
