#include "physics/RayGrid.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sp {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The cells reach this share of a cell past the outermost objects, so rounding never leaves
// one of them partly outside.
constexpr float kEdgePad = 0.01f;

// Cells an extent covers, in 64 bits and held below a bound no count reaches, so a huge or
// non-finite box can never overflow the products taken of it.
std::int64_t CellsAcross(float extent, float cell) {
  constexpr double kCap = 1e9;
  const double n = std::ceil(static_cast<double>(extent) / static_cast<double>(cell));
  return n < kCap ? static_cast<std::int64_t>(std::max(n, 0.0)) : static_cast<std::int64_t>(kCap);
}

// A box the grid can place: every bound a finite number. Anything else (a body thrown to
// infinity) is left out of the grid and of the rays.
bool Finite(const btVector3& lo, const btVector3& hi) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return false;
  return true;
}

// A box whose pose has no turn at all, so world and shape axes are the same.
bool UnturnedBox(const btCollisionObject& o) {
  if (o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btMatrix3x3& m = o.getWorldTransform().getBasis();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}
} // namespace

void RayGrid::Build(std::span<const btCollisionObject* const> fixed, std::span<const btCollisionObject* const> moving) {
  items_.clear();
  for (const btCollisionObject* o : fixed) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p) continue;
    Item it{o, p->m_aabbMin, p->m_aabbMax};
    if (UnturnedBox(*o)) {
      it.exact = true;
      it.centre = o->getWorldTransform().getOrigin();
      it.half = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
    }
    items_.push_back(it);
  }
  fixedCount_ = static_cast<std::uint32_t>(items_.size());
  for (const btCollisionObject* o : moving)
    if (const btBroadphaseProxy* p = o->getBroadphaseHandle()) items_.push_back({o, p->m_aabbMin, p->m_aabbMax});
  seen_.assign(items_.size(), 0);
  ray_ = 0;
  // The grid spans the objects that fit in it: first their extent without the giants.
  float minX = kInfinity, minZ = kInfinity, maxX = -kInfinity, maxZ = -kInfinity;
  for (const Item& it : items_) {
    if (!Finite(it.lo, it.hi)) continue;
    if (CellsAcross(it.hi.x() - it.lo.x(), kCellSize) * CellsAcross(it.hi.z() - it.lo.z(), kCellSize) >
        kMaxCellsPerObject)
      continue;
    minX = std::min(minX, it.lo.x());
    minZ = std::min(minZ, it.lo.z());
    maxX = std::max(maxX, it.hi.x());
    maxZ = std::max(maxZ, it.hi.z());
  }
  // No grid when nothing fits, or when the boxes lie so far apart that the span is no number.
  if (minX > maxX || !std::isfinite(maxX - minX) || !std::isfinite(maxZ - minZ)) {
    nx_ = nz_ = 0;
  } else {
    cell_ = std::max({kCellSize, (maxX - minX) / kMaxCellsPerSide, (maxZ - minZ) / kMaxCellsPerSide});
    const float pad = kEdgePad * cell_;
    minX_ = minX - pad;
    minZ_ = minZ - pad;
    // The cell size keeps each side at kMaxCellsPerSide (and one more for rounding).
    nx_ =
        static_cast<int>(std::clamp<std::int64_t>(CellsAcross(maxX - minX + 2 * pad, cell_), 1, kMaxCellsPerSide + 2));
    nz_ =
        static_cast<int>(std::clamp<std::int64_t>(CellsAcross(maxZ - minZ + 2 * pad, cell_), 1, kMaxCellsPerSide + 2));
  }
  Fill(fixed_, 0, fixedCount_);
  Fill(moving_, fixedCount_, static_cast<std::uint32_t>(items_.size()));
}

bool RayGrid::Refresh() {
  for (std::size_t i = fixedCount_; i < items_.size(); ++i) {
    Item& it = items_[i];
    const btBroadphaseProxy* p = it.object->getBroadphaseHandle();
    // Stopping here leaves some boxes updated and the cells as they were, so the grid needs a
    // Build before the next ray.
    if (!p) return false;
    it.lo = p->m_aabbMin;
    it.hi = p->m_aabbMax;
  }
  return Fill(moving_, fixedCount_, static_cast<std::uint32_t>(items_.size())) <= kMaxMovingOutside;
}

std::size_t RayGrid::Fill(Cells& cells, std::uint32_t first, std::uint32_t last) {
  cells.big.clear();
  cells.items.clear();
  cells.start.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_) + 1, 0);
  if (nx_ == 0) {
    for (std::uint32_t i = first; i < last; ++i) cells.big.push_back(i);
    return 0;
  }
  const float maxX = minX_ + static_cast<float>(nx_) * cell_, maxZ = minZ_ + static_cast<float>(nz_) * cell_;
  // In double and clamped before the conversion, so a far coordinate converts soundly.
  const auto cellOf = [&](float v, float lo, int n) {
    const double c = (static_cast<double>(v) - lo) / cell_;
    if (!(c > 0.0)) return 0;
    return c >= n - 1 ? n - 1 : static_cast<int>(c);
  };
  // Two passes: count each cell's items, then place them.
  std::size_t outside = 0;
  bounds_.resize(static_cast<std::size_t>(last - first) * 4);
  for (std::uint32_t i = first; i < last; ++i) {
    const Item& it = items_[i];
    int* b = &bounds_[static_cast<std::size_t>(i - first) * 4];
    if (!Finite(it.lo, it.hi)) {
      b[0] = 1; // an empty range: neither in the cells nor kept apart
      b[1] = 0;
      continue;
    }
    b[0] = cellOf(it.lo.x(), minX_, nx_);
    b[1] = cellOf(it.hi.x(), minX_, nx_);
    b[2] = cellOf(it.lo.z(), minZ_, nz_);
    b[3] = cellOf(it.hi.z(), minZ_, nz_);
    // Only what lies wholly over the cells goes in them: a ray is walked over the cells alone.
    const bool out = it.lo.x() < minX_ || it.lo.z() < minZ_ || it.hi.x() > maxX || it.hi.z() > maxZ;
    const bool giant = (b[1] - b[0] + 1) * (b[3] - b[2] + 1) > kMaxCellsPerObject;
    if (out || giant) {
      cells.big.push_back(i);
      if (out && !giant) ++outside;
      b[0] = 1; // marks it as kept apart: an empty range
      b[1] = 0;
      continue;
    }
    for (int z = b[2]; z <= b[3]; ++z)
      for (int x = b[0]; x <= b[1]; ++x) ++cells.start[static_cast<std::size_t>(z) * nx_ + x + 1];
  }
  for (std::size_t c = 1; c < cells.start.size(); ++c) cells.start[c] += cells.start[c - 1];
  cells.items.resize(cells.start.back());
  fill_.assign(cells.start.begin(), cells.start.end() - 1);
  for (std::uint32_t i = first; i < last; ++i) {
    const int* b = &bounds_[static_cast<std::size_t>(i - first) * 4];
    for (int z = b[2]; z <= b[3] && b[0] <= b[1]; ++z)
      for (int x = b[0]; x <= b[1]; ++x) cells.items[fill_[static_cast<std::size_t>(z) * nx_ + x]++] = i;
  }
  return outside;
}

bool RayGrid::EnterBox(const Item& it, btScalar& fraction, btVector3& normal) const {
  const btVector3 p = from_ - it.centre;
  const btVector3 d = (to_ - it.centre) - p;
  btScalar enter = -1.0f, leave = 2.0f;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (p[i] < -it.half[i] || p[i] > it.half[i]) return false;
      continue;
    }
    btScalar t0 = (-it.half[i] - p[i]) / d[i], t1 = (it.half[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (enterAxis < 0 || enter <= 0.0f || enter > 1.0f) return false;
  fraction = enter;
  normal = btVector3(0, 0, 0);
  normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  return true;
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
    const double c = (static_cast<double>(at) - lo[a]) / cell_;
    at_[a] = !(c > 0.0) ? 0 : c >= n[a] - 1 ? n[a] - 1 : static_cast<int>(c);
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
