#pragma once
// Procedural pictures for the world and its effects, made on the CPU at start-up. Every
// picture depends only on its seed; world textures are 256x256 and repeat without a seam.

#include <cstdint>
#include <glm/vec3.hpp>

#include "core/Image.hpp"

namespace sp {

// Colour sets of the camouflage patterns.
enum class CamoPalette { Desert, Woodland, Snow, Urban };

class TextureFactory {
public:
  // Side of every world texture, in pixels.
  static constexpr int kSize = 256;
  // Side of the particle pictures.
  static constexpr int kParticleSize = 64;
  // Version of the recipes below; raise it whenever a picture they make changes, so pictures
  // kept on disk by an older build are made again.
  static constexpr std::uint32_t kRecipeVersion = 1;

  // Blotched camouflage cloth (soldier uniforms, vehicle paint).
  [[nodiscard]] static ImagePtr Camouflage(CamoPalette palette, std::uint32_t seed);
  // Skin with soft blotches; tone is the average colour.
  [[nodiscard]] static ImagePtr Skin(std::uint32_t seed, glm::vec3 tone = {0.78f, 0.6f, 0.47f});
  // Brushed, lightly scratched metal tinted by the colour (gun parts, tank hulls).
  [[nodiscard]] static ImagePtr Metal(std::uint32_t seed, glm::vec3 tint = {0.55f, 0.57f, 0.6f});
  // Wind-rippled sand.
  [[nodiscard]] static ImagePtr Sand(std::uint32_t seed);
  // Soft snow with glints.
  [[nodiscard]] static ImagePtr Snow(std::uint32_t seed);
  // Grass with blades and darker patches.
  [[nodiscard]] static ImagePtr Grass(std::uint32_t seed);
  // Stained concrete with speckles and hairline cracks.
  [[nodiscard]] static ImagePtr Concrete(std::uint32_t seed);
  // Cracked rock faces.
  [[nodiscard]] static ImagePtr Rock(std::uint32_t seed);
  // Earth with pebbles.
  [[nodiscard]] static ImagePtr Dirt(std::uint32_t seed);

  // White round dot fading to transparent at the rim (flashes, blood, generic particles).
  [[nodiscard]] static ImagePtr SoftDot();
  // A bright streak (sparks).
  [[nodiscard]] static ImagePtr Spark();
  // A ragged cloudy puff (smoke, dust, fire).
  [[nodiscard]] static ImagePtr SmokePuff(std::uint32_t seed = 7);
  // A 1x1 white picture (untextured materials multiply by it).
  [[nodiscard]] static ImagePtr White();

  // The game's emblem (window icon, desktop icons): a crosshair on an olive badge, size x size
  // pixels with a transparent rim; the same size always gives the same picture.
  [[nodiscard]] static ImagePtr GameIcon(int size);
};

} // namespace sp
