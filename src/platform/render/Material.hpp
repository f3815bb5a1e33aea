#pragma once
// What one material slot of a renderer looks like: a colour tint and a main texture, both
// reachable by the names the game's content uses ("_Color", "_MainTex"), and how the surface
// takes light: rough or polished, metal or not, glowing or not.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "core/Image.hpp"
#include "core/Reflection.hpp"

namespace sp {

class Material {
public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTex = "_MainTex";
  // The colour is reachable by name; textures are pictures, not values.
  static void Reflect(RecordBuilder<Material>& r) { r.Field("color", &Material::color); }

  Material() = default;
  explicit Material(glm::vec4 colour, ImagePtr texture = nullptr) : color(colour), mainTexture(std::move(texture)) {}
  Material(glm::vec4 colour, ImagePtr texture, float rough, float metal)
      : color(colour), mainTexture(std::move(texture)), roughness(rough), metalness(metal) {}

  glm::vec4 color{1.0f};    // multiplies the texture (sRGB, as painted); alpha below 1 draws blended
  ImagePtr mainTexture;     // null: plain colour
  float roughness = 0.75f;  // 0 a mirror, 1 chalk; the default reads as painted wood or canvas
  float metalness = 0.0f;   // 1: the colour tints the reflection and nothing is diffuse
  glm::vec3 emission{0.0f}; // light of its own (linear; above 1 blooms), unlit by the sun

  // Set a colour property by name; an unknown name changes nothing and logs one line.
  void SetColor(std::string_view name, glm::vec4 value);
  // Set a texture property by name; an unknown name changes nothing and logs one line.
  void SetTexture(std::string_view name, ImagePtr image);
  // Whether it needs blending (drawn after the opaque geometry).
  [[nodiscard]] bool Transparent() const { return color.a < 1.0f; }

  friend bool operator==(const Material& a, const Material& b) {
    return a.color == b.color && a.mainTexture == b.mainTexture && a.roughness == b.roughness &&
           a.metalness == b.metalness && a.emission == b.emission;
  }
};

} // namespace sp
