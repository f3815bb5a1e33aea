/*
 * Turns the parsed data of a level pack into scene objects. LoadAsset walks a template's nodes in
 * order, gives each a mesh and a material, and hangs it under the object made for its parent.
 * Texture fills two caches, one for decoded pictures and one for computed textures, and both
 * LoadAsset and PrepareStep go through it, so work done ahead is simply found again. Unload
 * empties the data and both caches, after which the lookups answer empty or null.
 */
#include "web/AssetBundle.hpp"

#include "core/DebugLog.hpp"
#include "core/GameObject.hpp"
#include "core/Scene.hpp"
#include "core/Transform.hpp"
#include "physics/BoxCollider.hpp"
#include "render/MeshFactory.hpp"
#include "render/MeshRenderer.hpp"
#include "render/TextureFactory.hpp"
#include "web/Png.hpp"

namespace sp::web {

namespace {
// Null for a node without a shape; LoadAsset then makes a bare object that only carries a
// transform for its children.
MeshPtr ShapeMesh(const PackNode& n) {
  switch (n.shape) {
    case PackShape::Cube:
      return MeshFactory::Cube(n.size);
    case PackShape::Sphere:
      return MeshFactory::Sphere(n.size.x);
    case PackShape::Cylinder:
      return MeshFactory::Cylinder(n.size.x, n.size.y);
    case PackShape::Cone:
      return MeshFactory::Cone(n.size.x, n.size.y);
    case PackShape::Capsule:
      return MeshFactory::Capsule(n.size.x, n.size.y);
    case PackShape::None:
    case PackShape::Count:
      break;
  }
  return nullptr;
}

ImagePtr Procedural(PackProcedural id, std::uint32_t seed) {
  switch (id) {
    case PackProcedural::Concrete:
      return TextureFactory::Concrete(seed);
    case PackProcedural::Metal:
      return TextureFactory::Metal(seed);
    case PackProcedural::Sand:
      return TextureFactory::Sand(seed);
    case PackProcedural::Rock:
      return TextureFactory::Rock(seed);
    case PackProcedural::Dirt:
      return TextureFactory::Dirt(seed);
    case PackProcedural::DesertCamo:
      return TextureFactory::Camouflage(CamoPalette::Desert, seed);
    case PackProcedural::WoodlandCamo:
      return TextureFactory::Camouflage(CamoPalette::Woodland, seed);
    case PackProcedural::Snow:
      return TextureFactory::Snow(seed);
    case PackProcedural::Grass:
      return TextureFactory::Grass(seed);
    case PackProcedural::Count:
      break;
  }
  return nullptr;
}
} // namespace

std::vector<std::string> AssetBundle::AssetNames() const {
  std::vector<std::string> out;
  if (data_)
    for (const auto& t : data_->templates) out.push_back(t.name);
  return out;
}

// Picture nodes need the bundle still loaded and an index below the number of pictures; neither is
// checked here.
ImagePtr AssetBundle::Texture(const PackNode& node) {
  if (node.textureKind == PackTextureKind::Procedural) {
    // Keyed by id and seed: two Sand nodes with seed 7 share one image, while seed 8 computes
    // another.
    auto& slot = procedural_[{static_cast<int>(node.texture), node.seed}];
    if (!slot) slot = Procedural(static_cast<PackProcedural>(node.texture), node.seed);
    return slot;
  }
  if (node.textureKind == PackTextureKind::Picture) {
    // Sized in one go so that a slot's index equals the picture's index in the pack.
    if (pictures_.empty()) pictures_.resize(data_->pictures.size());
    auto& slot = pictures_[node.texture];
    if (!slot) {
      std::string error;
      slot = Png::Decode(data_->pictures[node.texture], error);
      if (!slot) {
        LogWarning("level pack: picture {} cannot be shown ({}); the node is drawn in plain colour", node.texture,
                   error);
        // Keeping the white image in the slot means a bad picture is decoded and reported once,
        // and PrepareStep counts it as done.
        slot = TextureFactory::White();
      }
    }
    return slot;
  }
  return nullptr;
}

// Each call scans from the start and stops after one missing texture, answering false even if that
// was the last. Two distinct textures therefore give false, false, true.
bool AssetBundle::PrepareStep() {
  if (!data_) return true;
  for (const PackTemplate& t : data_->templates)
    for (const PackNode& n : t.nodes) {
      const bool ready = n.textureKind == PackTextureKind::Procedural
                             ? procedural_.contains({static_cast<int>(n.texture), n.seed})
                             : n.textureKind != PackTextureKind::Picture ||
                                   (n.texture < pictures_.size() && pictures_[n.texture] != nullptr);
      if (!ready) {
        (void)Texture(n);
        return false;
      }
    }
  return true;
}

GameObject* AssetBundle::LoadAsset(Scene& scene, const std::string& name) {
  if (!data_) return nullptr;
  const PackTemplate* found = nullptr;
  for (const auto& t : data_->templates)
    if (t.name == name) found = &t;
  if (!found) return nullptr;
  std::vector<GameObject*> made;
  made.reserve(found->nodes.size());
  for (const PackNode& n : found->nodes) {
    // The reader has checked that every parent is an earlier node.
    Transform* parent = n.parent >= 0 ? &made[static_cast<std::size_t>(n.parent)]->transform() : nullptr;
    GameObject& o = scene.CreateTemplate(n.name, parent);
    o.transform().SetLocalPosition(n.position);
    o.transform().SetLocalEulerAngles(n.rotation);
    o.transform().SetLocalScale(n.scale);
    if (MeshPtr mesh = ShapeMesh(n))
      o.AddComponent<MeshRenderer>(mesh, std::vector<Material>{Material(n.color, Texture(n))});
    // The collider flag counts only for cubes, whose edge lengths serve directly as the box size.
    if (n.collider && n.shape == PackShape::Cube) o.AddComponent<BoxCollider>().size = n.size;
    made.push_back(&o);
  }
  // Node 0 is the root, so the template must hold at least one node.
  return made.front();
}

// Pointers obtained from data() are invalid after this.
void AssetBundle::Unload() {
  data_.reset();
  pictures_.clear();
  procedural_.clear();
}

} // namespace sp::web
