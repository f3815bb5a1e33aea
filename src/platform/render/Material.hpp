#pragma once
// What one material slot of a renderer looks like: a colour tint and a main texture, both
// reachable by the names the game's content uses ("_Color", "_MainTex").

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

  glm::vec4 color{1.0f}; // multiplies the texture; alpha below 1 draws blended
  ImagePtr mainTexture;  // null: plain colour

  // Set a colour property by name; an unknown name changes nothing and logs one line.
  void SetColor(std::string_view name, glm::vec4 value);
  // Set a texture property by name; an unknown name changes nothing and logs one line.
  void SetTexture(std::string_view name, ImagePtr image);
  // Whether it needs blending (drawn after the opaque geometry).
  [[nodiscard]] bool Transparent() const { return color.a < 1.0f; }

  friend bool operator==(const Material& a, const Material& b) {
    return a.color == b.color && a.mainTexture == b.mainTexture;
  }
};

} // namespace sp
