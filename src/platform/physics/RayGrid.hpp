#pragma once
// A flat grid over the ground plane (X and Z) of every object in the physics world, by its
// broadphase box, for nearest-hit ray casts: a ray walks the cells it crosses in order and
// stops at the first cell that begins beyond its nearest hit, so a long ray in a crowded
// level tests only what lies near its path before that hit. Objects too big for the grid
// (the ground) are kept apart and tried first. The grid is a snapshot: the world builds it
// again for the first ray after anything moved, joined or left.

#include <cstdint>
#include <functional>
#include <vector>

#include <LinearMath/btVector3.h>

class btCollisionObject;
template <typename T>
class btAlignedObjectArray;

namespace sp {

class RayGrid {
public:
  // Cell edge in world units; a wide level gets larger cells so the grid stays this small.
  static constexpr float kCellSize = 8.0f;
  static constexpr int kMaxCellsPerSide = 128;
  // An object covering more cells than this is tried by every ray instead.
  static constexpr int kMaxCellsPerObject = 64;

  // Take the objects and their current broadphase boxes.
  void Build(const btAlignedObjectArray<btCollisionObject*>& objects);
  // Offer the objects whose boxes the segment from..to (length units long) crosses, roughly
  // nearest first, to visit; `best` answers the distance of the nearest hit so far, beyond
  // which nothing more is offered.
  void Walk(const btVector3& from, const btVector3& to, float length, const std::function<float()>& best,
            const std::function<void(const btCollisionObject&)>& visit);

private:
  struct Item {
    const btCollisionObject* object;
    btVector3 lo, hi;
  };
  // Offer one item unless this ray has seen it or misses its box before `limit`.
  void Offer(std::uint32_t index, float limit, const std::function<void(const btCollisionObject&)>& visit);

  std::vector<Item> items_;
  std::vector<std::uint32_t> big_;          // items outside the grid
  std::vector<std::uint32_t> cellStart_;    // per cell, where its items begin in cellItems_
  std::vector<std::uint32_t> cellItems_;
  std::vector<std::uint32_t> seen_;         // per item, the last ray that tested it
  std::uint32_t ray_ = 0;
  float minX_ = 0.0f, minZ_ = 0.0f, cell_ = kCellSize;
  int nx_ = 0, nz_ = 0;
  // The ray being walked, for box tests.
  btVector3 from_{0, 0, 0}, inverse_{0, 0, 0};
  unsigned int signs_[3] = {0, 0, 0};
};

} // namespace sp
