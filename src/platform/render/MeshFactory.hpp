#pragma once
// Procedural meshes: the primitives every model of the game is built from, and Combine to
// weld primitives into one mesh with material slots (a soldier, a tank, a helicopter).
// Every closed shape is centred on the origin, wound counter-clockwise seen from outside,
// with outward unit normals.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "render/Mesh.hpp"

namespace sp {

// One primitive placed inside a combined model, drawn with a material slot.
struct MeshPart {
  MeshPtr mesh;
  glm::mat4 transform{1.0f};
  int slot = 0; // the part's first submesh goes to this slot, its next ones to slot+1...
};

class MeshFactory {
public:
  // A box of the given full size.
  [[nodiscard]] static MeshPtr Cube(glm::vec3 size = glm::vec3(1.0f));
  // A UV sphere; segments around, rings from pole to pole.
  [[nodiscard]] static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Upright capsule of full height (caps included); rings per cap.
  [[nodiscard]] static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 6);
  // Upright cylinder with caps.
  [[nodiscard]] static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  // Upright cone: base at -height/2, apex at +height/2.
  [[nodiscard]] static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // A flat grid facing +Y; the texture repeats uvRepeat times across it (ground, walls).
  [[nodiscard]] static MeshPtr Plane(float sizeX = 10.0f, float sizeZ = 10.0f, int divisionsX = 10, int divisionsZ = 10,
                                     float uvRepeat = 1.0f);
  // Bake parts into one mesh: submesh i holds every part drawn with slot i, in part order.
  [[nodiscard]] static MeshPtr Combine(const std::vector<MeshPart>& parts);
};

} // namespace sp
