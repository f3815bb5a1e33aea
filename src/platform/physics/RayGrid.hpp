#pragma once
// A flat grid over the ground plane (X and Z) of every object in the physics world, by its
// broadphase box, for nearest-hit ray casts: a ray walks the cells it crosses in order and
// stops at the first cell that begins beyond its nearest hit, so a long ray in a crowded
// level tests only what lies near its path before that hit. Objects too big for the grid
// (the ground) are kept apart and tried first. The grid is a snapshot: the world builds it
// again for the first ray after anything moved, joined or left.

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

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
  template <class Best, class Visit>
  void Walk(const btVector3& from, const btVector3& to, float length, const Best& best, const Visit& visit);

private:
  struct Item {
    const btCollisionObject* object;
    btVector3 lo, hi;
  };
  // Offer one item unless this ray has seen it or misses its box before `limit`.
  template <class Visit>
  void Offer(std::uint32_t index, float limit, const Visit& visit) {
    if (seen_[index] == ray_) return;
    seen_[index] = ray_;
    const Item& it = items_[index];
    const btVector3 box[2] = {it.lo, it.hi};
    btScalar enter = 0.0f;
    if (btRayAabb2(from_, inverse_, signs_, box, enter, 0.0f, limit)) visit(*it.object);
  }
  // Set up the walk of one ray; false when it misses the grid's rectangle. t0..t1 is the part
  // over the rectangle.
  bool Begin(const btVector3& from, const btVector3& dir, float length, float& t0, float& t1);

  std::vector<Item> items_;
  std::vector<std::uint32_t> big_;       // items outside the grid
  std::vector<std::uint32_t> cellStart_; // per cell, where its items begin in cellItems_
  std::vector<std::uint32_t> cellItems_;
  std::vector<std::uint32_t> seen_; // per item, the last ray that tested it
  std::uint32_t ray_ = 0;
  float minX_ = 0.0f, minZ_ = 0.0f, cell_ = kCellSize;
  int nx_ = 0, nz_ = 0;
  // The ray being walked: its start, box-test terms, and the cell walk's state.
  int at_[2] = {0, 0}, step_[2] = {0, 0};
  float next_[2] = {0, 0}, delta_[2] = {0, 0};
  btVector3 from_{0, 0, 0}, inverse_{0, 0, 0};
  unsigned int signs_[3] = {0, 0, 0};
};

template <class Best, class Visit>
void RayGrid::Walk(const btVector3& from, const btVector3& to, float length, const Best& best, const Visit& visit) {
  float t0 = 0.0f, t1 = 0.0f;
  const bool overGrid = Begin(from, (to - from) / length, length, t0, t1);
  for (std::uint32_t i : big_) Offer(i, best(), visit);
  if (!overGrid) return;
  // Cell by cell along the ray (a 2D digital differential analyser).
  const int n[2] = {nx_, nz_};
  float enter = t0;
  while (enter <= best()) {
    const std::size_t cell =
        static_cast<std::size_t>(at_[1]) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(at_[0]);
    for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) Offer(cellItems_[k], best(), visit);
    const int a = next_[0] < next_[1] ? 0 : 1;
    enter = next_[a];
    if (enter > t1) return;
    at_[a] += step_[a];
    if (at_[a] < 0 || at_[a] >= n[a]) return;
    next_[a] += delta_[a];
  }
}

} // namespace sp
