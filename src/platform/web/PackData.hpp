#pragma once
// The contents of a level-pack bundle once read: pictures and named object templates made of
// the engine's procedural shapes and materials. PackFormat.md describes the bytes.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace sp::web {

// Limits every bundle is checked against.
struct PackLimits {
  static constexpr std::uint32_t kFormatVersion = 1;
  static constexpr std::size_t kHeaderSize = 24;
  static constexpr std::size_t kMaxTextures = 16;
  static constexpr std::size_t kMaxTextureBytes = 8u << 20;
  static constexpr int kMaxTextureSide = 4096;
  static constexpr std::size_t kMinTemplates = 1;
  static constexpr std::size_t kMaxTemplates = 16;
  static constexpr std::size_t kMaxNodes = 256;
  static constexpr int kMaxDepth = 16;
  static constexpr std::size_t kMaxNameLength = 64;
  static constexpr float kMaxCoordinate = 10000.0f;
  // What one pack may cost once loaded: decoded picture pixels (4 bytes each), distinct
  // procedural textures (each is computed on the main thread) and nodes over all templates.
  static constexpr std::uint64_t kMaxPixels = 2048u * 2048u;
  static constexpr std::size_t kMaxRecipes = 32;
  static constexpr std::size_t kMaxTotalNodes = 1024;
};

// What one run may load from all its packs together (each pack counted once).
struct PackRunLimits {
  static constexpr std::uint64_t kMaxPixels = 4 * PackLimits::kMaxPixels;
  static constexpr std::size_t kMaxRecipes = 96;
  static constexpr std::size_t kMaxTotalNodes = 4096;
};

// Shape of a node's mesh.
enum class PackShape : std::uint8_t { None, Cube, Sphere, Cylinder, Cone, Capsule, Count };
// Where a node's texture comes from.
enum class PackTextureKind : std::uint8_t { None, Procedural, Picture, Count };
// The engine's procedural textures a pack can name.
enum class PackProcedural : std::uint16_t {
  Concrete,
  Metal,
  Sand,
  Rock,
  Dirt,
  DesertCamo,
  WoodlandCamo,
  Snow,
  Grass,
  Count
};

struct PackNode {
  std::string name;
  int parent = -1;          // an earlier node of the same template; -1 only for node 0
  glm::vec3 position{0.0f}; // local, units
  glm::vec3 rotation{0.0f}; // local Euler angles, degrees
  glm::vec3 scale{1.0f};
  PackShape shape = PackShape::None;
  glm::vec3 size{1.0f}; // cube: edges; sphere: radius in x; cylinder, cone, capsule: radius, height
  glm::vec4 color{1.0f};
  PackTextureKind textureKind = PackTextureKind::None;
  std::uint16_t texture = 0; // procedural id or picture index
  std::uint32_t seed = 0;    // procedural textures only
  bool collider = false;     // a box collider around a cube
};

struct PackTemplate {
  std::string name;
  std::vector<PackNode> nodes; // node 0 is the template's root
};

struct PackData {
  std::vector<std::vector<std::uint8_t>> pictures; // PNG files
  std::vector<PackTemplate> templates;
  // Filled by the reader: the pictures' pixels, the distinct procedural textures, all nodes.
  std::uint64_t pixels = 0;
  std::size_t recipes = 0;
  std::size_t totalNodes = 0;
};

} // namespace sp::web
