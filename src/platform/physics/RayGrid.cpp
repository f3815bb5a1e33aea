#include "physics/RayGrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

namespace sp {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

void RayGrid::Build(const btAlignedObjectArray<btCollisionObject*>& objects) {
  items_.clear();
  big_.clear();
  float minX = kInfinity, minZ = kInfinity, maxX = -kInfinity, maxZ = -kInfinity;
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p) continue;
    items_.push_back({o, p->m_aabbMin, p->m_aabbMax});
  }
  // The grid spans the objects that fit in it: first guess their extent without the giants.
  const auto cellsAcross = [](float extent, float cell) { return static_cast<int>(std::ceil(extent / cell)); };
  for (const Item& it : items_) {
    if (cellsAcross(it.hi.x() - it.lo.x(), kCellSize) * cellsAcross(it.hi.z() - it.lo.z(), kCellSize) > kMaxCellsPerObject) continue;
    minX = std::min(minX, it.lo.x());
    minZ = std::min(minZ, it.lo.z());
    maxX = std::max(maxX, it.hi.x());
    maxZ = std::max(maxZ, it.hi.z());
  }
  seen_.assign(items_.size(), 0);
  ray_ = 0;
  if (minX > maxX) {
    nx_ = nz_ = 0;
    for (std::uint32_t i = 0; i < items_.size(); ++i) big_.push_back(i);
    cellStart_.assign(1, 0);
    cellItems_.clear();
    return;
  }
  cell_ = std::max({kCellSize, (maxX - minX) / kMaxCellsPerSide, (maxZ - minZ) / kMaxCellsPerSide});
  minX_ = minX;
  minZ_ = minZ;
  nx_ = std::max(1, cellsAcross(maxX - minX, cell_));
  nz_ = std::max(1, cellsAcross(maxZ - minZ, cell_));
  const auto cellOf = [&](float v, float lo, int n) { return std::clamp(static_cast<int>((v - lo) / cell_), 0, n - 1); };
  // Two passes: count each cell's items, then place them.
  cellStart_.assign(static_cast<std::size_t>(nx_) * nz_ + 1, 0);
  std::vector<int> bounds(items_.size() * 4);
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    int* b = &bounds[i * 4];
    b[0] = cellOf(it.lo.x(), minX_, nx_);
    b[1] = cellOf(it.hi.x(), minX_, nx_);
    b[2] = cellOf(it.lo.z(), minZ_, nz_);
    b[3] = cellOf(it.hi.z(), minZ_, nz_);
    const bool outside = it.hi.x() < minX_ || it.hi.z() < minZ_ || it.lo.x() > minX_ + nx_ * cell_ || it.lo.z() > minZ_ + nz_ * cell_;
    if (outside || (b[1] - b[0] + 1) * (b[3] - b[2] + 1) > kMaxCellsPerObject) {
      big_.push_back(i);
      b[0] = 1;   // marks it as kept apart: an empty range
      b[1] = 0;
      continue;
    }
    for (int z = b[2]; z <= b[3]; ++z)
      for (int x = b[0]; x <= b[1]; ++x) ++cellStart_[static_cast<std::size_t>(z) * nx_ + x + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellItems_.resize(cellStart_.back());
  std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const int* b = &bounds[i * 4];
    for (int z = b[2]; z <= b[3] && b[0] <= b[1]; ++z)
      for (int x = b[0]; x <= b[1]; ++x) cellItems_[fill[static_cast<std::size_t>(z) * nx_ + x]++] = i;
  }
}

void RayGrid::Offer(std::uint32_t index, float limit, const std::function<void(const btCollisionObject&)>& visit) {
  if (seen_[index] == ray_) return;
  seen_[index] = ray_;
  const Item& it = items_[index];
  const btVector3 box[2] = {it.lo, it.hi};
  btScalar enter = 0.0f;
  if (!btRayAabb2(from_, inverse_, signs_, box, enter, 0.0f, limit)) return;
  visit(*it.object);
}

void RayGrid::Walk(const btVector3& from, const btVector3& to, float length, const std::function<float()>& best,
                   const std::function<void(const btCollisionObject&)>& visit) {
  if (++ray_ == 0) {   // the counter wrapped: forget every mark
    std::fill(seen_.begin(), seen_.end(), 0);
    ray_ = 1;
  }
  const btVector3 dir = (to - from) / length;
  from_ = from;
  for (int i = 0; i < 3; ++i) {
    inverse_[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
    signs_[i] = inverse_[i] < 0.0f;
  }
  for (std::uint32_t i : big_) Offer(i, best(), visit);
  if (nx_ == 0) return;

  // The part of the ray over the grid's rectangle.
  float t0 = 0.0f, t1 = length;
  const float lo[2] = {minX_, minZ_}, hi[2] = {minX_ + nx_ * cell_, minZ_ + nz_ * cell_};
  const float p[2] = {from.x(), from.z()}, d[2] = {dir.x(), dir.z()};
  for (int a = 0; a < 2; ++a) {
    if (d[a] == 0.0f) {
      if (p[a] < lo[a] || p[a] > hi[a]) return;
      continue;
    }
    float ta = (lo[a] - p[a]) / d[a], tb = (hi[a] - p[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return;

  // Cell by cell along the ray (a 2D digital differential analyser).
  const int n[2] = {nx_, nz_};
  int c[2], step[2];
  float next[2], delta[2];
  for (int a = 0; a < 2; ++a) {
    const float at = p[a] + d[a] * t0;
    c[a] = std::clamp(static_cast<int>((at - lo[a]) / cell_), 0, n[a] - 1);
    if (d[a] > 0.0f) {
      step[a] = 1;
      next[a] = t0 + (lo[a] + (c[a] + 1) * cell_ - at) / d[a];
      delta[a] = cell_ / d[a];
    } else if (d[a] < 0.0f) {
      step[a] = -1;
      next[a] = t0 + (lo[a] + c[a] * cell_ - at) / d[a];
      delta[a] = -cell_ / d[a];
    } else {
      step[a] = 0;
      next[a] = kInfinity;
      delta[a] = kInfinity;
    }
  }
  float enter = t0;
  while (true) {
    if (enter > best()) return;
    const std::size_t cell = static_cast<std::size_t>(c[1]) * nx_ + c[0];
    for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) Offer(cellItems_[k], best(), visit);
    const int a = next[0] < next[1] ? 0 : 1;
    enter = next[a];
    if (enter > t1) return;
    c[a] += step[a];
    if (c[a] < 0 || c[a] >= n[a]) return;
    next[a] += delta[a];
  }
}

} // namespace sp
