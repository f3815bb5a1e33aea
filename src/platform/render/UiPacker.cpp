/*
 * Copies a frame's vertices whole and rebuilds its index list from the batches that pass a bounds
 * check. Rejected and empty batches leave no gap, so a kept batch starts where the previous one
 * ended and can be joined to it.
 */
#include "render/UiPacker.hpp"

#include <algorithm>

#include "core/DebugLog.hpp"

namespace sp {

void UiPacker::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

std::size_t UiPacker::Pack(const ui::UiDrawList& list) {
  Clear();
  width_ = list.width;
  height_ = list.height;
  vertices_.assign(list.vertices.begin(), list.vertices.end());
  indices_.reserve(list.indices.size());
  const auto vertexCount = static_cast<std::uint32_t>(list.vertices.size());
  const auto indexCount = list.indices.size();
  std::size_t dropped = 0;
  for (const ui::UiBatch& b : list.batches) {
    // Leftover indices that form no whole triangle are cut off: 8 become 6.
    const std::size_t first = b.firstIndex, count = b.indexCount - b.indexCount % 3;
    // The start is tested first so that the unsigned subtraction cannot wrap: with 10 indices, a
    // batch starting at 12 fails before 10 - 12 is computed.
    bool ok = first <= indexCount && count <= indexCount - first;
    for (std::size_t i = first; ok && i < first + count; ++i) ok = list.indices[i] < vertexCount;
    if (!ok) {
      ++dropped;
      continue;
    }
    if (count == 0) continue;
    ui::UiBatch packed = b;
    // Only the start is renumbered; the index values still fit because the vertices keep their
    // order.
    packed.firstIndex = static_cast<std::uint32_t>(indices_.size());
    packed.indexCount = static_cast<std::uint32_t>(count);
    indices_.insert(indices_.end(), list.indices.begin() + static_cast<std::ptrdiff_t>(first),
                    list.indices.begin() + static_cast<std::ptrdiff_t>(first + count));
    // Neighbours with the same picture become one draw.
    if (!batches_.empty() && batches_.back().texture == packed.texture &&
        batches_.back().firstIndex + batches_.back().indexCount == packed.firstIndex) {
      batches_.back().indexCount += packed.indexCount;
    } else {
      batches_.push_back(std::move(packed));
    }
  }
  // Said once per run: the same faulty list usually comes back every frame.
  if (dropped > 0 && !warned_) {
    warned_ = true;
    LogWarning("renderer: dropped {} UI batch(es) whose indices lie outside the draw list", dropped);
  }
  return dropped;
}

} // namespace sp
