#include "physics/RayGrid.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
    if (cellsAcross(it.hi.x() - it.lo.x(), kCellSize) * cellsAcross(it.hi.z() - it.lo.z(), kCellSize) >
        kMaxCellsPerObject)
      continue;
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
  const auto cellOf = [&](float v, float lo, int n) {
    return std::clamp(static_cast<int>((v - lo) / cell_), 0, n - 1);
  };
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
    const bool outside =
        it.hi.x() < minX_ || it.hi.z() < minZ_ || it.lo.x() > minX_ + nx_ * cell_ || it.lo.z() > minZ_ + nz_ * cell_;
    if (outside || (b[1] - b[0] + 1) * (b[3] - b[2] + 1) > kMaxCellsPerObject) {
      big_.push_back(i);
      b[0] = 1; // marks it as kept apart: an empty range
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

bool RayGrid::Begin(const btVector3& from, const btVector3& dir, float length, float& t0, float& t1) {
  if (++ray_ == 0) { // the counter wrapped: forget every mark
    std::fill(seen_.begin(), seen_.end(), 0);
    ray_ = 1;
  }
  from_ = from;
  for (int i = 0; i < 3; ++i) {
    inverse_[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
    signs_[i] = inverse_[i] < 0.0f;
  }
  if (nx_ == 0) return false;
  // The part of the ray over the grid's rectangle.
  t0 = 0.0f;
  t1 = length;
  const float lo[2] = {minX_, minZ_}, hi[2] = {minX_ + nx_ * cell_, minZ_ + nz_ * cell_};
  const float p[2] = {from.x(), from.z()}, d[2] = {dir.x(), dir.z()};
  for (int a = 0; a < 2; ++a) {
    if (d[a] == 0.0f) {
      if (p[a] < lo[a] || p[a] > hi[a]) return false;
      continue;
    }
    float ta = (lo[a] - p[a]) / d[a], tb = (hi[a] - p[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return false;
  const int n[2] = {nx_, nz_};
  for (int a = 0; a < 2; ++a) {
    const float at = p[a] + d[a] * t0;
    at_[a] = std::clamp(static_cast<int>((at - lo[a]) / cell_), 0, n[a] - 1);
    if (d[a] > 0.0f) {
      step_[a] = 1;
      next_[a] = t0 + (lo[a] + static_cast<float>(at_[a] + 1) * cell_ - at) / d[a];
      delta_[a] = cell_ / d[a];
    } else if (d[a] < 0.0f) {
      step_[a] = -1;
      next_[a] = t0 + (lo[a] + static_cast<float>(at_[a]) * cell_ - at) / d[a];
      delta_[a] = -cell_ / d[a];
    } else {
      step_[a] = 0;
      next_[a] = kInfinity;
      delta_[a] = kInfinity;
    }
  }
  return true;
}

} // namespace sp
