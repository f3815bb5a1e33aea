#pragma once
// A level-pack bundle in memory: its object templates are made on request in a scene, from
// the engine's procedural shapes, materials and the bundle's own pictures. Unloading frees
// the bundle's data; templates made from it stay.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Image.hpp"
#include "web/PackData.hpp"

namespace sp {
class GameObject;
class Scene;
} // namespace sp

namespace sp::web {

class AssetBundle {
public:
  explicit AssetBundle(PackData data) : data_(std::move(data)) {}

  // Names of the templates inside, in bundle order (empty once unloaded).
  [[nodiscard]] std::vector<std::string> AssetNames() const;
  // A new template in the scene built from the bundle's template of that name; null when the
  // bundle has none of that name or has been unloaded.
  GameObject* LoadAsset(Scene& scene, const std::string& name);
  // Do one piece of the bundle's costly work (decode one picture, or compute one procedural
  // texture) ahead of LoadAsset, so a loader can spread it over frames; true once nothing is
  // left to do (then LoadAsset only builds objects).
  bool PrepareStep();
  // The bundle's contents (null once unloaded).
  [[nodiscard]] const PackData* data() const { return data_ ? &*data_ : nullptr; }
  // Free the bundle's data; templates already made stay.
  void Unload();
  [[nodiscard]] bool Unloaded() const { return !data_.has_value(); }

private:
  ImagePtr Texture(const PackNode& node);
  std::optional<PackData> data_;
  std::vector<ImagePtr> pictures_; // decoded on first use
  std::map<std::pair<int, std::uint32_t>, ImagePtr> procedural_;
};

using AssetBundlePtr = std::shared_ptr<AssetBundle>;

} // namespace sp::web
