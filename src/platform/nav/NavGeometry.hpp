#pragma once
// The input of a navigation-mesh bake: the static level geometry as one triangle soup, and
// the numbers that decide how the walkable surface is carved out of it. Both are plain data
// so a bake can run on a worker thread without touching the scene.

#include <glm/vec3.hpp>
#include <vector>

namespace sp {

// Static level triangles in world space; +Y is up.
struct NavGeometry {
  std::vector<glm::vec3> vertices;
  // Three vertex indices per triangle, counter-clockwise seen from above for floors.
  std::vector<int> indices;
  // Region to bake; when min > max on any axis the bounds of the vertices are used.
  glm::vec3 boundsMin{1.0f};
  glm::vec3 boundsMax{-1.0f};
  // An axis-aligned volume in world space.
  struct Box {
    glm::vec3 min{0.0f}, max{0.0f};
  };
  // Volumes no agent may stand in or on. Triangles alone describe surfaces, so the floor
  // inside a hollow building and its roof would bake as unreachable islands that pull
  // destinations in; these volumes carve them out.
  std::vector<Box> solids;

  // Add a flat rectangle at height min.y, facing up (a floor).
  void AddFloor(glm::vec3 min, glm::vec3 max);
  // Add the surfaces of an axis-aligned box (a platform or step agents may walk onto).
  void AddBox(glm::vec3 min, glm::vec3 max);
  // Add a box that agents walk around: its surfaces, and its volume as a solid.
  void AddObstacle(glm::vec3 min, glm::vec3 max);
  // Whether bounds were given explicitly.
  [[nodiscard]] bool HasBounds() const;
  // The given bounds, or the bounds of the vertices.
  void Bounds(glm::vec3& min, glm::vec3& max) const;
};

// Bake settings. World units unless stated; defaults suit a soldier-sized agent.
struct NavBuildSettings {
  float cellSize = 0.3f;             // horizontal voxel size
  float cellHeight = 0.2f;           // vertical voxel size
  float agentHeight = 2.0f;          // clearance an agent needs under a ceiling
  float agentRadius = 0.5f;          // the mesh keeps this far from walls
  float agentMaxClimb = 0.9f;        // highest step an agent walks up
  float agentMaxSlope = 45.0f;       // steepest walkable slope, degrees
  float regionMinSize = 8.0f;        // islands smaller than this (cells, per side) are dropped
  float regionMergeSize = 20.0f;     // regions smaller than this (cells, per side) are merged
  float edgeMaxLength = 12.0f;       // longest polygon edge along walls
  float edgeMaxError = 1.3f;         // how far a simplified wall may stray from the voxels, cells
  float detailSampleDistance = 6.0f; // height sampling step, in cells
  float detailSampleMaxError = 1.0f; // height error the detail mesh tolerates, in cell heights
  // Tile edge in cells; 0 bakes the whole level as one tile (fine for small test levels).
  int tileSize = 64;
};

} // namespace sp
