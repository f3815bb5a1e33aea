#pragma once
// Builds the gameplay scene (scene 1), where every level is played. The layout is data made
// up front, so the navigation mesh can be baked from it on the loading thread (or read from
// the cache) before any object exists.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SceneBuilder.hpp"

namespace content {

class GameplaySceneBuilder final : public sp::SceneBuilder {
public:
  // One piece of cover or scenery of the level.
  struct Prop {
    enum class Kind { Wall, Crate, Rock } kind = Kind::Crate;
    glm::vec3 position{0.0f};
    float yawDegrees = 0;
    glm::vec3 scale{1.0f};
  };

  explicit GameplaySceneBuilder(std::filesystem::path cacheDir);
  void Prepare(const std::function<void(float)>& progress) override;
  void Build(sp::Scene& scene) override;
  [[nodiscard]] const std::vector<Prop>& Props() const { return props_; }

private:
  std::filesystem::path cacheDir_;
  std::vector<Prop> props_;
  std::vector<std::uint8_t> navMesh_;
};

} // namespace content
