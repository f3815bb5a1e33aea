#pragma once
// Builds the gameplay scene (scene 1), where every level is played: six zones, one per
// mission; every level's start point, enemy groups, waves, triggers and checkpoints from the
// level layout file; the managers, the player and the in-level screens. The world is data
// made up front, so the navigation mesh can be baked on the loading thread (or read from the
// cache) before any object exists.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/SceneBuilder.hpp"
#include "scenes/LevelLayout.hpp"
#include "scenes/ZoneWorld.hpp"

namespace scenes {

class GameplaySceneBuilder final : public sp::SceneBuilder {
public:
  // Navigation meshes are cached under cacheDir; the layout is read from contentDir.
  GameplaySceneBuilder(std::filesystem::path cacheDir, std::filesystem::path contentDir);
  // Reads the layout and bakes (or loads from the cache) one navigation mesh for all zones.
  void Prepare(const std::function<void(float)>& progress) override;
  // Builds the level being played: zone, player, soldiers, managers and screens.
  void Build(sp::Scene& scene) override;

  // The layout file's path under the content folder.
  static constexpr const char* kLayoutFile = "levels.json";

private:
  std::filesystem::path cacheDir_;
  std::filesystem::path contentDir_;
  LevelLayouts layouts_;
  std::array<std::vector<ZoneProp>, ZoneWorld::kZoneCount> props_;
  std::vector<std::uint8_t> navMesh_;
  bool prepared_ = false;
};

} // namespace scenes
