#pragma once
// A flat grid over the ground plane (X and Z) of every object in the physics world, by its
// broadphase box, for nearest-hit ray casts: a ray walks the cells it crosses in order and
// stops at the first cell that begins beyond its nearest hit, so a long ray in a crowded
// level tests only what lies near its path before that hit. Objects too big for the grid
// (the ground) are kept apart and tried first. The grid is a snapshot in two parts: the
// objects that stay put (the level's static colliders), laid out once, and the moving ones
// (bodies, colliders moved by hand), laid out again over the same cells after every step.
// A fixed box that is not turned is answered by the grid itself: its slab test against the
// box is the exact hit, so nothing more is asked of Bullet or the shape.

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <span>
#include <vector>

class btCollisionObject;

namespace sp {

class RayGrid {
public:
  // Cell edge in world units; a wide level gets larger cells so the grid stays this small.
  static constexpr float kCellSize = 8.0f;
  static constexpr int kMaxCellsPerSide = 128;
  // An object covering more cells than this is tried by every ray instead.
  static constexpr int kMaxCellsPerObject = 64;
  // Moving objects that left the cells are tried by every ray; past this many, Refresh asks
  // for the cells to be laid out again.
  static constexpr std::size_t kMaxMovingOutside = 16;

  // Take both parts, with their current broadphase boxes, and lay the cells out over them.
  void Build(std::span<const btCollisionObject* const> fixed, std::span<const btCollisionObject* const> moving);
  // Read the moving objects' boxes again (the same objects as at Build) and place them in the
  // cells; the fixed part is kept. False when the cells no longer suit them (too many outside,
  // or one without a broadphase box): Build again.
  bool Refresh();
  // Offer the objects whose boxes the segment from..to (length units long) crosses, roughly
  // nearest first, to visit; `best` answers the distance of the nearest hit so far, beyond
  // which nothing more is offered. A fixed box that is not turned goes to hit instead, with
  // the fraction of the segment where it is entered and the world normal there (a segment
  // that starts inside it enters nothing, as with the shape's own test).
  template <class Best, class Visit, class Hit>
  void Walk(const btVector3& from, const btVector3& to, float length, const Best& best, const Visit& visit,
            const Hit& hit);

private:
  struct Item {
    const btCollisionObject* object;
    btVector3 lo, hi;
    // A fixed box with no turn: its centre and half extents (margin included) answer exactly.
    bool exact = false;
    btVector3 centre{0, 0, 0}, half{0, 0, 0};
  };
  // The entry of this ray's segment into an exact item's box: the same sums, in the same
  // order, as the box's own ray test, so both give the same answer to the last bit.
  [[nodiscard]] bool EnterBox(const Item& it, btScalar& fraction, btVector3& normal) const;
  // Per cell, which items lie in it: cell c holds items[start[c]] .. items[start[c + 1] - 1].
  struct Cells {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> items;
    std::vector<std::uint32_t> big; // items outside the cells, or too big for them
  };
  // Sort items[first, last) into the cells; answers how many lie outside them (giants aside).
  std::size_t Fill(Cells& cells, std::uint32_t first, std::uint32_t last);
  // Offer one item unless this ray has seen it or misses its box before `limit`.
  template <class Visit, class Hit>
  void Offer(std::uint32_t index, float limit, const Visit& visit, const Hit& hit) {
    if (seen_[index] == ray_) return;
    seen_[index] = ray_;
    const Item& it = items_[index];
    // The broadphase box holds the shape with room to spare, so this cheap test only ever
    // turns away what the exact one would.
    const btVector3 box[2] = {it.lo, it.hi};
    btScalar enter = 0.0f;
    if (!btRayAabb2(from_, inverse_, signs_, box, enter, 0.0f, limit)) return;
    if (!it.exact) {
      visit(*it.object);
      return;
    }
    btScalar fraction = 0.0f;
    btVector3 normal(0, 0, 0);
    if (EnterBox(it, fraction, normal) && fraction * length_ <= limit) hit(*it.object, fraction, normal);
  }
  // Set up the walk of one ray; false when it misses the grid's rectangle. t0..t1 is the part
  // over the rectangle.
  bool Begin(const btVector3& from, const btVector3& dir, float length, float& t0, float& t1);

  std::vector<Item> items_; // the fixed items, then the moving ones from fixedCount_
  std::uint32_t fixedCount_ = 0;
  Cells fixed_, moving_;
  std::vector<int> bounds_;         // scratch: each item's cell range while filling
  std::vector<std::uint32_t> fill_; // scratch: the next free slot of each cell
  std::vector<std::uint32_t> seen_; // per item, the last ray that tested it
  std::uint32_t ray_ = 0;
  float minX_ = 0.0f, minZ_ = 0.0f, cell_ = kCellSize;
  int nx_ = 0, nz_ = 0;
  // The ray being walked: its start, box-test terms, and the cell walk's state.
  int at_[2] = {0, 0}, step_[2] = {0, 0};
  float next_[2] = {0, 0}, delta_[2] = {0, 0};
  btVector3 from_{0, 0, 0}, to_{0, 0, 0}, inverse_{0, 0, 0};
  float length_ = 0.0f;
  unsigned int signs_[3] = {0, 0, 0};
};

template <class Best, class Visit, class Hit>
void RayGrid::Walk(const btVector3& from, const btVector3& to, float length, const Best& best, const Visit& visit,
                   const Hit& hit) {
  float t0 = 0.0f, t1 = 0.0f;
  to_ = to;
  length_ = length;
  const bool overGrid = Begin(from, (to - from) / length, length, t0, t1);
  for (std::uint32_t i : fixed_.big) Offer(i, best(), visit, hit);
  for (std::uint32_t i : moving_.big) Offer(i, best(), visit, hit);
  if (!overGrid) return;
  // Cell by cell along the ray (a 2D digital differential analyser).
  const int n[2] = {nx_, nz_};
  float enter = t0;
  while (enter <= best()) {
    const std::size_t cell =
        static_cast<std::size_t>(at_[1]) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(at_[0]);
    for (std::uint32_t k = fixed_.start[cell]; k < fixed_.start[cell + 1]; ++k)
      Offer(fixed_.items[k], best(), visit, hit);
    for (std::uint32_t k = moving_.start[cell]; k < moving_.start[cell + 1]; ++k)
      Offer(moving_.items[k], best(), visit, hit);
    const int a = next_[0] < next_[1] ? 0 : 1;
    enter = next_[a];
    if (enter > t1) return;
    at_[a] += step_[a];
    if (at_[a] < 0 || at_[a] >= n[a]) return;
    next_[a] += delta_[a];
  }
}

} // namespace sp
