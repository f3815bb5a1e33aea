#include "render/MeshRenderer.hpp"

#include <algorithm>

#include "core/Engine.hpp"
#include "render/Renderer.hpp"

namespace sp {

namespace {
const Material kDefaultMaterial{};
} // namespace

// Meshes and materials are built by code, not typed in; the console reaches the renderer
// through its enabled flag.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.Field("materials", &MeshRenderer::materials); }

const Material& MeshRenderer::MaterialFor(std::size_t submesh) const {
  if (materials.empty()) return kDefaultMaterial;
  return materials[std::min(submesh, materials.size() - 1)];
}

void MeshRenderer::OnEnable() {
  if (auto* r = engine().System<Renderer>()) r->Track(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* r = engine().System<Renderer>()) r->Untrack(*this);
}

} // namespace sp
