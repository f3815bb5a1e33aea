#pragma once
// Draws a mesh at its object's pose: submesh i with materials[i] (the last material serves
// any further submeshes). Drawn only while enabled and its object is active in the hierarchy.

#include <vector>

#include "core/Component.hpp"
#include "render/Material.hpp"
#include "render/Mesh.hpp"
#include "render/RenderRegistry.hpp"

namespace sp {

class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
  static constexpr const char* kTypeName = "MeshRenderer";
  static void Reflect(TypeBuilder<MeshRenderer>& t);

  MeshPtr mesh;                    // shared between every copy of a model
  std::vector<Material> materials; // one per slot; copies of a template get their own
  bool castShadows = true;         // throws a shadow in the sun (opaque slots only)

  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, std::vector<Material> mats) : mesh(std::move(m)), materials(std::move(mats)) {}

  // The material drawn for a submesh (a default white one when none is set).
  [[nodiscard]] const Material& MaterialFor(std::size_t submesh) const;

  void OnEnable() override;
  void OnDisable() override;

private:
  template <class>
  friend class RenderRegistry;
  TrackSlot trackSlot_;
};

} // namespace sp
